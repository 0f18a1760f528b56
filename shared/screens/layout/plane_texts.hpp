#pragma once

// Number texts of the plane screens.

#include <string>

namespace sombrelk {

/// One number by a printf format, such as "%4.3f".
std::string c_format(const char* format, double value);

/// Four decimals, then the trailing zeros and a trailing point dropped: "12.5", "3", "-0.25".
std::string short_number_text(double value);

}  // namespace sombrelk
