#pragma once

// Separates a vertex that lies in a plane into its parts above and below, joined by null edges: edges without length.
// The `he1` of such an edge runs from the part above to the part below.

#include <functional>
#include <vector>

#include "brep/geometry/tolerances.hpp"
#include "brep/model/solid.hpp"

namespace sombrelk {

/// A direction from a vertex: along a half-edge, or into the middle of the sector of 180 degrees or more before it.
struct neighbourhood_entry {
  halfedge_type* halfedge;
  int side;  ///< `ABOVE`, `ON` or `BELOW`
};

/// The directions round a vertex, clockwise seen from outside. The last is followed by the first.
using plane_neighbourhood = std::vector<neighbourhood_entry>;

plane_neighbourhood get_plane_neighbourhood(const vertex_type* vertex, const vector_type0& plane);

/// The unit normal of the corner between `h` and the half-edge before it, pointing the way of the face's normal.
vector_type0 sector_normal(const halfedge_type* h);

/// Gives both directions of each sector that lies in the plane the side `decide(whether it faces as the plane does)`.
void reclassify_plane_on_sectors(const vector_type0& plane, plane_neighbourhood& entries,
                                 const std::function<int(bool)>& decide);

/// What becomes of an edge in the plane whose two neighbours lie on the same side of it.
enum class touching_edge { opposes_neighbours, follows_neighbours };

/// Gives the remaining directions in the plane a side. One between neighbours on different sides is below.
void reclassify_plane_on_edges(plane_neighbourhood& entries, touching_edge rule);

/// Gives each run of directions above the plane a vertex of its own, and returns the null edges that lead to them.
std::vector<edge_type*> insert_plane_null_edges(const plane_neighbourhood& entries);

/// The half-edge to use for `tail` in `LMEV(head, tail, ...)`. When an earlier split has taken `tail` to another vertex
/// it is the one that leads there, or else `head`.
halfedge_type* repair_before_LMEV(halfedge_type* head, halfedge_type* tail);

}  // namespace sombrelk
