#pragma once

#include <array>
#include <vector>

#include "geom/polygon.hpp"
#include "geom/vector.hpp"

namespace sombrelk {

/// Loose triangles in ship axes. They may face either way and overlap.
struct triangle_mesh {
  std::vector<std::array<vector_type0, 3>> triangles;
};

/// The outline of a mesh, holes included, as seen from above after turning it by `turn` degrees about the z axis and
/// then by `tilt` about the x axis. With 0 and -90 that is the side view, in which u is x and v is z.
Tpoly_polygon Projecteer_object(const triangle_mesh& mesh, double turn, double tilt);

}  // namespace sombrelk
