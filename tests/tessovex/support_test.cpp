/*
 * Checks the helpers beneath the log code: text conversion, fixed-width fields, folder creation
 * and the binary form of blocks and messages. The inputs sit on the limits, where one character or
 * byte more changes the result. The binary tests compare with bytes laid out by hand and go both
 * ways, so a reader and writer that share a mistake still fail.
 */
#include <filesystem>

#include "tessovex/database/block_lists.hpp"
#include "tessovex/support/folders.hpp"
#include "tessovex/support/text.hpp"
#include "tests/tessovex/log_fixtures.hpp"

namespace tessovex {
namespace {

using testing::StrEq;
using testing::ThrowsMessage;

TEST(LogText, ConvertsBetweenEncodingsAndReplacesWhatIsNotValid) {
  // These are the first and last characters of each UTF-8 length, and the neighbours of the
  // surrogate range.
  const std::string utf8 = "\x7F\u0080\u07FF\u0800\uD7FF\uE000\uFFFF\U00010000\U0010FFFF";
  const std::u16string utf16 = u"\x7F\u0080\u07FF\u0800\uD7FF\uE000\uFFFF\U00010000\U0010FFFF";
  EXPECT_EQ(utf8_to_utf16(utf8), utf16);
  EXPECT_EQ(utf16_to_utf8(utf16), utf8);
  // A low half that comes first, a high half before another character and a high half at the end
  // each become one replacement character.
  EXPECT_EQ(utf16_to_utf8(u"\xDC00\xD800-\xD800"), "\uFFFD\uFFFD-\uFFFD");
  // Overlong, a surrogate, beyond U+10FFFF, cut short.
  EXPECT_EQ(utf8_to_utf16("\xC0\x80|\xED\xA0|\xF4\x90|\xE2\x82|\xF0\x9F"),
            u"\uFFFD\uFFFD|\uFFFD\uFFFD|\uFFFD\uFFFD|\uFFFD|\uFFFD");
}

TEST(LogText, AFixedFieldLosesItsPaddingAndFitsItsTarget) {
  // The size includes the closing zero, so 5 leaves room for "abcd" and 1 for nothing. The field
  // with a zero inside ends there, and then loses the space before it.
  const std::tuple<std::string, size_t, const char*> cases[] = {
      {"abc   ", 10, "abc"}, {"abcdefghijkl", 5, "abcd"}, {"    ", 10, ""}, {{" a \0z", 5}, 10, " a"}, {"a", 1, ""}};
  for (const auto& [field, size, text] : cases) {
    // The filling ensures that a zero found in the target was written by the call.
    std::vector<char> target(size, '?');
    copy_fixed_field(field.data(), field.size(), target.data(), size);
    EXPECT_STREQ(target.data(), text);
  }
}

TEST(Folders, AreMadeAllTheWayButNeverAServer) {
  const temporary_folder folder;
  EXPECT_TRUE(make_folders(folder / "a\\b/c"));
  EXPECT_TRUE(std::filesystem::is_directory(folder / "a/b/c"));
  make_file(folder / "file", "");
  // The last path has two names of 130 characters, each short enough for a file system, so it is
  // refused for its total length. The one before it leads through a plain file.
  for (const std::string& path :
       {std::string(), std::string("\\\\no-server"), std::string("//no-server/"), std::string("//no-server/share"),
        folder / "file/a", folder / (std::string(130, 'x') + '/' + std::string(130, 'y'))}) {
    EXPECT_FALSE(make_folders_with_retries(path, 0)) << path;
  }
  EXPECT_EQ(folder_part("a/b\\c"), "a/b");
  EXPECT_EQ(folder_part("/a"), "");
  EXPECT_EQ(folder_part("a"), "");
}

TEST(Serializable, ABlockTravelsFieldByFieldWithoutItsIndex) {
  // A text is its length in bytes followed by UTF-8, so the name takes 4 + 2 bytes and the next
  // length stands at 14. The reals start at 19, which puts reals[5] at 19 + 5 * 8 = 59.
  const std::string bytes = byte_image(127)
                                .put(0, 1)
                                .put(4, 105)
                                .put(8, 2)
                                .put_bytes(12, "\u00E9")
                                .put(14, 1)
                                .put_bytes(18, "t")
                                .put(59, 2.5)
                                .put(67, 7)
                                .put(91, 9)
                                .put(119, -4)
                                .put(123, 3)
                                .bytes();
  BlockListItem block;
  size_t offset = 0;
  ASSERT_TRUE(block.deserialize(BinaryBufferSlice(bytes), offset));
  EXPECT_EQ(offset, 127u);
  EXPECT_EQ(std::tie(block.number, block.name, block.text, block.reals[5], block.numbers[0], block.group.data1,
                     block.extraNumbers[3], block.finalValue),
            std::tuple(105, std::u16string(u"\u00E9"), std::u16string(u"t"), 2.5, 7, 9u, -4, 3));
  EXPECT_EQ(block.serialize()->bytes(), bytes);

  offset = 0;
  // A leading number other than 1 is refused once its four bytes are read. The offset has moved,
  // but the block keeps its 105.
  EXPECT_FALSE(block.deserialize(BinaryBufferSlice(hex_bytes("02 00 00 00 01 00 00 00")), offset));
  EXPECT_EQ(std::pair(offset, block.number), std::pair(size_t{4}, 105));
}

TEST(Serializable, AMessageTravelsAsTimeThreadLevelAndText) {
  const std::string bytes = hex_bytes("FF FF FF FF FF FF FF FF 00 00 00 00 02 00 00 00 03 00 00 00 61 62 63");
  EXPECT_EQ(common::Message(-1, u"", message_level::information, u"abc").serialize()->bytes(), bytes);

  common::Message message(5, u"old", message_level::error, u"old");
  // The fields take 8 + 4 + 4 + 4 + 3 = 23 bytes. A length of 15 cuts the level short and 22 cuts
  // the text, and each fails with its own error.
  const auto read = [&](size_t length) {
    size_t offset = 0;
    return message.deserialize(BinaryBufferSlice(bytes.substr(0, length)), offset);
  };
  EXPECT_THAT([&] { read(15); }, ThrowsMessage<std::out_of_range>(StrEq("invalid slice dimensions")));
  EXPECT_THAT([&] { read(22); },
              ThrowsMessage<std::out_of_range>(StrEq("offset outside allowed data range of BinaryBufferSlice")));
  EXPECT_TRUE(read(23));
  EXPECT_EQ(message.serialize()->bytes(), bytes);
}

}  // namespace
}  // namespace tessovex
