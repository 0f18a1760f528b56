#pragma once

// Numbers that a person types into a cell, a field or a dialog. Such a text is taken only when it is a number, and a
// number that the field can hold; otherwise the user is told what was typed and why it was refused, and the caller
// keeps the value it had. Files and exchanges read numbers leniently, through `text_to_real` and `text_to_integer`;
// what a person types is read here.

#include <cstdint>
#include <optional>
#include <string_view>

namespace sombrelk {

/// The number of a text that is one: blanks around an optional sign, digits with at most one point or comma among
/// them, and an exponent after e, E, d or D. None for anything else: letters, a lone sign or point, two numbers.
std::optional<double> number_of_text(std::string_view text);

/// The number typed, or none after a message that says that the text is no number.
std::optional<double> typed_number(std::string_view text);
/// The same for a field of single precision: a number beyond its range is refused too.
std::optional<float> typed_single(std::string_view text);
/// A whole number typed: none, after a message, for a text that is no number, has a fraction or passes 2147483647
/// either way.
std::optional<std::int32_t> typed_whole_number(std::string_view text);
/// The same, refused with a message below `least`: a count or a measure that cannot be negative.
std::optional<double> typed_number_from(std::string_view text, double least);
std::optional<std::int32_t> typed_whole_number_from(std::string_view text, std::int32_t least);
/// A whole number typed from `least` to `most`, both included: one outside them is refused with a message that gives
/// them, as for a port (1 to 65535).
std::optional<std::int32_t> typed_whole_number_within(std::string_view text, std::int32_t least, std::int32_t most);

/// Tells the user that `text` was refused for `reason`, and that the value stays as it was.
void refuse_typed_value(std::string_view text, std::string_view reason);

}  // namespace sombrelk
