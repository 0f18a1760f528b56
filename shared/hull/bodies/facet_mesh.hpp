#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "geom/vector.hpp"
#include "hull/volume_moments.hpp"

namespace sombrelk {

struct solid_type;

/// The corners of a triangle, counter-clockwise as seen from outside.
using facet = std::array<vector_type0, 3>;

/// A closed surface of triangles. They count with their sign, so those of one face may overlap as long as they add up
/// to it: a fan covers a concave face, and a fan the other way round takes out a hole.
struct facet_mesh {
  std::vector<vector_type0> points;
  std::vector<std::array<std::uint32_t, 3>> triangles;  ///< indices of points
};

/// The surface of a closed solid.
facet_mesh facets_of(const solid_type& solid);

/// The hexahedron from (0, 0, 0) to (1, 1, 1). Every box is this with its corners moved.
const facet_mesh& unit_cube();

/// The volume and first moments of a closed solid; negative for one that is inside out.
volume_moments solid_volume_and_centroid(const solid_type& solid);

}  // namespace sombrelk
