#include "modules/sombrelk/request_text.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <array>
#include <charconv>
#include <map>
#include <random>

namespace sombrelk {
namespace {

/// The numbers that were read, or the status and line of the error.
std::string summary(std::string_view text) {
  const auto outcome = read_request(text);
  if (const auto* error = std::get_if<error_status>(&outcome))
    return fmt::format("{} at {}", static_cast<int>(error->code), error->line);
  const auto& [boxes, load] = std::get<box_request>(outcome);
  std::string numbers;
  for (const auto& box : boxes)
    numbers += fmt::format("{} {} {} {} {} {} | ", box.starboard_side, box.port_side, box.bottom, box.top, box.aft_end,
                           box.forward_end);
  return numbers + fmt::format("{} {} {} {}", load.kilograms, load.transverse, load.vertical, load.longitudinal);
}

TEST(RequestText, BreaksLinesAtEveryKindOfLineEnd) {
  for (const std::string end : {"\n", "\r", "\r\n", "\v", "\f", "\u0085", "\u2028", "\u2029"}) {
    EXPECT_EQ(summary("1" + end + "1 2 3 4 5 6" + end + "7 8 9 10"), "1 2 3 4 5 6 | 7 8 9 10");
    EXPECT_EQ(summary("0" + end), "400 at 1") << "a final break starts no line";
    EXPECT_EQ(summary("0" + end + end), "nan nan nan nan");
    // Long lines are looked at many bytes at a time: a break, a tab or a letter beyond ASCII counts wherever it falls.
    for (std::size_t length = 0; length < 40; ++length) {
      const std::string comment = std::string(length, 'x') + "\t\u00E9" + std::string(length % 17, 'y');
      EXPECT_EQ(summary("1 " + comment + end + "1 2 3 4 5 6 " + comment + end + "7 8 9 10 " + comment + end + "11"),
                "1 2 3 4 5 6 | 7 8 9 10")
          << length;
    }
  }
}

TEST(RequestText, ReadsNumbersAsFarAsTheLineGoes) {
  const std::pair<const char*, const char*> cases[] = {
      {"+1boxes\n1\t2 \u00A0 3-4+5 6,5 7\n.5 5. 1e3 -2.5E-1x\nignored", "1 2 3 -4 5 6 | 0.5 5 1000 -0.25"},
      {"3\n1 2 3 4 5 6\n7 8 9 10 \n\n1 2", "1 2 3 4 5 6 | 7 8 9 10 5 6 | 7 8 9 10 5 6 | 1 2 nan nan"},
      {"1.9\n1 2\n-INF NaN -0 1e-400", "1 2 nan nan nan nan | -inf nan -0 0"},
      {"\n1 2 3 4", "1 2 3 4"},
      {"-2147483648\n1 2 3 4", "1 2 3 4"},
      {"1\nInfinity -infinity 1 2 3 infinite\n+iNfInItY 1 2 3", "inf -inf 1 2 3 inf | inf 1 2 3"},
  };
  for (const auto& [text, numbers] : cases) EXPECT_EQ(summary(text), numbers) << text;
}

TEST(RequestText, NamesTheLineThatCannotBeRead) {
  const std::pair<const char*, const char*> cases[] = {
      {"", "100 at 0"},
      {" 1", "100 at 0"},
      {"one", "100 at 0"},
      {"+-1", "100 at 0"},
      {"2147483648", "100 at 0"},
      {"501\nanything", "300 at 0"},
      {"500", "200 at 1"},
      {"2\n1 2 3 4 5 6", "200 at 2"},
      {"1\n1,5 2 3 4 5 6", "200 at 1"},
      {"1\n 1 2", "200 at 1"},
      {"1\n inf", "200 at 1"},
      {"1\n1 infinite 2", "200 at 1"},
      {"1\n1 2 # short", "200 at 1"},
      {"1\n1 - 2", "200 at 1"},
      {"1\n1e999", "200 at 1"},
      {"1\n1\n1 . 2", "400 at 2"},
  };
  for (const auto& [text, error] : cases) EXPECT_EQ(summary(text), error) << text;
}

/// `count` box lines that each give their number six times, but where `odd` says otherwise, and a weight line.
std::string numbered_boxes(int count, int announced, const std::map<int, std::string>& odd = {}) {
  std::string text = fmt::format("{}\n", announced);
  for (int line = 1; line <= count; ++line)
    text += (odd.contains(line) ? odd.at(line) : fmt::format("{0} {0} {0} {0} {0} {0}", line)) + "\n";
  return text + "1 2 3 4";
}

TEST(RequestText, ReadsAManyBoxedRequestAsItReadsAShortOne) {
  // Enough lines that they are read in several pieces: a line that ends early takes the rest from the box before it
  // wherever it falls, and an error names the first line that cannot be read.
  const auto read = read_request(numbered_boxes(300, 300, {{64, "1 2"}, {65, ""}, {129, "5"}, {300, "7 7 7"}}));
  const auto& [boxes, load] = std::get<box_request>(read);
  ASSERT_EQ(boxes.size(), 300);
  const std::pair<int, std::array<double, 6>> expected[] = {
      {1, {1, 1, 1, 1, 1, 1}},         {63, {63, 63, 63, 63, 63, 63}}, {64, {1, 2, 63, 63, 63, 63}},
      {65, {1, 2, 63, 63, 63, 63}},    {66, {66, 66, 66, 66, 66, 66}}, {129, {5, 128, 128, 128, 128, 128}},
      {300, {7, 7, 7, 299, 299, 299}},
  };
  for (const auto& [line, numbers] : expected) {
    const request_box& box = boxes[line - 1];
    EXPECT_EQ((std::array{box.starboard_side, box.port_side, box.bottom, box.top, box.aft_end, box.forward_end}),
              numbers)
        << "box " << line;
  }
  EXPECT_EQ(load.longitudinal, 4);

  EXPECT_EQ(summary(numbered_boxes(300, 300, {{250, "x"}, {200, "1 y"}})), "200 at 200");
  EXPECT_EQ(summary(numbered_boxes(300, 300, {{70, "1 2 # short"}, {130, "z"}})), "200 at 70");
  EXPECT_EQ(summary(numbered_boxes(290, 300, {{290, "y"}})), "200 at 290");
  EXPECT_EQ(summary(numbered_boxes(290, 300)), "200 at 292") << "the weight line is read as box 291";
  EXPECT_EQ(summary(numbered_boxes(300, 299, {{300, "x"}})), "400 at 300")
      << "the line after the boxes holds the weight";
}

TEST(RequestText, ReadsEveryDecimalToTheDoubleNearestIt) {
  std::mt19937_64 random(33);
  const auto digits = [&](int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += static_cast<char>('0' + random() % 10);
    return text;
  };
  for (int i = 0; i < 20'000; ++i) {
    // Up to 18 digits before and 25 after the point, so that both the quick and the general way are taken.
    const std::string whole = digits(static_cast<int>(random() % 19));
    const std::string fraction = digits(static_cast<int>(random() % 26));
    const std::string number = whole + (random() % 4 ? "." + fraction : "") + (random() % 8 ? "" : "e-7");
    if (number.empty() || number == "." || number.starts_with("e") || number.starts_with(".e")) continue;
    double expected = 0;
    std::from_chars(number.data(), number.data() + number.size(), expected);
    const auto outcome = read_request(fmt::format("0\n{}", number));
    ASSERT_EQ(std::get<box_request>(outcome).load.kilograms, expected) << number;
  }
}

}  // namespace
}  // namespace sombrelk
