#pragma once

#include "brep/model/solid.hpp"

namespace sombrelk {

/// The average of the corners of the outer loop. A vertex that the loop passes twice counts twice.
vector_type0 loop_vertex_average(const face_type* face);

/// Newell's sum about `centre` of the ring through `first`: twice its area, along its right-handed normal.
vector_type0 loop_normal(const vector_type0& centre, const halfedge_type* first);

/// The same for the part of a ring from `from` up to the start of `to`, closed by a chord.
vector_type0 sub_polygon_normal(const halfedge_type* from, const halfedge_type* to);

/// The area within a loop, along its right-handed normal.
vector_type0 loop_area_vector(const loop_type* loop);

/// The area of a face less that of its holes, along its outward normal.
vector_type0 face_area_vector(const face_type* face);

/// The enclosed volume: negative for a solid that is inside out, 0 for null.
double solid_volume(const solid_type* solid);

/// The plane of the outer loop, with its unit normal pointing outwards; the normal is zero when the loop has no area.
vector_type0 compute_face_plane(const face_type* face);

/// The cached plane if there is one, even when the vertices have moved since. Otherwise it is computed, and cached if
/// the solid's mode asks for that: only then is it unsafe to ask from several threads.
vector_type0 face_equation(const face_type* face);

/// Fills the plane cache of every face, or empties them all. Does nothing for null.
void set_face_equation_mode(solid_type* solid, gewenste_face_equation_type mode);

/// How far the farthest corner of a face lies from a plane with a unit normal.
double distance_from_plane(const face_type* face, const vector_type0& plane);

/// Whether the face has a plane, and no corner of its outer loop lies more than `tolerance` from it.
bool face_is_planar(const face_type* face, double tolerance);

/// The foot of `point` on `plane`, along `direction`.
vector_type0 project_point_on_plane(const vector_type0& point, const vector_type0& direction,
                                    const vector_type0& plane);

}  // namespace sombrelk
