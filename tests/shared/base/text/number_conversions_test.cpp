/*
 * Pins down how numbers are read leniently from text, written with fixed decimals, and read from
 * hexadecimal digits. The functions that read a whole text give 0 where they find no number and a
 * limit where the number is too large, while leading_number and leading_integer read only the
 * start. Most tests are tables of a text and its result, and a failure prints the text.
 */
#include "base/text/number_conversions.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/support/errors.hpp"

namespace sombrelk {
namespace {

TEST(TextToReal, ReadsWhateverCanBelongToANumber) {
  // Characters that cannot belong to a number are passed over, so "1 234,5" gives 1234.5. Comma
  // and point both start the fraction, and a second one ends the reading: "1,234.5" gives 1.234. A
  // minus may follow the digits, and two of them cancel out. D works as an exponent mark like E,
  // and in "1e1e1" the second mark is skipped, which leaves the exponent 11.
  const std::pair<std::string, double> cases[] = {{"", 0},
                                                  {"abc", 0},
                                                  {".", 0},
                                                  {"-.", 0},
                                                  {".,5", 0},
                                                  {"e5", 0},
                                                  {"1,5", 1.5},
                                                  {".5", 0.5},
                                                  {"5.", 5},
                                                  {"1 234,5", 1234.5},
                                                  {"1,234.5", 1.234},
                                                  {"1.2.3", 1.2},
                                                  {"  -3.25 kN", -3.25},
                                                  {"3-", -3},
                                                  {"+-+-2", 2},
                                                  {"5 degrees", 5},
                                                  {"1e3", 1000},
                                                  {"1E+03", 1000},
                                                  {"2.5D-3", 0.0025},
                                                  {"1e x -2", 0.01},
                                                  {"1.5e", 1.5},
                                                  {"1e2.7", 100},
                                                  {"1e1e1", 1e11},
                                                  {"1ee-2", 100},
                                                  {"0e99999999999", 0},
                                                  {"1e-35", 1e-35},
                                                  {"1e-40", 0},
                                                  {"1e40", 1e35},
                                                  {"-1e400", -1e35},
                                                  {std::string(400, '9'), 1e35},
                                                  {"0." + std::string(400, '0') + "1", 0}};
  // Magnitudes are limited to 1e35, whether the exponent or the row of digits is too long, and
  // 1e-40 becomes 0 while 1e-35 is kept.
  for (const auto& [text, value] : cases) EXPECT_DOUBLE_EQ(text_to_real(text), value) << text;
  // The comparison above takes -0 and 0 as equal, so the sign is checked separately. It is kept
  // only if there is a digit to apply it to.
  EXPECT_TRUE(std::signbit(text_to_real("-0")));
  EXPECT_FALSE(std::signbit(text_to_real("-.")));
}

TEST(TextToInteger, DropsTheFractionAndSaturates) {
  // The rules differ from those for reals: a minus after the digits is ignored, a comma does not
  // start a fraction, and the e in "1e3" is skipped, which gives 13. The range is symmetric, so
  // the lowest result is -2147483647. Eleven digits give the maximum even when the leading ones
  // are zeros.
  const std::pair<const char*, int32_t> cases[] = {{"", 0},
                                                   {"x", 0},
                                                   {"-0.5", 0},
                                                   {" - 12 ", -12},
                                                   {"12-", 12},
                                                   {"12.9", 12},
                                                   {"1,000", 1000},
                                                   {"1e3", 13},
                                                   {"2147483646", 2147483646},
                                                   {"2147483648", 2147483647},
                                                   {"00000000001", 2147483647},
                                                   {"-2147483648", -2147483647}};
  for (const auto& [text, value] : cases) EXPECT_EQ(text_to_integer(text), value) << text;
}

TEST(RealToText, WritesExactlyTheDecimalsAskedFor) {
  EXPECT_EQ(real_to_text(3.14159, 2), "3.14");
  // The value rounds to zero, but its minus is still written.
  EXPECT_EQ(real_to_text(-0.004, 2), "-0.00");
  EXPECT_EQ(real_to_text(12, 0), "12");
}

TEST(LeadingNumber, TellsWhereTheRestBegins) {
  const std::tuple<const char*, std::optional<float>, int> cases[] = {
      {" \t12.5 m", 12.5, 7}, {"7", 7, 0}, {"-", 0, 0}, {"1e3", 1, 2}, {"", std::nullopt, 0}, {"abc", std::nullopt, 4}};
  // Positions count from 1, and 0 means that nothing follows the number. In " \t12.5 m" the 7 is
  // the space before the m, and "abc" gives 4, just past its end.
  for (const auto& [text, value, position] : cases) {
    EXPECT_EQ(leading_number(text).value, value) << text;
    EXPECT_EQ(leading_number(text).position, position) << text;
  }
  // Halves are rounded away from zero, where text_to_integer would drop the fraction.
  EXPECT_EQ(leading_integer("2.5").value, 3);
  EXPECT_EQ(leading_integer("-2.5").value, -3);
  EXPECT_EQ(leading_integer("99999999999999").value, 2147483647);
}

TEST(HexDigits, AreReadInEitherCaseAndWithoutAValidityCheck) {
  EXPECT_EQ(hex_pair_value("fF0"), 255);
  EXPECT_EQ(hex4_value("12aB"), 0x12AB);
  EXPECT_EQ(hex8_value("FFFFFFFF"), -1);
  // Both results are the character's code less 55, the offset that makes an A 10: 71 - 55 = 16 and
  // 46 - 55 = -9.
  EXPECT_EQ(hex_digit_value('G'), 16);
  EXPECT_EQ(hex_digit_value('.'), -9);
  // Only the lowest byte is written, so the 1 of 0x10A is lost.
  EXPECT_EQ(byte_to_hex_text(0x10A), "0A");
  EXPECT_NE(program_error_of([] { hex4_value("123"); }), "no error");
}

}  // namespace
}  // namespace sombrelk
