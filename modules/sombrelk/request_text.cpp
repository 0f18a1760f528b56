#include "modules/sombrelk/request_text.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

#if defined(__x86_64__)
#include <emmintrin.h>
#endif

#include "base/text/letter_case.hpp"
#include "base/threads/parallel_for.hpp"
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

/// Whether all eight bytes of `word` are printable ASCII, ' ' to '~', and so break no line.
constexpr bool is_printable_ascii(std::uint64_t word) {
  constexpr std::uint64_t ones = 0x0101010101010101;
  constexpr std::uint64_t high_bits = 0x8080808080808080;
  // A byte below ' ' borrows into its high bit; a byte above '~' carries into it, as does a byte beyond ASCII.
  const std::uint64_t below_space = (word - ones * ' ') & ~word;
  const std::uint64_t above_tilde = (word + ones * (127 - '~')) | word;
  return ((below_space | above_tilde) & high_bits) == 0;
}

/// Where the first byte of `text` from `from` on lies that is not printable ASCII; the end if there is none.
std::size_t end_of_printable(std::string_view text, std::size_t from) {
#if defined(__x86_64__)
  // Nearly always, and far quicker to tell sixteen bytes at a time. Compared with their signs, the bytes beyond ASCII
  // lie below ' '.
  const __m128i before_space = _mm_set1_epi8(' ' - 1);
  const __m128i after_tilde = _mm_set1_epi8('~' + 1);
  for (; text.size() - from >= sizeof(__m128i); from += sizeof(__m128i)) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + from));
    const auto printable = static_cast<unsigned>(
        _mm_movemask_epi8(_mm_and_si128(_mm_cmpgt_epi8(bytes, before_space), _mm_cmplt_epi8(bytes, after_tilde))));
    if (printable != 0xFFFF) return from + static_cast<std::size_t>(std::countr_one(printable));
  }
#endif
  for (std::uint64_t word = 0; text.size() - from >= sizeof word; from += sizeof word) {
    std::memcpy(&word, text.data() + from, sizeof word);
    if (!is_printable_ascii(word)) break;
  }
  while (from < text.size() && text[from] >= ' ' && text[from] <= '~') ++from;
  return from;
}

