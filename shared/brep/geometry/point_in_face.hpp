#pragma once

#include <cstdint>

#include "brep/model/solid.hpp"

namespace sombrelk {

enum class point_class : uint8_t { inside, boundary, outside, undetermined };

struct point_location {
  point_class where;
  vertex_type* vertex = nullptr;      ///< on the boundary: the vertex that the point lies on,
  halfedge_type* halfedge = nullptr;  ///< or else the half-edge
};

/// Where a point in the plane of a loop lies. `normal` is that of the plane, either way.
point_location classify_point_in_loop(const loop_type* loop, const vector_type0& point, const vector_type0& normal,
                                      double squared_tolerance);

/// Where a point in the plane of a face lies: inside means within the outer loop and outside every hole.
point_location classify_point_in_face(const face_type* face, const vector_type0& point, double squared_tolerance);

/// Whether `loop` lies within `other`, a loop in the same plane that it may touch but does not cross.
bool loop_lies_in_loop(const loop_type* loop, const loop_type* other, const vector_type0& normal);

}  // namespace sombrelk
