#pragma once

// Numbers as text files and reports show them: right-aligned in `width` places, never cut, without the locale.
// A negative zero loses its sign; a negative number that merely rounds to zero keeps it.

#include <cstdint>
#include <string>

namespace sombrelk {

/// As "%6d".
std::string format_integer(std::int64_t value, int width);

/// As "%9.3f".
std::string format_fixed(double value, int width, int decimals);

/// As "%14.6E".
std::string format_scientific(double value, int width, int decimals);

}  // namespace sombrelk
