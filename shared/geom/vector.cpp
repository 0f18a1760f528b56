/*
 * Formats x, y, z and w, in that order, with one shared width and number of decimals.
 */
#include "geom/vector.hpp"

#include "compat/text/number_formats.hpp"

namespace sombrelk {

std::string vector_to_text(const vector_type0& v, int width, int decimals) {
  const auto text = [&](double component) { return format_fixed(component, width, decimals); };
  return text(v.x) + ", " + text(v.y) + ", " + text(v.z) + ", " + text(v.w);
}

}  // namespace sombrelk
