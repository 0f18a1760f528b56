/*
 * Turns typed text into numbers in layers: number_of_text judges the text in silence, typed_number
 * adds the message, and the others narrow its result by type and range. Each layer reports what it
 * refuses itself and passes on an empty result from below without a word, so the user gets one
 * message per refusal.
 */
#include "base/text/typed_numbers.hpp"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "base/text/translation.hpp"
#include "base/user_port.hpp"

namespace sombrelk {
namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

std::string_view trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

}  // namespace

// Builds a copy that from_chars can read, with a point for a comma and e for the other exponent
// letters; the whole text must be used up. "1,5D3" becomes "1.5e3", which is 1500, while "1,234.5"
// stops at the second mark and is refused.
std::optional<double> number_of_text(std::string_view text) {
  text = trimmed(text);
  std::string plain;
  std::size_t at = 0;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) plain += text[at++];
  bool digits = false, point = false;
  for (; at < text.size(); ++at) {
    if (is_digit(text[at])) {
      digits = true;
      plain += text[at];
    } else if ((text[at] == '.' || text[at] == ',') && !point) {
      point = true;
      plain += '.';
    } else {
      break;
    }
  }
  // Past this test plain holds a digit, so front() below has something to read.
  if (!digits) return std::nullopt;
  if (at < text.size() && (text[at] == 'e' || text[at] == 'E' || text[at] == 'd' || text[at] == 'D')) {
    plain += 'e';
    ++at;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) plain += text[at++];
    const std::size_t exponent_start = at;
    while (at < text.size() && is_digit(text[at])) plain += text[at++];
    // Refuses "5e" and "5e+", where no exponent digits follow.
    if (at == exponent_start) return std::nullopt;
  }
  if (at != text.size()) return std::nullopt;
  double number = 0;
  // from_chars does not accept a plus in front.
  const char* begin = plain.data() + (plain.front() == '+' ? 1 : 0);
  const auto [end, error] = std::from_chars(begin, plain.data() + plain.size(), number);
  // Refuses numbers too large for a double, such as 1e999.
  if (error != std::errc() || end != plain.data() + plain.size() || !std::isfinite(number)) return std::nullopt;
  return number;
}

void refuse_typed_value(std::string_view text, std::string_view reason) {
  // The typed text goes in as a name, so it is shown as typed and not translated.
  Y_message(translate_sentence("\"$s\" is not taken: $s. The value stays as it was.", {text, reason}),
            message_kind::error);
}

std::optional<double> typed_number(std::string_view text) {
  const auto number = number_of_text(text);
  if (!number) refuse_typed_value(text, translate("it is no number"));
  return number;
}

std::optional<float> typed_single(std::string_view text) {
  const auto number = typed_number(text);
  if (!number) return std::nullopt;
  // Tested before the cast, which has no defined result beyond the float range.
  if (std::fabs(*number) > std::numeric_limits<float>::max()) {
    refuse_typed_value(text, translate("it is out of range"));
    return std::nullopt;
  }
  return static_cast<float>(*number);
}

std::optional<std::int32_t> typed_whole_number(std::string_view text) {
  const auto number = typed_number(text);
  if (!number) return std::nullopt;
  // Judges the value, not the spelling: "3,0" and "1e3" pass, "2.5" does not.
  if (*number != std::floor(*number)) {
    refuse_typed_value(text, translate("it is no whole number"));
    return std::nullopt;
  }
  // fabs makes the range even on both sides, so -2147483648 is refused although the type can hold
  // it.
  if (std::fabs(*number) > std::numeric_limits<std::int32_t>::max()) {
    refuse_typed_value(text, translate("it is out of range"));
    return std::nullopt;
  }
  return static_cast<std::int32_t>(*number);
}

std::optional<double> typed_number_from(std::string_view text, double least) {
  const auto number = typed_number(text);
  if (number && *number < least) {
    refuse_typed_value(text, least == 0 ? translate("it cannot be negative") : translate("it is too small"));
    return std::nullopt;
  }
  return number;
}

std::optional<std::int32_t> typed_whole_number_from(std::string_view text, std::int32_t least) {
  const auto number = typed_whole_number(text);
  if (number && *number < least) {
    refuse_typed_value(text, least == 0 ? translate("it cannot be negative") : translate("it is too small"));
    return std::nullopt;
  }
  return number;
}

std::optional<std::int32_t> typed_whole_number_within(std::string_view text, std::int32_t least, std::int32_t most) {
  const auto number = typed_whole_number(text);
  // Both ends are allowed: with 1 to 65535, 0 and 65536 are refused.
  if (number && (*number < least || *number > most)) {
    refuse_typed_value(text,
                       translate_sentence("it is not from $s to $s", {std::to_string(least), std::to_string(most)}));
    return std::nullopt;
  }
  return number;
}

}  // namespace sombrelk
