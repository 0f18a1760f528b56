#include "modules/sombrelk/request_text.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>

#include "base/text/letter_case.hpp"
#include "compat/text/utf8.hpp"

namespace sombrelk {
namespace {

constexpr bool is_digit(char character) { return character >= '0' && character <= '9'; }

constexpr bool is_line_break(char32_t code) {
  return (code >= '\n' && code <= '\r') || code == 0x85 || code == 0x2028 || code == 0x2029;
}

/// Unicode's white space, less what breaks a line.
constexpr bool is_blank(char32_t code) {
  if (code < 0x80) return code == ' ' || code == '\t';
  return code == 0xA0 || code == 0x1680 || (code >= 0x2000 && code <= 0x200A) || code == 0x202F || code == 0x205F ||
         code == 0x3000;
}

/// Takes the next line and its break from `text`; nothing when no line is left.
std::optional<std::string_view> take_line(std::string_view& text) {
  if (text.empty()) return std::nullopt;
  for (std::size_t length = 0; length < text.size();) {
    if (text[length] >= ' ' && text[length] <= '~') {  // nearly always, and far quicker to tell
      ++length;
      continue;
    }
    const auto character = first_character(text.substr(length));
    if (is_line_break(character.code)) {
      const auto line = text.substr(0, length);
      text.remove_prefix(length + (text.substr(length).starts_with("\r\n") ? 2 : character.length));
      return line;
    }
    length += character.length;
  }
  return std::exchange(text, {});
}

void skip_blanks(std::string_view& line) {
  while (!line.empty()) {
    if (line.front() == ' ' || line.front() == '\t') {  // nearly always, and far quicker to tell
      line.remove_prefix(1);
      continue;
    }
    if (static_cast<unsigned char>(line.front()) < 0x80) return;
    const auto character = first_character(line);
    if (!is_blank(character.code)) return;
    line.remove_prefix(character.length);
  }
}

/// Takes a sign, if there is one, and returns it as 1 or -1.
int take_sign(std::string_view& line) {
  const int sign = line.starts_with('-') ? -1 : 1;
  if (sign < 0 || line.starts_with('+')) line.remove_prefix(1);
  return sign;
}

template <class Number>
std::errc take_digits(std::string_view& line, Number& number) {
  const auto [end, error] = std::from_chars(line.data(), line.data() + line.size(), number);
  if (error == std::errc()) line.remove_prefix(end - line.data());
  return error;
}

bool take_number(std::string_view& line, std::int32_t& number) {
  const std::int64_t sign = take_sign(line);
  std::uint32_t magnitude = 0;
  if (take_digits(line, magnitude) != std::errc() || !std::in_range<std::int32_t>(sign * magnitude)) return false;
  number = static_cast<std::int32_t>(sign * magnitude);
  return true;
}

std::optional<double> take_word_for_number(std::string_view& line) {
  // The longest first, as scanf takes them.
  constexpr std::pair<std::string_view, double> words[] = {{"infinity", std::numeric_limits<double>::infinity()},
                                                           {"inf", std::numeric_limits<double>::infinity()},
                                                           {"nan", undefined_double}};
  for (const auto& [word, value] : words) {
    if (to_lower(line.substr(0, word.size())) != word) continue;
    line.remove_prefix(word.size());
    return value;
  }
  return std::nullopt;
}

/// Plain decimals such as "12.5", read to the very value that `from_chars` gives them, without its general
/// machinery: a whole number of at most 15 digits and a power of ten up to 10^22 are both held exactly, and the one
/// division between them rounds correctly. Nothing, and nothing taken, for other forms.
std::optional<double> take_plain_decimals(std::string_view& line) {
  constexpr int most_digits = 15;
  constexpr std::array<double, 23> powers_of_ten = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                    1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                                    1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  std::uint64_t whole = 0;
  int digits = 0;  // those that count, after the leading zeros
  const char* next = line.data();
  const char* const end = next + line.size();
  // The number of digits taken.
  const auto take_digits = [&] {
    const char* const first = next;
    for (; next != end && is_digit(*next); ++next) {
      if (whole == 0 && *next == '0') continue;
      whole = whole * 10 + static_cast<std::uint64_t>(*next - '0');
      ++digits;
    }
    return static_cast<std::size_t>(next - first);
  };
  const std::size_t before_point = take_digits();
  std::size_t places = 0;
  if (next != end && *next == '.') {
    ++next;
    places = take_digits();
  }
  const bool exponent = next != end && (*next == 'e' || *next == 'E');
  if (before_point + places == 0 || exponent || digits > most_digits || places >= powers_of_ten.size())
    return std::nullopt;
  line.remove_prefix(static_cast<std::size_t>(next - line.data()));
  return static_cast<double>(whole) / powers_of_ten[places];
}

std::optional<double> take_magnitude(std::string_view& line) {
  if (line.empty() || !(is_digit(line.front()) || line.front() == '.')) return take_word_for_number(line);
  if (const auto plain = take_plain_decimals(line)) return plain;
  double magnitude = 0;
  const auto error = take_digits(line, magnitude);
  if (error == std::errc()) return magnitude;
  // Only a number that is too large does not fit: one that is too small is zero.
  long double wide = 0;
  if (error == std::errc::result_out_of_range && take_digits(line, wide) == std::errc() && wide < 1) return 0.0;
  return std::nullopt;
}

bool take_number(std::string_view& line, double& number) {
  const int sign = take_sign(line);
  const auto magnitude = take_magnitude(line);
  if (magnitude) number = std::copysign(*magnitude, sign);
  return magnitude.has_value();
}

/// Reads the next line of `text` into `numbers`, as far as the line goes. False when there is no line, or when
/// something else stands where a number should.
template <class... Numbers>
bool read_line(std::string_view& text, Numbers&... numbers) {
  auto line = take_line(text);
  const auto read = [&](auto& number) {
    if (line->empty()) return true;
    if (!take_number(*line, number)) return false;
    skip_blanks(*line);
    return true;
  };
  return line && (read(numbers) && ...);
}

}  // namespace

std::variant<box_request, error_status> read_request(std::string_view text) {
  std::int32_t announced = 0;
  if (!read_line(text, announced)) return error_status{ErrorCodes::error_reading_nr_of_boxes};
  if (announced > maximum_number_of_boxes) return error_status{ErrorCodes::error_nr_of_boxes_exceeded};

  box_request request;
  request.boxes.reserve(std::max(announced, 0));
  std::int32_t line = 1;
  for (request_box box; line <= announced; ++line) {
    if (!read_line(text, box.starboard_side, box.port_side, box.bottom, box.top, box.aft_end, box.forward_end))
      return error_status{ErrorCodes::error_reading_box, line};
    request.boxes.push_back(box);
  }

  auto& load = request.load;
  if (!read_line(text, load.kilograms, load.transverse, load.vertical, load.longitudinal))
    return error_status{ErrorCodes::error_reading_weight_and_cog, line};
  return request;
}

}  // namespace sombrelk
