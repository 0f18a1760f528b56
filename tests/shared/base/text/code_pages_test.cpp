/*
 * Checks the conversions between bytes, UTF-8 and UTF-16, the display width of a text, and
 * character buffers that may lack a terminating NUL. The ANSICHARSET variable and the installed
 * ship_settings influence some of the results.
 */
#include "base/text/code_pages.hpp"

#include <gtest/gtest.h>

#include "tests/shared/base/project/ship_settings.hpp"
#include "tests/support/errors.hpp"
#include "tests/support/surroundings.hpp"

namespace sombrelk {
namespace {

TEST(CodePage, IsAnsiOnlyOnRequestAndForWhatIsNotUtf8) {
  EXPECT_EQ(ansi_to_text("a\xE9"), u"a\uFFFD");
  // From here on bytes that are not UTF-8 are read as Windows-1252, so the default has to be
  // checked before. The byte 8D, undefined there, keeps its value.
  const scoped_variable request("ANSICHARSET", "0");
  EXPECT_EQ(ansi_to_text("\x80\x8D\x9F\xE9"), u"€\x8DŸé");
  EXPECT_EQ(ansi_to_text("é\t😀"), u"é\t😀");
}

TEST(WideText, GoesBackToUtf8WithoutItsLoneSurrogates) {
  EXPECT_EQ(wide_to_utf8(u"é😀"), "é😀");
  EXPECT_EQ(wide_to_utf8(std::u16string{0xDC00, 'a', 0xD800}), "\uFFFDa\uFFFD");
}

TEST(DisplayWidth, CountsIdeographsTwiceOnlyInChinese) {
  ship_settings settings;
  EXPECT_EQ(display_width("aé船舶😀"), 6);
  settings.language = "zh";
  // The two ideographs now take 2 each: 2 + 4 + 2 = 8. The emoji counts as 2 in either language.
  EXPECT_EQ(display_width("aé船舶😀"), 8);
}

TEST(TextBuffer, EndsAtItsFirstNulOrItsCapacity) {
  auto buffer = text_to_c_buffer("abc", 4);
  buffer.put_text("xy");
  EXPECT_EQ(c_buffer_to_text(buffer), "xyc");
  buffer.put_text("12345");
  // Five characters fill the buffer and leave no NUL, so the capacity ends the text. A sixth fails
  // an assertion.
  EXPECT_EQ(c_string_length(buffer), 5);
  EXPECT_EQ(program_error_of([&] { buffer.put_text("123456"); }), "Assertion failure");
  EXPECT_EQ(c_buffer_to_text({}), "");
}

TEST(TextBuffer, TakesAWideTextOnlyWithItsTerminator) {
  const auto wide = buffer_to_wide_buffer(text_to_c_buffer("éé", 3));
  EXPECT_EQ(wide.text(), u"éé");
  char memory[5] = {'o', 'l', 'd', 'e', 'r'};
  // The text takes four bytes in UTF-8, so four chars have no room for the NUL and the buffer
  // stays empty.
  auto small = zeroed_char_array_over_buffer(std::span(memory, 4));
  EXPECT_FALSE(wide_buffer_to_utf8_buffer(wide, small));
  EXPECT_EQ(small.text(), "");
  auto large = zeroed_char_array_over_buffer(memory);
  EXPECT_TRUE(wide_buffer_to_utf8_buffer(wide, large));
  EXPECT_STREQ(memory, "éé");
}

}  // namespace
}  // namespace sombrelk
