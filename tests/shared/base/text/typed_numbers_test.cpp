// Numbers that a person types: what counts as one, and what is refused, with a message, as no value of the field.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "base/text/number_conversions.hpp"
#include "base/text/typed_numbers.hpp"
#include "tests/support/scripted_user.hpp"

namespace sombrelk {
namespace {

// Unlike text_to_real, number_of_text passes over nothing but spaces at the ends: "12 m", "3-" and
// "1O", with a letter O, are no numbers, nor is "1e" without digits for its exponent. "1e999" is
// refused because no double can hold it. A comma is accepted as a point and a D as an exponent
// mark, so "2D-1" is 0.2.
TEST(TypedNumbers, OnlyATextThatIsWhollyANumberIsOne) {
  const struct {
    const char* text;
    std::optional<double> number;
  } cases[] = {
      {"12", 12},    {" -2.5 ", -2.5}, {"+3", 3},  {"12,5", 12.5}, {".5", 0.5},   {"5.", 5},   {"1e3", 1000},
      {"2D-1", 0.2}, {"abc", {}},      {"-", {}},  {"", {}},       {".", {}},     {"+-1", {}}, {"1.2.3", {}},
      {"12 m", {}},  {"3-", {}},       {"1e", {}}, {"1 2", {}},    {"1e999", {}}, {"1O", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(number_of_text(c.text), c.number) << '"' << c.text << '"';
}

TEST(TypedNumbers, AValueThatTheFieldCannotHoldIsRefusedWithAMessageThatNamesIt) {
  scripted_user user;
  EXPECT_EQ(typed_whole_number("7"), 7);
  // This is the lowest whole number accepted. One less would fit into 32 bits but is refused
  // below.
  EXPECT_EQ(typed_whole_number("-2147483647"), -2147483647);
  // The largest float is about 3.403e38, so this still fits and 1e39 does not.
  EXPECT_EQ(typed_single("3.4e38"), 3.4e38F);
  EXPECT_EQ(typed_number_from("0", 0), 0);
  // Both bounds belong to the range.
  EXPECT_EQ(typed_whole_number_within("1", 1, 65535), 1);
  EXPECT_EQ(typed_whole_number_within("65535", 1, 65535), 65535);
  EXPECT_TRUE(user.messages.empty());

  // Braced initialisers are evaluated from top to bottom, and a refused call adds one message, so
  // message i belongs to row i. The calls above must have left no messages behind.
  const struct {
    std::optional<double> taken;
    const char* text;
  } refused[] = {
      {typed_whole_number("2.5"), "2.5"},
      {typed_whole_number("3e9"), "3e9"},
      {typed_whole_number("-2147483648"), "-2147483648"},
      {typed_single("1e39"), "1e39"},
      {typed_whole_number_from("-1", 0), "-1"},
      {typed_number_from("-0.01", 0), "-0.01"},
      {typed_number("1O"), "1O"},
      {typed_whole_number_within("0", 1, 65535), "0"},
      {typed_whole_number_within("65536", 1, 65535), "65536"},
  };
  // The loop uses one index for both lists, so it may not run when their sizes differ.
  ASSERT_EQ(user.messages.size(), std::size(refused));
  for (size_t i = 0; i < std::size(refused); ++i) {
    EXPECT_EQ(refused[i].taken, std::nullopt) << refused[i].text;
    // Searching with the quotes makes sure that the typed text itself is named, not the same
    // digits in a bound.
    EXPECT_NE(user.messages[i].text.find('"' + std::string(refused[i].text) + '"'), std::string::npos)
        << user.messages[i].text;
  }
  EXPECT_NE(user.messages.back().text.find("from 1 to 65535"), std::string::npos) << "the bounds are told";
}

TEST(TypedNumbers, TheFilesKeepTheirLenientReading) {
  // What a file or an exchange holds is read as it always was; only what a person types is refused.
  EXPECT_EQ(text_to_real("5-"), -5);
  // The letter is passed over here, while typed_number refuses the same text.
  EXPECT_EQ(text_to_real("1O"), 1);
  EXPECT_EQ(text_to_integer("12.9"), 12);
  EXPECT_EQ(text_to_real("12.5 m"), 12.5);
}

}  // namespace
}  // namespace sombrelk
