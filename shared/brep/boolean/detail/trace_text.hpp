#pragma once

// Values for the lines of the trace, with nothing between their fields.

#include <fmt/format.h>

#include <cstdint>
#include <string>

#include "brep/model/detail/diagnostics.hpp"
#include "compat/text/number_formats.hpp"
#include "geom/vector.hpp"

namespace sombrelk {

/// Whole numbers, in six places each or as many as a number needs, always apart (`trace_number`).
template <class... Number>
std::string numbers_text(Number... numbers) {
  return (trace_number(static_cast<std::int64_t>(numbers), 6) + ...);
}

/// Truth values, in six places each.
template <class... Flag>
std::string flags_text(Flag... flags) {
  return (fmt::format("{:>6}", flags) + ...);
}

inline std::string coordinates_text(const vector_type0& point, int width, int decimals) {
  return format_fixed(point.x, width, decimals) + format_fixed(point.y, width, decimals) +
         format_fixed(point.z, width, decimals);
}

inline std::string scientific_text(double value) { return format_scientific(value, 14, 6); }

inline std::string scientific_text(const vector_type0& point) {
  return scientific_text(point.x) + scientific_text(point.y) + scientific_text(point.z);
}

/// Six significant digits. Adding zero takes the sign from a negative zero.
inline std::string general_text(const vector_type0& point, int width) {
  return fmt::format("{1:{0}.6g}{2:{0}.6g}{3:{0}.6g}", width, point.x + 0.0, point.y + 0.0, point.z + 0.0);
}

}  // namespace sombrelk
