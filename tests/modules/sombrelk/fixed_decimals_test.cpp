/*
 * Holds append_fixed to the output of fmt, character for character, padding included. by_us and
 * by_fmt turn the same number, width and decimals into text, first for a table of awkward values
 * and then for 200,000 pseudo-random ones.
 */
#include "modules/sombrelk/fixed_decimals.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

namespace sombrelk {
namespace {

// The width is a minimum: 2.5 with width 10 and 2 decimals gets six spaces before "2.50", while a
// longer number is written whole.
std::string by_fmt(double value, int width, int decimals) { return fmt::format("{:>{}.{}f}", value, width, decimals); }

std::string by_us(double value, int width, int decimals) {
  std::string text;
  append_fixed(text, value, width, decimals);
  return text;
}

TEST(FixedDecimals, WritesWhatTheGeneralFormatterWrites) {
  // 0.125 lies exactly between 0.12 and 0.13, whereas 1.005 is stored slightly below its half.
  // 0.99999 carries into the whole part, and 1e300 fits no 64-bit integer.
  const double cases[] = {0,
                          -0.0,
                          0.0004,
                          -0.0004,
                          0.0005,
                          -0.0005,
                          0.125,
                          2.5,
                          0.135,
                          1.005,
                          -1.005,
                          9.9995,
                          99.995,
                          123456,
                          -12345.5,
                          1e6,
                          5e5,
                          0.1,
                          1e15,
                          9.007e15,
                          1e17,
                          1e300,
                          5e-324,
                          -1e-300,
                          0.99999,
                          74.99,
                          1e-7,
                          std::numeric_limits<double>::infinity(),
                          -std::numeric_limits<double>::infinity(),
                          std::numeric_limits<double>::quiet_NaN()};
  for (const double value : cases) {
    for (const auto& [width, decimals] : {std::pair{10, 2}, {10, 3}, {9, 3}, {4, 1}, {0, 0}, {3, 9}})
      EXPECT_EQ(by_us(value, width, decimals), by_fmt(value, width, decimals)) << value << " " << decimals;
  }
}

TEST(FixedDecimals, AgreesOnManyNumbersOfEveryScale) {
  // A fixed seed repeats the same numbers on each run, so a failure can be reproduced.
  std::mt19937_64 random(20261228);
  std::uniform_real_distribution<double> mantissa(-10, 10);
  std::uniform_int_distribution<int> exponent(-8, 12);
  for (int i = 0; i < 200'000; ++i) {
    const double value = mantissa(random) * std::pow(10.0, exponent(random));
    // Numbers that lie on a half in their last written place are the hard ones.
    const int decimals = i % 4;
    // With 2 decimals, 3.14159 becomes 314, then 314.5, then 3.145.
    const double on_half = (std::round(value * std::pow(10.0, decimals)) + 0.5) / std::pow(10.0, decimals);
    for (const double number : {value, on_half})
      ASSERT_EQ(by_us(number, 10, decimals), by_fmt(number, 10, decimals)) << fmt::format("{:.17g}", number);
  }
}

}  // namespace
}  // namespace sombrelk
