/*
 * Tests the storage file that holds named streams, both through CSSFile and by encoding and
 * decoding its image directly. The fixture shares one file, one stream and one result among the
 * steps of a test, so opening a stream replaces the one opened before. Images built with
 * encode_compound_file serve as input, and the bytes on disk are compared afterwards to show what
 * was or was not stored.
 */
#include "tessovex/storage/css_file.hpp"

#include "tessovex/support/text.hpp"
#include "tests/tessovex/log_fixtures.hpp"

namespace tessovex {
namespace {

constexpr uint32_t read_write = STGM_READWRITE | STGM_SHARE_EXCLUSIVE;

storage_element stream_of(std::string bytes) { return {std::make_shared<stream_contents>(std::move(bytes))}; }

/// Where the directory slot with this name starts.
size_t slot_of(const std::string& image, std::u16string_view name) {
  // The name is searched as UTF-16 bytes, two per unit. It is the first field of a slot, so the
  // match is also the base for the field offsets used below.
  return image.find({reinterpret_cast<const char*>(name.data()), 2 * name.size()});
}

class StorageFile : public testing::Test {
 protected:
  std::string bytes_of(std::u16string_view name) {
    return file.OpenStream(name, stream, STGM_READ) ? std::string(stream.unread()) : "missing";
  }

