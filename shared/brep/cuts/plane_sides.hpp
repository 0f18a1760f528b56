#pragma once

// The first step of a cut: on which side of the plane each vertex lies, and where the edges cross it.

#include <vector>

#include "brep/geometry/tolerances.hpp"
#include "brep/model/solid.hpp"
#include "geom/plane.hpp"

namespace sombrelk {

/// `ABOVE`, `ON` or `BELOW`, by n·p + d as it stands: the tolerance is in metres only for a unit normal.
inline int side_by_value(const vector_type0& plane, const vector_type0& point, double tolerance = on_plane_tolerance) {
  const double value = plane_value(plane, point);
  return value > tolerance ? ABOVE : value >= -tolerance ? ON : BELOW;
}

/// Notes `side_by_value` in the `side_flags` of every vertex. Gives whether the plane touches or crosses the solid.
bool classify_vertices_by_plane(solid_type* solid, const vector_type0& plane, double tolerance = on_plane_tolerance);

/// The side that was noted.
inline int noted_side(const vertex_type* vertex) {
  return vertex->side_flags & vertex_on_plane ? ON : vertex->side_flags & vertex_on_positive_side ? ABOVE : BELOW;
}

/// Where an edge whose ends lie on opposite sides crosses the plane.
vector_type0 edge_crossing(const edge_type* edge, const vector_type0& plane);

/// Gives the vertices of a classified edge that lie in the plane. An edge that crosses it gets a new one there.
std::vector<vertex_type*> cut_edge_at_plane(edge_type* edge, const vector_type0& plane);

}  // namespace sombrelk
