/*
 * Takes typed values off the front of a line by shortening one view, so each read starts where the
 * last one stopped. The numeric overloads share one template built on `std::from_chars`, which
 * ignores the locale. Words and strings are cut off by searching for the character that ends them.
 * Text that is no number or Bool raises a recoverable error.
 */
#include "compat/text/line_reader.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>

#include "compat/errors.hpp"
#include "compat/text/utf8.hpp"

namespace sombrelk {
namespace {

constexpr std::string_view white_space = " \t\n\r\v\f";
constexpr std::string_view word_characters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_";

/// Takes `text` up to `position`, which may be `npos`.
std::string_view take_until(std::string_view& text, std::size_t position) {
  const auto front = text.substr(0, position);
  text.remove_prefix(front.size());
  return front;
}

// Setting bit 0x20 lowers ASCII letters: 'F' (0x46) becomes 'f' (0x66). Longer words such as
// "Falsehood" match too, while "fal" fails on length.
bool begins_with_in_any_case(std::string_view word, std::string_view lower_case_name) {
  return std::ranges::equal(word.substr(0, lower_case_name.size()), lower_case_name,
                            [](char found, char wanted) { return (found | 0x20) == wanted; });
}

}  // namespace

bool line_reader::used_up() {
  take_until(rest_, rest_.find_first_not_of(white_space));
  return rest_.empty();
}

template <class Number>
void line_reader::take_number(Number& target) {
  if (used_up()) return;
  // `from_chars` rejects a leading plus, so it is stepped over here; "+-5" keeps its plus and so
  // fails as not a number.
  const bool has_plus = rest_.starts_with('+') && !rest_.starts_with("+-");
  const auto [end, error] = std::from_chars(rest_.data() + has_plus, rest_.data() + rest_.size(), target);
  if (error != std::errc()) {
    const auto word = rest_.substr(0, rest_.find_first_of(white_space));
    throw recoverable_error(fmt::format("Conversion error: \"{}\" is {}", word,
                                        error == std::errc::invalid_argument ? "not a number" : "out of range"));
  }
  rest_.remove_prefix(end - rest_.data());
}

void line_reader::take(std::int32_t& target) { take_number(target); }

void line_reader::take(double& target) { take_number(target); }

void line_reader::take(float& target) {
  // Without this early return, an exhausted line would overwrite the target with the 0 in `wide`.
  if (used_up()) return;
  // By way of a double, so that a number too small for a float is 0 and no error.
  double wide = 0;
  take_number(wide);
  target = static_cast<float>(wide);
}

void line_reader::take(Bool& target) {
  take_until(rest_, rest_.find_first_not_of(' '));
  const auto word = take_until(rest_, rest_.find_first_not_of(word_characters));
  if (begins_with_in_any_case(word, "false"))
    target = Bool::FALSE;
  else if (begins_with_in_any_case(word, "true"))
    target = Bool::TRUE;
  else
    throw recoverable_error(fmt::format("Input does not contain a value of Bool at \"{}\"", word));
}

// The line break itself stays in `rest_`, so a second string read straight after gets an empty
// text.
void line_reader::take(std::string& target) { target = repaired_utf8(take_until(rest_, rest_.find_first_of("\r\n"))); }

}  // namespace sombrelk