  // The folder comes first because the path is derived from it, and so it outlives the file and
  // the stream.
  const temporary_folder folder;
  const std::string path = folder / "file";
  CSSFile file;
  ole_stream stream;
  storage_result result = S_OK;
};

TEST_F(StorageFile, CommitsItsStreamsOnClosingAndIgnoresTheCaseOfTheirNames) {
  ASSERT_TRUE(file.Create(path, read_write));
  ASSERT_TRUE(file.CreateStream(u"Gone", stream, read_write) && file.CreateStream(u"Caf\u00E9", stream, read_write));
  stream.write("first");
  ASSERT_TRUE(file.RemoveStream(u"gone") && file.Commit());
  stream.rewind();
  // This overwrites one byte of "first" after the commit. That "First" is read later shows that
  // closing stores it without another commit.
  stream.write("F");
  // The refused names are one that differs from an existing name only in case, one of 32 units
  // where 31 are the limit, one with a slash and an empty one.
  for (const std::u16string& name :
       {std::u16string(u"CAF\u00C9"), std::u16string(32, u'x'), std::u16string(u"a/b"), std::u16string()}) {
    EXPECT_EQ(printed_by([&] { EXPECT_FALSE(file.CreateStream(name, stream, read_write)); }), "");
  }

  ASSERT_TRUE(file.Open(path, STGM_READ));
  EXPECT_EQ(bytes_of(u"caf\u00E9"), "First");
  EXPECT_EQ(
      printed_by([&] {
        EXPECT_FALSE(file.OpenStream(u"Gone", stream, STGM_READ));
        EXPECT_FALSE(file.OpenStream(u"Caf\u00E9", stream, read_write));
        // Both calls fail on a file opened for reading, but silently: the expected output has
        // lines for the two failed openings only.
        EXPECT_FALSE(file.CreateStream(u"new", stream, read_write) || file.RemoveStream(u"Caf\u00E9"));
        file.Close();
      }),
      "CSSFile::OpenStream: Gone not available in " + path + " \nCSSFile::OpenStream: Error opening 'Caf\u00E9' (5)\n");
}

TEST_F(StorageFile, NamesTheCodeOfAFailure) {
  EXPECT_EQ(printed_by([&] { EXPECT_FALSE(file.Open(path, read_write, &result)); }), "");
  EXPECT_EQ(result, 0x80030002);

  make_file(path, "taken");
  const std::string start = "CSSFile::printStgStorageResult: ";
  for (const auto& [name, code] : {std::pair{path, "FILEALREADYEXISTS"},
                                   {folder / "no/file", "PATHNOTFOUND"},
                                   {folder / std::string(250, 'x'), "INVALIDNAME"}}) {
    // The structured binding is captured through an alias, as not every compiler lets a lambda
    // capture one directly.
    EXPECT_EQ(printed_by([&, &name = name] { EXPECT_FALSE(file.Create(name, read_write)); }),
              start + "Error opening '" + name + "'\n" + start + "STG_E_" + code + '\n');
  }
  // A code without a name of its own is printed as a signed number: 0x8003001D becomes
  // -2147287011.
  EXPECT_EQ(printed_by([] { CSSFile::printCommitResult(STG_E_WRITEFAULT, "f"); }),
            "CSSFile::printCommitResult: Error committing changes to 'f'\n"
            "CSSFile::printCommitResult: Unknown result -2147287011\n");
}

TEST_F(StorageFile, RefusesADamagedFileAndLeavesItAsItIs) {
  // With 5000 bytes the second stream has a chain of ten 512-byte sectors. The claimed 6000 bytes
  // would need twelve.
  const std::string sound = encode_compound_file(
      {.elements = {
           {u"one", stream_of("1")}, {u"two", stream_of(std::string(5000, '2'))}, {u"three", stream_of("3")}}});
  const size_t two = slot_of(sound, u"two");
  constexpr size_t right_sibling = 72, first_sector = 116, size = 120;
  // Each call starts from a new copy of the sound image, so a case carries one damage only.
  const auto image = [&] { return byte_image(sound.size()).put_bytes(0, sound); };
  // The ring makes a slot its own right sibling: slots are 128 bytes long, so the distance to the
  // root slot divided by 128 is the slot's number. For the doubled name, five bytes turn "two"
  // into "ONE", which equals "one" when case is ignored.
  const std::tuple<const char*, std::string, storage_result> cases[] = {
      {"empty", "", STG_E_INVALIDHEADER},
      {"signature", image().put(0, 0).bytes(), STG_E_INVALIDHEADER},
      {"cut short", sound.substr(0, sound.size() - 512), STG_E_DOCFILECORRUPT},
      {"lost link", image().put(two + right_sibling, -1).bytes(), STG_E_DOCFILECORRUPT},
      {"ring", image().put<int>(two + right_sibling, (two - slot_of(sound, u"Root Entry")) / 128).bytes(),
       STG_E_DOCFILECORRUPT},
      {"wild sector", image().put(two + first_sector, 9999).bytes(), STG_E_DOCFILECORRUPT},
      {"longer than its chain", image().put(two + size, 6000).bytes(), STG_E_DOCFILECORRUPT},
      {"huge", image().put(two + size, INT32_MAX).bytes(), STG_E_DOCFILECORRUPT},
      {"same name twice", image().put_bytes(two, {"O\0N\0E", 5}).bytes(), STG_E_DOCFILECORRUPT},
  };
  for (const auto& [damage, bytes, code] : cases) {
    make_file(path, bytes);
    // The second call runs because the first must fail, and shows that a refused file cannot be
    // written to either.
    EXPECT_FALSE(file.Open(path, read_write, &result) || file.CreateStream(u"new", stream, read_write)) << damage;
    file.Close();
    EXPECT_EQ(result, code) << damage;
    EXPECT_TRUE(contents_of(path) == bytes) << damage;
  }
}

TEST_F(StorageFile, KeepsWhatOtherProgramsHaveStoredInIt) {
  const auto inner = std::make_shared<storage>(storage{{7}, {{u"\5Info", stream_of("theirs")}}});
  make_file(path, encode_compound_file({{9}, {{u"inner", {.inner_storage = inner}}}}));
  // The commit writes the file anew, so the nested storage and both class ids survive only if they
  // were read and kept.
  ASSERT_TRUE(file.Open(path, read_write) && file.CreateStream(u"ours", stream, read_write) && file.Commit());

  const storage root = decode_compound_file(contents_of(path));
  const storage& kept = *root.elements.at(u"inner").inner_storage;
  EXPECT_EQ(kept.elements.at(u"\5Info").stream->bytes, "theirs");
  EXPECT_EQ(root.class_id[0], 9);
  EXPECT_EQ(kept.class_id[0], 7);
}

TEST_F(StorageFile, ReadsStreamsOfEverySize) {
  // From 4096 bytes on a stream has sectors of its own, and from 7 MB on the header cannot list the sector table.
  storage root;
  for (const size_t size : {0, 4095, 4096, 16'000'000}) {
    root.elements[utf8_to_utf16(std::to_string(size))] = stream_of(std::string(size, static_cast<char>(size + 1)));
  }
  make_file(path, encode_compound_file(root));
  ASSERT_TRUE(file.Open(path, read_write));
  for (const auto& [name, element] : root.elements) EXPECT_TRUE(bytes_of(name) == element.stream->bytes);
}

}  // namespace
}  // namespace tessovex
