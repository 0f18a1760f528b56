/*
 * Fixes the edge cases of editing and searching text, of letter case, unique names, word wrapping
 * and file paths. Positions count from 1, and a search returns 0 when it finds nothing. Functions
 * that change their argument in place are called through the helper after, which edits its own
 * copy and returns it, so that one expression can state input and result.
 */
#include "base/text/text_editing.hpp"

#include <gmock/gmock.h>

#include <set>

#include "base/text/detail/word_wrap.hpp"
#include "base/text/letter_case.hpp"
#include "base/text/path_text.hpp"
#include "tests/support/errors.hpp"

namespace sombrelk {
namespace {

using testing::ElementsAre;

/// `text` after an edit in place.
template <class Edit, class... Arguments>
std::string after(Edit edit, std::string text, Arguments... arguments) {
  edit(text, arguments...);
  return text;
}

TEST(TextEditing, IgnoresPositionsOutsideTheText) {
  // An empty text accepts the insertion even at position 5. In "abc" position 4 still appends, and
  // 5 changes nothing.
  EXPECT_EQ(after(text_insert, "", 5, "XY"), "XY");
  EXPECT_EQ(after(text_insert, "abc", 1, "XY"), "XYabc");
  EXPECT_EQ(after(text_insert, "abc", 4, "XY"), "abcXY");
  EXPECT_EQ(after(text_insert, "abc", 5, "XY"), "abc");
  EXPECT_EQ(after(text_delete, "abcd", 2, 3), "a");
  EXPECT_EQ(after(text_delete, "abcd", 0, 2), "abcd");
  EXPECT_EQ(after(text_delete, "abcd", 5, 2), "abcd");
  // Only three characters are left from position 2, so a length of four fails an assertion, unlike
  // a start outside the text, which is ignored.
  EXPECT_EQ(program_error_of([] { after(text_delete, "abcd", 2, 4); }), "Assertion failure");
}

TEST(TextEditing, FindsAndReplacesWholeOccurrencesThatDoNotOverlap) {
  EXPECT_EQ(position_of_text("abcabc", "c"), 3);
  EXPECT_EQ(last_position_of_text("abcabc", "c"), 6);
  EXPECT_EQ(position_of_text("xa", "ab"), 0);
  EXPECT_EQ(position_of_text("abc", ""), 0);
  // The search goes on behind a match, so the occurrences are those at 1 and 3.
  EXPECT_EQ(count_text("aaaaa", "aa"), 2);
  EXPECT_EQ(count_occurrences("a;a;ba", "a", ";b"), 2);
  // Inserted text is not searched again, or replacing "a" by "aa" would never end.
  EXPECT_EQ(after(replace_all, "abac", "a", "aa"), "aabaac");
  EXPECT_EQ(after(remove_characters, "{a-b}", "-{}"), "ab");
}

TEST(LetterCase, IsUnicodeAndLeavesOtherBytesAlone) {
  // The lone byte E9 is not UTF-8 and passes through unchanged, while the x after it is still
  // converted.
  EXPECT_EQ(to_upper("é я\xE9x"), "É Я\xE9X");
  EXPECT_EQ(capitalised("éCOLE"), "École");
  // Space around a text does not count, but space inside it does.
  EXPECT_TRUE(equal_ignoring_case(" Äbc\t", "äBC"));
  EXPECT_FALSE(equal_ignoring_case("abc", "ab c"));
}

TEST(UniqueName, AppendsLettersAndMakesRoomAtTheFront) {
  const auto avoiding = [](std::set<std::string> taken) {
    return [taken](const std::string& name) { return !taken.contains(name); };
  };
  EXPECT_EQ(make_unique_name("Q", 4, avoiding({"P"})), "Q");
  EXPECT_EQ(make_unique_name("P", 4, avoiding({"P", "PA"})), "PB");
  // The name already has the maximum length of four, so its first character makes room for the
  // letter.
  EXPECT_EQ(make_unique_name("ABCD", 4, avoiding({"ABCD"})), "BCDA");
  // The length counts bytes: é takes two and is dropped as a whole, which leaves a name of three.
  EXPECT_EQ(make_unique_name("éCD", 4, avoiding({"éCD"})), "CDA");
  // Only names of more than two characters are free here, so no single letter will do and a second
  // one follows.
  EXPECT_THAT(make_unique_name("P", 4, [](const std::string& name) { return name.size() > 2; }),
              testing::MatchesRegex("P[A-Z]A"));
}

TEST(CappedReport, DropsTheLineThatWouldReachTheCap) {
  // Six characters and the line end add 8: 29991 would become 29999, which is refused, and 29990
  // becomes 29998, which is accepted.
  EXPECT_EQ(after(append_capped_line, std::string(29991, 'x'), "sixsix").size(), 29991);
  EXPECT_EQ(after(append_capped_line, std::string(29990, 'x'), "sixsix").substr(29990), "sixsix\r\n");
}

TEST(WordWrap, CutsBetweenWordsWhereItCan) {
  const auto wrap = [](std::string_view text, int width) {
    return word_wrap_text(text, width, wrap_cut::between_words, line_breaks::ignored);
  };
  EXPECT_THAT(wrap("", 5), ElementsAre(""));
  // "aaa " keeps its space because the next word does not fit within 5. In the next case "a bbb"
  // fills the width exactly, so the space moves on to the following piece.
  EXPECT_THAT(wrap("aaa bbb ccc", 5), ElementsAre("aaa ", "bbb ", "ccc"));
  EXPECT_THAT(wrap("a bbb ccc", 5), ElementsAre("a bbb", " ccc"));
  // A word longer than the width is cut inside, as there is no better place.
  EXPECT_THAT(wrap("abcdefgh", 3), ElementsAre("abc", "def", "gh"));
  EXPECT_THAT(wrap("ab\r\ncd", 3), ElementsAre("ab", "\r\n", "cd"));
  EXPECT_THAT(wrap("\r\rx", 1), ElementsAre("\r", "\r", "x"));
  EXPECT_THAT(word_wrap_text("aaa bbb ccc", 5, wrap_cut::hard, line_breaks::ignored),
              ElementsAre("aaa b", "bb cc", "c"));
}

TEST(WordWrap, HonoursLineBreaksWithoutLosingText) {
  const auto wrap = [](std::string_view text, int width) {
    return word_wrap_text(text, width, wrap_cut::between_words, line_breaks::honoured);
  };
  // A line break at the end opens one more line, which is empty.
  EXPECT_THAT(wrap("a\r\nb\r\n", 9), ElementsAre("a\r\n", "b\r\n", ""));
  EXPECT_THAT(wrap("a\r\nbb cc\r\n", 4), ElementsAre("a\r\n", "bb ", "cc\r\n", ""));
  // The letters and the \r fill the width of 4, and the \n that is left over yields no piece of
  // its own.
  EXPECT_THAT(wrap("abc\r\nde", 4), ElementsAre("abc\r", "de"));
  EXPECT_THAT(wrap("abc\rde", 4), ElementsAre("abc\r", "de"));
}

TEST(PathText, SplitsIntoFolderNameAndExtension) {
  // A slash, a backslash or a drive's colon ends the folder, and one backslash at the very end is
  // disregarded, so that "dir" becomes the name. Only the last dot of the name starts an
  // extension, and not when it is the name's first character.
  const std::array<std::string, 4> cases[] = {{"/ships/Demo.hyd", "/ships/", "Demo", ".hyd"},
                                              {R"(C:\ships\demo.hyd)", R"(C:\ships\)", "demo", ".hyd"},
                                              {R"(C:\dir\)", R"(C:\)", "dir", ""},
                                              {"C:demo", "C:", "demo", ""},
                                              {"../a.b/c", "../a.b/", "c", ""},
                                              {"a.b.c", "", "a.b", ".c"},
                                              {".profile", "", ".profile", ""},
                                              {"/", "/", "", ""},
                                              {"", "", "", ""}};
  for (const auto& expected : cases) {
    const auto [folder, name, extension] = split_file_name(expected[0]);
    EXPECT_EQ((std::array{expected[0], folder, name, extension}), expected);
  }
}

TEST(PathText, AFolderEndsSoThatANameCanFollow) {
  const std::pair<std::string, std::string> cases[] = {
      {"", ""}, {"d", "d/"}, {"/", "/"}, {"dir\\", "dir\\"}, {"C:", "C:"}};
  // An empty folder stays empty, since a slash would turn the current folder into the root.
  for (const auto& [folder, ended] : cases) EXPECT_EQ(after(ensure_trailing_backslash, folder), ended);
}

}  // namespace
}  // namespace sombrelk
