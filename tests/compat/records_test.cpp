/*
 * Holds the two stored forms of a record against exact bytes: the packed form, where a text fills
 * its whole capacity, and the compact form, where it takes just its length and its characters.
 * Both follow the STORED list of a type. The sample vessel is written, read back and cut short,
 * and its packed bytes also serve to compare records bit for bit. Damaged input must end in a
 * recoverable error, which for a cut compact record names the field.
 */
#include <gmock/gmock.h>

#include <bit>

#include "compat/program/file_time.hpp"
#include "compat/records/codec.hpp"
#include "compat/records/serializer.hpp"
#include "tests/support/errors.hpp"
#include "tests/support/files.hpp"

namespace sombrelk {
namespace {

using testing::HasSubstr;

enum class rig : std::uint8_t { sloop, ketch, yawl };
constexpr rig last_member(rig) { return rig::yawl; }
enum class wide_kind : std::int32_t { none, some };

struct mast {
  LongString<3> name;
  float height = undefined_float;
  STORED(name, height)
};

struct vessel {
  std::int32_t crew = 0;
  bool afloat = false;
  double draught = 0;
  rig kind = rig::sloop;
  ShortString<6> name;
  StaticArray<mast, 1, 2> masts;
  int in_memory_only = 0;
  STORED(crew, afloat, draught, kind, name, masts)
};

struct oddities {
  wide_kind kind = wide_kind::some;
  StoredLink owner;
  OrdinalPacked<-120, 120> packed;
  StaticArray<std::int16_t, 1, 2, 1, 2> matrix{1, 2, 3, -1};
  FILETIME written = FILETIME::from_ticks(0x0102030405060708);
  STORED(kind, owner, packed, matrix, written)
};

vessel sample() {
  vessel boat{.crew = -2, .afloat = true, .draught = 0.5, .kind = rig::yawl, .name = "abc"};
  boat.masts[1] = {"ab", 1.0F};
  // A NaN with extra bits set. Its bytes 23 01 C0 7F must survive, which a comparison by value
  // could not show, as a NaN never equals itself.
  boat.masts[2].height = std::bit_cast<float>(0x7FC00123);
  return boat;
}

// After 14 bytes of numbers, the text abc fills 6 bytes and the count of its 3 unused ones follows
// in 2 more. The name of a mast has its length in front instead.
const std::string packed_sample = hex_bytes(
    "FE FF FF FF  01  00 00 00 00 00 00 E0 3F  02  61 62 63 00 00 00 03 00"
    "  02 61 62 00 00 00 80 3F  00 00 00 00 23 01 C0 7F");

// The vessel's name starts at offset 14 and the second mast's height at 26; the cuts in
// DamageNamesTheField rely on these places.
const std::string compact_sample = hex_bytes(
    "FE FF FF FF  01  00 00 00 00 00 00 E0 3F  02  03 61 62 63"
    "  02 61 62 00 00 80 3F  00 23 01 C0 7F");

template <class T>
T decoded_from(const std::string& stored) {
  ByteSlice bytes(stored);
  return decoded<T>(bytes);
}

TEST(PackedRecord, IsItsStoredFieldsInOrderAndNothingElse) {
  // The vessel takes 4 + 1 + 8 + 1 + 8 + 2 * 8 = 38 bytes, the oddities 4 + 4 + 1 + 8 + 8 = 25.
  static_assert(binarySize<vessel> == 38 && binarySize<oddities> == 25);
  EXPECT_EQ(encoded(sample()), packed_sample);
  EXPECT_EQ(encoded(oddities()), hex_bytes("01 00 00 00  00 00 00 00  88  01 00 02 00 03 00 FF FF  8 7 6 5 4 3 2 1"));

  vessel read{.in_memory_only = 9};
  ByteSlice bytes(packed_sample);
  // Decoding sets the stored fields alone, so the 9 in the field outside the STORED list stays.
  decodeValue(read, bytes);
  EXPECT_EQ(encoded(read), packed_sample);
  EXPECT_EQ(read.in_memory_only, 9);
  EXPECT_TRUE(decoded_from<bool>("\x05"));
}

TEST(PackedRecord, EveryTruncationIsARecoverableError) {
  for (std::size_t size = 0; size < packed_sample.size(); ++size)
    EXPECT_THROW(decoded_from<vessel>(packed_sample.substr(0, size)), recoverable_error) << size;
}

TEST(PackedRecord, AVariantPartIsFilledWithZeros) {
  ByteSink sink;
  // 258 is 0x0102 and is stored as 02 01; the bool adds 01, and three zeros fill up the 6 bytes.
  encode_variant<6>(sink, std::int16_t{258}, true);
  EXPECT_EQ(sink.contents(), hex_bytes("02 01 01 00 00 00"));

  std::int16_t number = 0;
  ByteSlice bytes(sink.contents());
  // The number needs only 2 bytes, but reading must step over the whole variant part, or the next
  // field would start inside it.
  decode_variant<6>(bytes, number);
  EXPECT_EQ(number, 258);
  EXPECT_TRUE(bytes.empty());
}

TEST(StoredString, IsLatin1CutToItsCapacity) {
  EXPECT_EQ(encoded(ShortString<6>("abc")), hex_bytes("61 62 63 00 00 00 03 00"));
  EXPECT_EQ(encoded(LongString<6>("abc")), hex_bytes("03 61 62 63 00 00 00"));
  // The capacity counts characters, not bytes of UTF-8: é becomes E9, the euro sign, which Latin-1
  // lacks, becomes a question mark (3F), and x is the third and last.
  EXPECT_EQ(encoded(LongString<3>("é€xyz")), hex_bytes("03 E9 3F 78"));
}

TEST(StoredString, IsReadAsUtf8OnlyWhenAllOfItIs) {
  // One bad sequence turns the whole text into Latin-1: C3 A9 alone is é, but with a lone E9
  // behind it each byte is its own character. Overlong forms (C0 AF) and surrogates (ED A1 A1)
  // count as bad. Bytes beyond the length are ignored.
  const std::pair<const char*, const char*> cases[] = {
      {"01 E9 41 41", "é"},  {"02 C3 A9 41", "é"},   {"03 C3 A9 E9", "Ã©é"},
      {"02 C0 AF 00", "À¯"}, {"03 ED A1 A1", "í¡¡"}, {"03 E2 82 AC", "€"},
  };
  for (const auto& [stored, text] : cases) EXPECT_EQ(decoded_from<LongString<3>>(hex_bytes(stored)), text) << stored;
}

TEST(StoredString, RefusesALengthBeyondItsCapacity) {
  // The length is judged before the characters are read, so a lone 04 fails for its size and not
  // for the missing bytes.
  EXPECT_EQ(recoverable_error_of([] { decoded_from<LongString<3>>("\x04"); }), "Length 4 is larger than capacity 3");
  EXPECT_EQ(recoverable_error_of([] { decoded_from<ShortString<1>>(hex_bytes("61 02 00")); }),
            "Unused capacity 2 is larger than capacity 1");
  EXPECT_EQ(recoverable_error_of([] { decoded_from<ShortString<1>>("ab"); }), "Unexpected EOF");
}

std::string error_of_reading(const std::string& bytes) {
  return recoverable_error_of([&] {
    vessel boat;
    deserialize_record(bytes, boat);
  });
}

TEST(CompactRecord, HoldsTextsWholeBehindTheirLength) {
  EXPECT_EQ(serialize_record(sample()), compact_sample);
  vessel read;
  deserialize_record(compact_sample, read);
  EXPECT_EQ(encoded(read), packed_sample);

  const mast tall{std::string(300, 'x')};
  // 300 is 2 * 128 + 44, so the low seven bits with the continuation bit give AC and the rest 02.
  // The capacity of 3 does not limit a text in this form.
  EXPECT_EQ(serialize_record(tall).substr(0, 3), hex_bytes("AC 02 78"));
  deserialize_record(serialize_record(tall), read.masts[1]);
  EXPECT_EQ(read.masts[1].name, tall.name);
}

TEST(CompactRecord, DamageNamesTheField) {
  // 28 bytes hold two of the four bytes of the height at offset 26. The message counts elements
  // from 0, so elem[1] is masts[2].
  EXPECT_EQ(error_of_reading(compact_sample.substr(0, 28)),
            "empty input range while deserialize '(vessel)' element root.masts._payload.elem[1].height.byte[2]:float "
            "2/4 (readed/expected), readed message 28 bytes");
  EXPECT_THAT(error_of_reading(compact_sample.substr(0, 1)), HasSubstr("root.crew.byte[1]:int 1/4"));
  EXPECT_THAT(error_of_reading(compact_sample.substr(0, 13)), HasSubstr("root.kind.byte[0]:rig 0/1"));
  EXPECT_THAT(error_of_reading(compact_sample.substr(0, 14)), HasSubstr("root.name.length:vluint 0/10"));
  // One of the three characters is there, yet the message counts 0, as a text is taken whole or
  // not at all.
  EXPECT_THAT(error_of_reading(compact_sample.substr(0, 16)), HasSubstr("root.name:string 0/3"));
  // Ten groups of seven bits are enough for 64 bits; here eleven bytes each announce another one.
  EXPECT_EQ(error_of_reading(compact_sample.substr(0, 14) + std::string(11, '\xFF')),
            "so many data for one ulong value");
  EXPECT_EQ(error_of_reading(compact_sample + 'x'), "input range not empty after full '(vessel)' deserialize");
  // Writing the value 3, beyond the last member, succeeds. Only reading refuses it, and the
  // message speaks of 255.
  EXPECT_THAT(error_of_reading(serialize_record(vessel{.kind = rig{3}})), HasSubstr("255 is no member of rig"));
}

}  // namespace
}  // namespace sombrelk
