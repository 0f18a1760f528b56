#include "modules/sombrelk/fixed_decimals.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "compat/errors.hpp"

namespace sombrelk {
namespace {

constexpr int most_decimals = 9;
constexpr std::array<double, most_decimals + 1> powers_of_ten = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
/// Scaled values below this are whole numbers that a double and an unsigned integer both hold exactly.
constexpr double exact_integers = 9007199254740992.0;  // 2^53
/// How far, relative to the scaled value, scaling may have moved it: a few units in its last place.
constexpr double scaling_error = 0x1p-50;

/// The digits of a number that rounds plainly. Nothing when its scaled value lies so near half way between two
/// integers that scaling could have tipped it over, or when it is too large or not a number.
struct rounded_digits {
  std::uint64_t scaled;
  bool found;
};

rounded_digits round_plainly(double magnitude, int decimals) {
  const double scaled = magnitude * powers_of_ten[decimals];
  if (!(scaled < exact_integers)) return {0, false};
  const auto whole = static_cast<std::uint64_t>(scaled);  // the floor, for what is not negative
  const double fraction = scaled - static_cast<double>(whole);
  if (std::abs(fraction - 0.5) <= scaled * scaling_error + 0x1p-60) return {0, false};
  return {whole + (fraction > 0.5 ? 1 : 0), true};
}

}  // namespace

void append_fixed(std::string& out, double value, int width, int decimals) {
  require(decimals >= 0 && decimals <= most_decimals && width >= 0, "fixed decimals beyond their range");
  const rounded_digits digits = round_plainly(std::abs(value), decimals);
  if (!digits.found) {
    fmt::format_to(std::back_inserter(out), "{:>{}.{}f}", value, width, decimals);
    return;
  }
  // Written backwards: the fraction, the point, the whole part, the sign and the padding.
  constexpr std::size_t room = 64;
  std::array<char, room> text;
  std::size_t start = room;
  std::uint64_t rest = digits.scaled;
  for (int i = 0; i < decimals; ++i, rest /= 10) text[--start] = static_cast<char>('0' + rest % 10);
  if (decimals > 0) text[--start] = '.';
  do {
    text[--start] = static_cast<char>('0' + rest % 10);
    rest /= 10;
  } while (rest != 0);
  if (std::signbit(value)) text[--start] = '-';
  const std::size_t padded = room - std::min<std::size_t>(width, room);
  while (start > padded) text[--start] = ' ';
  out.append(text.data() + start, room - start);
}

}  // namespace sombrelk
