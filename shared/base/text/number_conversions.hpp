#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Numbers as users type them and as reports show them. The readers never fail: they pick out what can belong to a
// number, and give 0 when there is nothing. None of this depends on the locale.

namespace sombrelk {

/// Reads digits, signs, a point or comma and an exponent after e, E, d or D, and drops every other character wherever
/// it stands: "1 234,5 m" is 1234.5 and "3-" is -3. Magnitudes below 1e-35 become 0, those above 1e35 become 1e35.
double text_to_real(std::string_view text);
float text_to_single(std::string_view text);

/// Reads the digits before the first point, negated when the text opens with a minus: "1,234.9" is 1234. Saturates
/// at 2147483647, also when leading zeros make more than ten digits.
int32_t text_to_integer(std::string_view text);

/// Fixed-point notation with exactly `decimals` (0 or more) decimals.
std::string real_to_text(double value, int decimals);
std::string integer_to_text(int32_t value);

template <class Number>
struct number_at_start {
  std::optional<Number> value;  ///< none when the text does not begin with a sign, a point or a digit
  /// 0 when the number is the whole text. Otherwise the position (from 1) of what follows it, or of the end of the
  /// text when there is no number.
  int position = 0;
};

/// The number that follows the leading white space of a text.
number_at_start<float> leading_number(std::string_view text);
/// The same, rounded with halves away from zero.
number_at_start<int32_t> leading_integer(std::string_view text);

/// The value of '0'..'9' and 'A'..'F'. Other characters are not refused: they give their code minus 55.
int32_t hex_digit_value(char digit);
/// The values of the first 2, 4 and 8 digits of a text, in either case. A shorter text is a program error.
int32_t hex_pair_value(std::string_view text);
int32_t hex4_value(std::string_view text);
int32_t hex8_value(std::string_view text);
/// Two upper-case digits of the lowest byte.
std::string byte_to_hex_text(int32_t value);

}  // namespace sombrelk
