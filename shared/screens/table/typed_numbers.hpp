#pragma once

// Numbers that the user types into the cells of a screen. A cell takes a text only when it is a number, and a number
// that can mean something there; otherwise the user is told why, and the cell keeps the value it had.

#include <cstdint>
#include <optional>
#include <string_view>

namespace sombrelk {

/// The number of a text that is one: blanks around an optional sign, digits with at most one point or comma among
/// them, and an exponent after e, E, d or D. None for anything else: letters, a lone sign or point, two numbers.
std::optional<double> number_of_text(std::string_view text);

/// The number typed, or none after a message that says that the text is no number.
std::optional<double> typed_number(std::string_view text);
/// A whole number typed: none, after a message, for a text that is no number or has a fraction.
std::optional<std::int32_t> typed_whole_number(std::string_view text);
/// The same, refused with a message below `least`: a count or a measure that cannot be negative.
std::optional<double> typed_number_from(std::string_view text, double least);
std::optional<std::int32_t> typed_whole_number_from(std::string_view text, std::int32_t least);

/// Tells the user that `text` was refused for `reason`, and that the value stays as it was.
void refuse_typed_value(std::string_view text, std::string_view reason);

}  // namespace sombrelk
