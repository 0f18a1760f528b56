#pragma once

// Straight lines across a face, seen along its unit `normal`.

#include <vector>

#include "brep/geometry/tolerances.hpp"
#include "brep/model/solid.hpp"

namespace sombrelk {

/// The angle, from 0 up to 2π, through which `from` turns clockwise about the unit `axis` to reach `to`.
double clockwise_angle(const vector_type0& from, const vector_type0& to, const vector_type0& axis);

inline vector_type0 direction_of(const halfedge_type* h) { return vector_subtract(end_point(h), start_point(h)); }

/// Whether the line between the starts of two half-edges of a face leaves both corners inwards, crosses no edge, and
/// passes no other corner within `clearance` metres.
bool chord_lies_in_face(const halfedge_type* from, const halfedge_type* to, const vector_type0& normal,
                        double clearance = on_plane_tolerance);

/// A point of the face that can be reached from the loop without crossing an edge, and lies on no line of symmetry.
vector_type0 point_beside(const loop_type* loop, const vector_type0& normal);

/// Splits a face by an edge between the starts of two half-edges of its outer loop, as `LMEF` does. The new face is of
/// the same class and origin, and gets the holes that lie in it.
face_type* split_along_chord(halfedge_type* from, halfedge_type* to);

/// Rids a face of its holes: each is joined to the outer loop, and up to four more edges from it split the face.
/// Gives the pieces, the face itself among them.
std::vector<face_type*> remove_inner_loops(face_type* face);

}  // namespace sombrelk
