#pragma once

// The languages of the output, numbered from 1.

#include <string>
#include <string_view>

namespace sombrelk {

inline constexpr int output_language_count = 6;

/// The ISO 639 code of a language. A number that names none is a program error.
std::string output_language_code(int number);

/// 0 for an unknown code.
int output_language_number(std::string_view code);

/// The translated name of a language, or of "unknown language".
std::string output_language_name(int number);

}  // namespace sombrelk
