/*
 * Builds dialog templates item by item and compares the raw bytes with a layout worked out by
 * hand: fixed fields, class, title, a zero word, then padding to four bytes.
 */
#include "ui/popup/detail/dialog_template.hpp"

#include <gtest/gtest.h>

namespace sombrelk {
namespace {

// Puts the low byte first, so 0x5000 becomes 00 50.
std::vector<std::uint8_t> words(std::initializer_list<std::uint16_t> values) {
  std::vector<std::uint8_t> bytes;
  for (const auto value : values) {
    bytes.push_back(static_cast<std::uint8_t>(value));
    bytes.push_back(static_cast<std::uint8_t>(value >> 8));
  }
  return bytes;
}

TEST(DialogTemplate, AStaticControlTakesEighteenFixedBytesThenItsClassTitleAndPadding) {
  dialog_template written;
  written.Y_dlg_add_item(u"OK", 0x0001, u"\x0082", 5, 7, 30, 12, 51);
  const auto expected = words({0x0001, 0x5000, 0, 0, 5, 7, 30, 12, 51, 0xFFFF, 0x0082, 'O', 'K', 0, 0, 0});
  EXPECT_EQ(written.bytes(), expected);
  EXPECT_EQ(written.bytes().size() % 4, 0u);
}

TEST(DialogTemplate, TextsEndInOneZeroAndAnEmptyTitleIsOnlyThat) {
  dialog_template written;
  written.Y_dlg_add_item(std::u16string(u"A\0", 2), 0, u"SysDateTimePick32", 0, 0, 1, 1, 2);
  const auto& bytes = written.bytes();
  // Skips 18 fixed bytes and the 17 letters of the class with their zero, 18 + 36 = 54, to reach
  // the title.
  const std::size_t after_class = 18 + 2 * (17 + 1);
  EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin() + after_class, bytes.begin() + after_class + 6),
            words({'A', 0, 0}));
  dialog_template empty;
  empty.Y_dlg_add_item_named("", 0, u"\x0080", 0, 0, 1, 1, 3);
  EXPECT_EQ(std::vector<std::uint8_t>(empty.bytes().begin() + 22, empty.bytes().begin() + 26), words({0, 0}));
  // 18 fixed bytes, 4 for the class, 2 for the title's zero and 2 more zeros make 26, which
  // padding rounds up to 28.
  EXPECT_EQ(empty.bytes().size(), 28u);
}

TEST(DialogTemplate, GrowsWithLongTitles) {
  dialog_template written;
  written.Y_dlg_write_header(std::string(5000, 'x'));
  written.Y_dlg_add_item_named(std::string(3000, '\xe2'), 0, u"\x0082", 0, 0, 1, 1, 4);
  EXPECT_GT(written.bytes().size(), 2u * 8000);
}

}  // namespace
}  // namespace sombrelk
