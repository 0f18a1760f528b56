#pragma once

// Connects null edges into a cut. Joining the sides of two of them that lie in one face leaves a face without area
// between them; cutting a null edge whose sides are both joined merges two such faces. What remains of a closed cut is
// a null face: two loops through the same points, one on each part.

#include <span>
#include <vector>

#include "brep/euler/detail/lines.hpp"
#include "brep/model/solid.hpp"

namespace sombrelk {

enum class null_edge_order { plain, x_scaled };

/// Sorts by `vector_sort_key`, for `x_scaled` with x divided by 20 as suits a long ship.
void sort_null_edges(std::span<edge_type*> null_edges, null_edge_order order = null_edge_order::plain);

/// Whether two half-edges lie in one face, one being the `he1` of its edge and the other the `he2` of its own.
bool halfedges_are_neighbours(const halfedge_type* h1, const halfedge_type* h2);

/// Whether a half-edge is among the loose ends: the sides of null edges that still wait for a partner.
bool face_in_list(std::span<halfedge_type* const> loose_ends, const halfedge_type* h);

/// Joins two neighbours by two edges, for either of which an edge that is there already may serve. With lines on, each
/// new edge gets a tag line of its own.
void join_halfedges(halfedge_type* h1, halfedge_type* h2, line_recording lines = line_recording::off);

/// Kills the null edge of `h`. If that closes a cut its null face is appended, with the ring at the start of the edge
/// as its outer loop and the other as its second.
void cut_null_edge(halfedge_type* h, std::vector<face_type*>& null_faces);

}  // namespace sombrelk
