/*
 * Checks the binary image of a settings record: its size and layout, a lossless round trip, and
 * the refusal of damaged input. The fixture holds one stamp and one record, which `image` encodes
 * and `error_of_reading` tries to overwrite. The failure tests encode that pair before and after,
 * so that any partial change shows as a difference in bytes.
 */
#include "settings/detail/image.hpp"

#include <gmock/gmock.h>

#include <bit>

#include "tests/support/errors.hpp"
#include "tests/support/files.hpp"

namespace sombrelk {
namespace {

using ::testing::HasSubstr;

constexpr std::size_t default_image_size = 21763;
// A mark takes 41 bytes plus ten lines of 18 bytes and 80 points of 32 bytes each, so 41 + 10 *
// 2578 = 25821, whatever its counts say.
constexpr std::size_t default_mark_size = 41 + 10 * (18 + 80 * 32);

class SettingsImage : public ::testing::Test {
 protected:
  std::string image() const { return encode_settings_image(stamp, settings); }
  std::string error_of_reading(std::string_view bytes) {
    return recoverable_error_of([&] { read_settings_image(bytes, stamp, settings); });
  }

  FILETIME stamp;
  Ruvoinstellingen_type settings;
};

TEST_F(SettingsImage, OfTheDefaultsHasItsFixedSizeAndLayout) {
  // Eight different bytes show the order: low word first, and the low byte first within each word.
  stamp = {0x04030201, 0x88070605};
  const auto bytes = image();
  // The offsets below only make sense at this size, so the test stops here if it differs.
  ASSERT_EQ(bytes.size(), default_image_size);
  // The stamp; free trim, four switches, a 2, two empty texts and the frame model.
  EXPECT_EQ(bytes.substr(0, 20), hex_bytes("01 02 03 04 05 06 07 88  01 00 00 00 00  02 00 00 00  00 00 00"));
  // Behind the wave and the density: the ASCII file twice, no name, no angles, and the two sides of heel.
  EXPECT_EQ(bytes.substr(54, 409), hex_bytes("01 01 00") + std::string(404, '\0') + hex_bytes("02 02"));
  // It ends with the container type, two switches, one of ten grounding points, and the cranes.
  EXPECT_TRUE(bytes.ends_with(
      "\x04"
      "22G0" +
      hex_bytes("00 00  01 00 00 00") + std::string(170, '\0') + hex_bytes("00 01  00 00 A0 40  00 00 80 3F")));
}

TEST_F(SettingsImage, ComesBackBitForBitWithItsNaNsAndMarks) {
  // A NaN with a sign and a payload of its own. It never equals itself, so the checks below
  // compare bits.
  settings.bouwspanten.bouwspant_afstand[152] = std::bit_cast<double>(0xFFF8'0000'0000'1234);
  settings.algemeen.leegschip_naam = std::string(200, 'x');
  settings.diepgangsmerken.aantal_diepgangsmerken = 3;
  settings.diepgangsmerken.merken[3].naam = "only the third";
  const auto sent = image();
  // A text of 200 characters needs two bytes for its length, so it adds 201 to the one byte of an
  // empty text. The 14 characters of the mark's name keep a length of one byte.
  EXPECT_EQ(sent.size(), default_image_size + 201 + 3 * default_mark_size + 14);

  settings = {};
  // Place 5 lies beyond the count of 3, and reading still has to clear it. The switch set next is
  // to be left as it is.
  settings.diepgangsmerken.merken[5].naam = "stale";
  settings.aan_de_grond_gegevens1.file_only_switch = true;
  // Bytes behind the image are accepted and have no effect.
  read_settings_image(sent + "ignored", stamp, settings);
  EXPECT_EQ(image(), sent);
  EXPECT_EQ(std::bit_cast<std::uint64_t>(settings.bouwspanten.bouwspant_afstand[152]), 0xFFF8'0000'0000'1234);
  EXPECT_EQ(std::bit_cast<std::uint32_t>(settings.traagheidsmomenten_doorbuiging.traagheidsmomenten[100][2]),
            0x7FC00000);
  EXPECT_EQ(settings.diepgangsmerken.merken[3].naam, "only the third");
  EXPECT_EQ(settings.diepgangsmerken.merken[5].naam, "");
  EXPECT_TRUE(settings.aan_de_grond_gegevens1.file_only_switch);
}

TEST_F(SettingsImage, CutShortFailsAndChangesNothing) {
  settings.diepgangsmerken.aantal_diepgangsmerken = 1;
  const auto sent = image();
  // These values differ from those in `sent`, so a read that fails halfway cannot go unnoticed.
  stamp = {1, 2};
  settings.algemeen.met_local_cloud = true;
  settings.diepgangsmerken.merken[1].naam = "kept";
  const auto before = image();

  // Fewer bytes than the stamp of eight count as no image: no error and no change.
  EXPECT_EQ(error_of_reading(sent.substr(0, 7)), "no error");
  // Every cut is tried up to 100 bytes, then one in 397, to cover the large marks in few steps.
  for (std::size_t size = 8; size < sent.size(); size += size < 100 ? 1 : 397)
    EXPECT_THAT(error_of_reading(sent.substr(0, size)), HasSubstr("empty input range")) << size;
  // The density fills bytes 50 to 53, so a cut at 52 leaves two of its four.
  EXPECT_THAT(error_of_reading(sent.substr(0, 52)),
              ::testing::AllOf(HasSubstr("'(Ruvoinstellingen_type)' element root.algemeen.soortelijk_gewicht"),
                               HasSubstr(":float 2/4 (readed/expected), readed message 52 bytes")));
  // The marks come last, so the final byte belongs to one.
  EXPECT_THAT(error_of_reading(sent.substr(0, sent.size() - 1)), HasSubstr("'(merk_type)'"));
  EXPECT_EQ(image(), before);
}

TEST_F(SettingsImage, WithAnInflatedCountLengthOrMemberFailsAndChangesNothing) {
  const auto before = image();
  const auto with = [](auto change) {
    Ruvoinstellingen_type other;
    other.algemeen.soortelijk_gewicht = 2;
    other.diepgangsmerken.aantal_diepgangsmerken = 1;
    change(other);
    return encode_settings_image({3, 4}, other);
  };
  // The writer indexes by the count of the marks, so that one is found by its effect and patched.
  const auto one_mark = with([](auto&) {});
  const auto two_marks = with([](auto& s) { s.diepgangsmerken.aantal_diepgangsmerken = 2; });
  // The images for one and two marks first differ in the low byte of the count, which gives its
  // offset.
  const auto mark_count = std::ranges::mismatch(one_mark, two_marks).in1 - one_mark.begin();

  // Most counts are one past their limit, as 101 for 100 places. In the patched images `\x15`
  // makes the count 21, and byte 17 is the length of the first text, which becomes far longer than
  // the image.
  const std::pair<std::string, const char*> cases[] = {
      {with([](auto& s) { s.hellingshoeken.aantal_hoeken = 101; }), "aantal_hoeken"},
      {with([](auto& s) { s.trimmen.aantal_trimmen = -1; }), "aantal_trimmen"},
      {with([](auto& s) { s.bouwspanten.aantal_wissel_bouwspanten = 151; }), "aantal_wissel_bouwspanten"},
      {with([](auto& s) { s.excelsheetdata_instellingen.excelsheetdata_instellingen[20].aantal_kolommen = 101; }),
       "aantal_kolommen"},
      {with([](auto& s) { s.diepgangsmerken.merken[1].merklijnen[10].aantal_punten = 81; }), "aantal_punten"},
      {with([](auto& s) { s.globale_Ruvoparameters.lateraalpunt = lateraalpunt_type{1}; }), "lateraalpunt"},
      {std::string(one_mark).replace(mark_count, 1, "\x15"), "aantal_diepgangsmerken"},
      {std::string(one_mark).replace(17, 1, "\xFF\xFF\xFF\xFF\x7F"), "ISO639_uitvoertaalcode"},
  };
  for (const auto& [bytes, field] : cases) EXPECT_THAT(error_of_reading(bytes), HasSubstr(field));
  EXPECT_EQ(image(), before);
}

}  // namespace
}  // namespace sombrelk