/// Takes the next line and its break from `text`; nothing when no line is left.
std::optional<std::string_view> take_line(std::string_view& text) {
  if (text.empty()) return std::nullopt;
  for (std::size_t length = end_of_printable(text, 0); length < text.size(); length = end_of_printable(text, length)) {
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

// The readers of a magnitude below write it to `magnitude` and answer whether there was one: an optional double
// would pass through memory in two halves, which costs more than the reading of a short number itself.

bool take_word_for_number(std::string_view& line, double& magnitude) {
  // The longest first, as scanf takes them.
  constexpr std::pair<std::string_view, double> words[] = {{"infinity", std::numeric_limits<double>::infinity()},
                                                           {"inf", std::numeric_limits<double>::infinity()},
                                                           {"nan", undefined_double}};
  for (const auto& [word, value] : words) {
    if (to_lower(line.substr(0, word.size())) != word) continue;
    line.remove_prefix(word.size());
    magnitude = value;
    return true;
  }
  return false;
}

/// Plain decimals such as "12.5", read to the very value that `from_chars` gives them, without its general
/// machinery: a whole number of at most 15 digits and a power of ten up to 10^22 are both held exactly, and the one
/// division between them rounds correctly. False, and nothing taken, for other forms.
bool take_plain_decimals(std::string_view& line, double& magnitude) {
  constexpr int most_digits = 15;
  static constexpr std::array<double, 23> powers_of_ten = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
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
  if (before_point + places == 0 || exponent || digits > most_digits || places >= powers_of_ten.size()) return false;
  line.remove_prefix(static_cast<std::size_t>(next - line.data()));
  magnitude = static_cast<double>(whole) / powers_of_ten[places];
  return true;
}

bool take_magnitude(std::string_view& line, double& magnitude) {
  if (line.empty() || !(is_digit(line.front()) || line.front() == '.')) return take_word_for_number(line, magnitude);
  if (take_plain_decimals(line, magnitude)) return true;
  const auto error = take_digits(line, magnitude);
  if (error == std::errc()) return true;
  // Only a number that is too large does not fit: one that is too small is zero.
  long double wide = 0;
  if (error == std::errc::result_out_of_range && take_digits(line, wide) == std::errc() && wide < 1) {
    magnitude = 0;
    return true;
  }
  return false;
}

bool take_number(std::string_view& line, double& number) {
  const int sign = take_sign(line);
  double magnitude = 0;
  if (!take_magnitude(line, magnitude)) return false;
  number = std::copysign(magnitude, sign);
  return true;
}

/// Reads `numbers` from `line`, as far as the line goes: how many it gives, or nothing when something else stands where
/// a number should.
template <class... Numbers>
std::optional<int> read_numbers(std::string_view line, Numbers&... numbers) {
  int given = 0;
  const auto read = [&](auto& number) {
    if (line.empty()) return true;
    if (!take_number(line, number)) return false;
    skip_blanks(line);
    ++given;
    return true;
  };
  if (!(read(numbers) && ...)) return std::nullopt;
  return given;
}

/// Reads the next line of `text` into `numbers`, as far as the line goes. False when there is no line, or when
/// something else stands where a number should.
template <class... Numbers>
bool read_line(std::string_view& text, Numbers&... numbers) {
  const auto line = take_line(text);
  return line && read_numbers(*line, numbers...);
}

/// The numbers of a box line, in their order there.
constexpr std::array box_numbers = {&request_box::starboard_side, &request_box::port_side,
                                    &request_box::bottom,         &request_box::top,
                                    &request_box::aft_end,        &request_box::forward_end};

/// Reads a box line into `box`, as `read_numbers` does.
template <std::size_t... Number>
std::optional<int> read_box(std::string_view line, request_box& box, std::index_sequence<Number...>) {
  return read_numbers(line, (box.*box_numbers[Number])...);
}

/// Box lines are read side by side in shares of this many, each worth several microseconds.
constexpr std::size_t lines_per_share = 64;

/// The boxes of `lines`, each read on its own, and how many of its numbers each line gives: less than all where it
/// ends early, and -1 where it cannot be read.
struct box_lines {
  explicit box_lines(const std::vector<std::string_view>& lines) : boxes(lines.size()), given(lines.size()) {
    const auto read_share = [&](std::size_t share) {
      const std::size_t end = std::min(lines.size(), (share + 1) * lines_per_share);
      for (std::size_t i = share * lines_per_share; i < end; ++i) {
        given[i] = read_box(lines[i], boxes[i], std::make_index_sequence<box_numbers.size()>()).value_or(-1);
      }
    };
    parallel_for((lines.size() + lines_per_share - 1) / lines_per_share, read_share);
  }

  std::vector<request_box> boxes;
  std::vector<int> given;
};

}  // namespace

std::variant<box_request, error_status> read_request(std::string_view text) {
  std::int32_t announced = 0;
  if (!read_line(text, announced)) return error_status{ErrorCodes::error_reading_nr_of_boxes};
  if (announced > maximum_number_of_boxes) return error_status{ErrorCodes::error_nr_of_boxes_exceeded};

  // Finding the lines is quick; reading their numbers is not, and each line can be read without the others.
  std::vector<std::string_view> lines;
  lines.reserve(std::max(announced, 0));
  while (std::ssize(lines) < announced) {
    const auto line = take_line(text);
    if (!line) break;
    lines.push_back(*line);
  }
  box_lines read(lines);

  std::int32_t line = 1;
  for (; line <= announced; ++line) {
    const std::size_t place = static_cast<std::size_t>(line) - 1;
    if (place >= lines.size() || read.given[place] < 0) return error_status{ErrorCodes::error_reading_box, line};
    // A line that ends early keeps the rest of the numbers of the box before it.
    for (auto k = static_cast<std::size_t>(read.given[place]); place > 0 && k < box_numbers.size(); ++k)
      read.boxes[place].*box_numbers[k] = read.boxes[place - 1].*box_numbers[k];
  }

  box_request request{.boxes = std::move(read.boxes)};
  auto& load = request.load;
  if (!read_line(text, load.kilograms, load.transverse, load.vertical, load.longitudinal))
    return error_status{ErrorCodes::error_reading_weight_and_cog, line};
  return request;
}

}  // namespace sombrelk
