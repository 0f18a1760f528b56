#include "base/text/number_conversions.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "base/numbers/arithmetic.hpp"
#include "base/text/text_editing.hpp"
#include "compat/errors.hpp"

namespace sombrelk {
namespace {

constexpr auto none = std::string_view::npos;
constexpr int smallest_exponent = -35;
constexpr double smallest_real = 1e-35;

std::string only(std::string_view text, std::string_view wanted) {
  std::string kept;
  std::ranges::copy_if(text, std::back_inserter(kept), [&](char character) { return wanted.find(character) != none; });
  return kept;
}

/// The number at the front of a text of digits and points, limited both ways.
double magnitude_of(std::string_view digits) {
  double value = 0;
  if (std::from_chars(digits.begin(), digits.end(), value).ec == std::errc::result_out_of_range)
    return digits[digits.find_first_not_of('0')] == '.' ? 0 : largest_real;
  return value < smallest_real ? 0 : std::min(value, largest_real);
}

/// A number without an exponent.
double plain_real(std::string_view text) {
  auto digits = only(text, "0123456789.,");
  std::ranges::replace(digits, ',', '.');
  if (digits.empty() || digits == "." || digits.starts_with("..")) return 0;
  return count_character(text, '-') % 2 == 1 ? -magnitude_of(digits) : magnitude_of(digits);
}

/// The value of the first `count` digits, in 32-bit arithmetic that wraps.
int32_t hex_value(std::string_view text, size_t count) {
  checked_offset(static_cast<int64_t>(count) - 1, text.size());
  uint32_t value = 0;
  for (const char digit : text.substr(0, count)) {
    const bool lower_case = digit >= 'a' && digit <= 'z';
    value = 16 * value + hex_digit_value(lower_case ? static_cast<char>(digit - 'a' + 'A') : digit);
  }
  return static_cast<int32_t>(value);
}

}  // namespace

double text_to_real(std::string_view text) {
  const size_t letter = text.find_first_of("dDeE");
  const double mantissa = plain_real(text.substr(0, letter));
  if (letter == none) return mantissa;
  const auto exponent_text = only(text.substr(letter + 1), "0123456789.,-+dDeE");
  if (exponent_text.empty()) return mantissa;
  const int32_t exponent = text_to_integer(exponent_text);
  if (mantissa == 0 || exponent + std::log10(std::abs(mantissa)) < smallest_exponent) return 0;
  return std::clamp(mantissa * std::pow(10.0, exponent), -largest_real, largest_real);
}

float text_to_single(std::string_view text) { return static_cast<float>(text_to_real(text)); }

int32_t text_to_integer(std::string_view text) {
  constexpr size_t most_digits = 10;
  const auto digits = only(text.substr(0, text.find('.')), "0123456789");
  if (digits.empty()) return 0;
  int32_t value = std::numeric_limits<int32_t>::max();  // stays when the digits do not fit
  if (digits.size() <= most_digits) std::from_chars(digits.data(), digits.data() + digits.size(), value);
  return text[text.find_first_not_of(' ')] == '-' ? -value : value;
}

std::string real_to_text(double value, int decimals) {
  require(decimals >= 0);
  return fmt::format("{:{}.{}f}", value, decimals + 1, decimals);
}

std::string integer_to_text(int32_t value) { return std::to_string(value); }

number_at_start<float> leading_number(std::string_view text) {
  const auto rest = strip_left(text);
  if (rest.empty()) return {};
  const size_t length = rest.find_first_not_of("+-.0123456789");
  if (length == none) return {text_to_single(rest), 0};
  if (length == 0) return {std::nullopt, static_cast<int>(text.size()) + 1};
  return {text_to_single(rest.substr(0, length)), static_cast<int>(text.size() - rest.size() + length) + 1};
}

number_at_start<int32_t> leading_integer(std::string_view text) {
  const auto [value, position] = leading_number(text);
  if (!value) return {std::nullopt, position};
  return {round_half_away_to_int(*value), position};
}

int32_t hex_digit_value(char digit) {
  return digit >= '0' && digit <= '9' ? digit - '0' : static_cast<unsigned char>(digit) - 'A' + 10;
}

int32_t hex_pair_value(std::string_view text) { return hex_value(text, 2); }
int32_t hex4_value(std::string_view text) { return hex_value(text, 4); }
int32_t hex8_value(std::string_view text) { return hex_value(text, 8); }

std::string byte_to_hex_text(int32_t value) { return fmt::format("{:02X}", value & 0xFF); }

}  // namespace sombrelk
