/*
 * Formats numbers through fmt, whose nested braces take width and decimals from the arguments.
 */
#include "compat/text/number_formats.hpp"

#include <fmt/format.h>

namespace sombrelk {

std::string format_integer(std::int64_t value, int width) { return fmt::format("{:>{}}", value, width); }

std::string format_fixed(double value, int width, int decimals) {
  // Adding 0.0 turns -0.0 into 0.0.
  return fmt::format("{:>{}.{}f}", value + 0.0, width, decimals);
}

std::string format_scientific(double value, int width, int decimals) {
  return fmt::format("{:>{}.{}E}", value + 0.0, width, decimals);
}

}  // namespace sombrelk
