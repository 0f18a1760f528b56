#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <vector>

#include "geom/polygon.hpp"

namespace sombrelk {

/// Three indices in a contour's vertices.
using contour_triangle = std::array<std::size_t, 3>;

/// Cuts a contour of either orientation into counter-clockwise triangles, by clipping ears. Repeated vertices make no
/// triangles. None for a contour that has no area or crosses itself.
std::optional<std::vector<contour_triangle>> triangulate_contour(const Tpoly_vertex_list& contour);

}  // namespace sombrelk
