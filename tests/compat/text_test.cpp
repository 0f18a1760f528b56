/*
 * Checks reading and writing of text files, the reading of values from a single line, and the
 * layout of printed numbers. The file tests write exact bytes to a temporary file, open it through
 * the fixture and compare what arrives, or write through text_file and compare the stored bytes.
 * Line ends are the recurring matter: several kinds are read, and CR LF is written.
 */
#include <gmock/gmock.h>

#include "compat/files/text_file.hpp"
#include "compat/text/number_formats.hpp"
#include "tests/support/errors.hpp"
#include "tests/support/files.hpp"

namespace sombrelk {
namespace {

class TextFile : public testing::Test {
 protected:
  void open_with(std::string_view contents) {
    make_file(name, contents);
    // A failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_TRUE(file.reset(name));
  }

  // Must stay the first member: name is built from it, and the file is destroyed before its
  // folder.
  temporary_folder folder;
  std::string name = folder / "text";
  text_file file;
};

TEST_F(TextFile, GivesTheSameLinesWhateverEndsThem) {
  // A last line needs no line end, and an empty file has no lines. What stands between a lone CR
  // and the next LF is dropped, and a byte that is not UTF-8 becomes U+FFFD.
  const std::pair<std::string, std::vector<std::string>> cases[] = {
      {"", {}},
      {"A\nB\n", {"A", "B"}},
      {"A\r\nB", {"A", "B"}},
      {"A\n\n", {"A", ""}},
      {"A\rlost\n caf\xE9", {"A", " caf\uFFFD"}},
  };
  for (const auto& [contents, expected] : cases) {
    open_with(contents);
    std::vector<std::string> lines;
    while (!file.eof()) file.readln(lines.emplace_back());
    EXPECT_EQ(lines, expected) << contents;
  }
}

TEST_F(TextFile, FindsNumbersAcrossLineEnds) {
  open_with("+12\t-0.5\r\n\r\n 1.5e3x  Falsehood yes\n\n");
  std::int32_t count = 0;
  float small = 0;
  float large = 0;
  char letter = 0;
  Bool flag = Bool::TRUE;
  // Numbers skip blanks and line ends before them and stop at the first character that does not
  // fit: 1.5e3 ends at the x, which the char then receives. Falsehood is accepted as FALSE.
  file.read(count, small, large, letter, flag);
  EXPECT_EQ(std::tuple(count, small, large, letter, flag), std::tuple(12, -0.5F, 1500.0F, 'x', Bool::FALSE));
  EXPECT_EQ(recoverable_error_of([&] { file.read(flag); }), "Input does not contain a value of Bool at \"yes\"");
  // The refused word has been consumed, so the place is now at the line end behind it.
  EXPECT_EQ(file.buffer(), '\n');
  // Only line ends are left. The search for a number uses them up before it fails, so that
  // buffer() then fails as well.
  EXPECT_THROW(file.read(count), recoverable_error);
  EXPECT_THROW(file.buffer(), recoverable_error);
}

TEST_F(TextFile, CopiesShareTheirPlaceAndReopeningStartsAfresh) {
  open_with("1 2 3\n");
  // The copy has no place of its own: the file reads the 1, so the copy goes on with the 2.
  auto copy = file;
  std::int32_t number = 0;
  file.read(number);
  copy.read(number);
  EXPECT_EQ(number, 2);
  file.rewind();
  copy.read(number);
  EXPECT_EQ(number, 1);
  open_with("9");
  file.read(number);
  EXPECT_EQ(number, 9);
  EXPECT_TRUE(file.eof());
}

TEST_F(TextFile, EndsItsOutputWithOneLineEnd) {
  // Closing completes the unfinished line abc, and adds nothing after a line end that is already
  // there. The two characters ab are expected back just as they were written.
  for (const auto& [written, stored] : {std::pair{"abc", "abc\r\n"}, {"a\nb\n", "a\r\nb\r\n"}, {"ab", "ab"}}) {
    ASSERT_TRUE(file.rewrite(name));
    file.write(written);
    file.close();
    EXPECT_EQ(contents_of(name), stored);
  }
  open_with("one\r\n");
  EXPECT_THROW(file.write('x'), io_error);
  // Switches the file from reading to writing at its end, without a new name.
  file.append();
  file.writeln("two", ' ', std::string("three"));
  file.write("four");
  file.close();
  EXPECT_EQ(contents_of(name), "one\r\ntwo three\r\nfour\r\n");
}

TEST(LineReader, LeavesTargetsAloneOnceTheLineIsUsedUp) {
  float given = 0;
  float missing = 7;
  std::int32_t count = 8;
  std::string text = "old";
  // The search for the second number uses up the trailing blanks. The numbers then keep their
  // values, but a string receives the rest of the line, which is empty.
  line_reader(" 2.5  ").read(given, missing, count, text);
  EXPECT_EQ(std::tuple(given, missing, count, text), std::tuple(2.5F, 7.0F, 8, ""));

  line_reader("3  the rest\r\n").read(count, text);
  EXPECT_EQ(std::pair(count, text), std::pair(3, std::string("  the rest")));
  // No number at all, one more than the largest 32-bit value, and two signs.
  for (const char* line : {"x", "2147483648", "+-1"}) EXPECT_THROW(line_reader(line).read(count), recoverable_error);
}

TEST(NumberFormats, AreNeverCutAndHaveNoNegativeZero) {
  // Only a true negative zero loses its sign; -0.001 keeps it although its digits round to zero.
  // The width is a minimum, so a longer number is printed whole.
  EXPECT_EQ(format_fixed(-0.0, 9, 3), "    0.000");
  EXPECT_EQ(format_fixed(-0.001, 3, 2), "-0.00");
  EXPECT_EQ(format_integer(1234567, 6), "1234567");
  EXPECT_EQ(format_scientific(-1250, 14, 6), " -1.250000E+03");
}

}  // namespace
}  // namespace sombrelk
