#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "brep/euler/detail/lines.hpp"
#include "brep/model/solid.hpp"

namespace sombrelk {

/// The corners of a hexahedron. Index 4i + 2j + k is the one on the low (0) or high (1) side i of x, j of y and k of z.
using hexahedron_corners = std::array<vector_type0, 8>;

/// The corners of the box between two opposite points.
hexahedron_corners box_corners(const vector_type0& low, const vector_type0& high);

/// A solid of six sides. A twisted side is divided into flat faces, and corners less than 0.1 mm apart become one.
/// Corners in mirrored order give a solid that is inside out. Without a name it is called "Hull".
owned_solid make_hexahedron_solid(const hexahedron_corners& corners, std::string_view name = {});

struct polygon_corner {
  vector_type0 point;
  intptr_t tag = 0;           ///< for the vertex
  bool starts_chain = false;  ///< of the polygon's line
};

/// A solid without thickness: the two sides of a polygon.
struct lamina {
  owned_solid solid;
  face_type* first_face;   ///< runs against the order of the corners
  face_type* second_face;  ///< runs with it
};

/// The lamina of two or more corners, the first of which is not repeated. Its edges may form a line named "Polygon".
lamina make_polygon_solid(std::span<const polygon_corner> corners, std::string_view name = {},
                          line_recording lines = line_recording::off);

/// Moves a face along `displacement`, which should point outwards, and makes a side face for each of its edges. New
/// vertices take the tags of those they come from. A loop that is a line gets a line for its copy and for each ruling.
void sweep_face(face_type* face, const vector_type0& displacement);

/// The cube from (0, 0, 0) to (1, 1, 1).
owned_solid make_unit_cube_solid(std::string_view name = {}, line_recording lines = line_recording::off);

}  // namespace sombrelk
