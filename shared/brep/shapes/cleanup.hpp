#pragma once

#include "brep/model/solid.hpp"

namespace sombrelk {

/// Rids a solid of its small defects: edges shorter than 0.1 mm, dangling edges, corners that lie on another edge of
/// their outer loop, faces that touch themselves, faces of two edges, and rings with the same face on both sides. With
/// diagnostics on it also reports neighbouring faces that lie back to back. Does nothing for null.
void check_coinciding_opposite_faces(solid_type* solid);

/// Kills the edges shorter than 0.1 mm, and the faces that are left with two edges.
void kill_short_edges(solid_type* solid);

/// Splits a face wherever its outer loop comes back within 0.1 mm of itself, unless it goes round a hole there.
void split_pinched_face(face_type* face);

/// Makes one loop of any two loops of the face that touch.
void join_touching_loops(face_type* face);

/// If `h` lies in an outer loop of at most two edges, kills one of them (not that of a tag line, if there is a choice)
/// and gives true. The face is merged into its neighbour or, if it is `survivor`, the neighbour into it; either way
/// what remains has the neighbour's class.
bool remove_two_edge_face(halfedge_type* h, const face_type* survivor = nullptr);

/// Collapses every place where a loop of the face goes out and comes back to within 0.1 mm in two steps.
void remove_face_spikes(face_type* face);

bool halfedges_start_at_same_point(const halfedge_type* a, const halfedge_type* b);

/// Zips up a face whose first two loops run through the same points in opposite directions: the face goes, and its
/// neighbours on either side meet. Gives false, and keeps the face, when they do not, even without their spikes.
bool join_coincident_loops(face_type* face);

}  // namespace sombrelk
