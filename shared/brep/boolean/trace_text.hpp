#pragma once

#include <string>

#include "compat/text/number_formats.hpp"
#include "geom/vector.hpp"

namespace sombrelk {

/// x, y and z for a line of the trace, with nothing between their fields.
inline std::string coordinates_text(const vector_type0& point, int width, int decimals) {
  return format_fixed(point.x, width, decimals) + format_fixed(point.y, width, decimals) +
         format_fixed(point.z, width, decimals);
}

}  // namespace sombrelk
