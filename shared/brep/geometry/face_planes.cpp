/*
 * Derives normals, areas, planes and volumes from the loops of faces, by summing one Newell term
 * per edge. Concave and slightly warped loops therefore need no special case. `face_equation` is
 * the common entry to the planes and may keep its result on the face; a kept equation is returned
 * without a look at the current points, so it has to be renewed or forgotten when they move.
 */
#include "brep/geometry/face_planes.hpp"

#include <algorithm>
#include <cmath>

#include "brep/geometry/tolerances.hpp"
#include "brep/model/walks.hpp"
#include "geom/plane.hpp"

namespace sombrelk {
namespace {

/// A smaller component of a unit normal is rounding: without it a face along an axis gets an exact equation.
constexpr double normal_noise = 1e-12;

// Summed round a closed loop, the terms give twice the area vector, whatever `centre` is; one
// nearby keeps the products small and the rounding with them. An anticlockwise unit square in the
// xy plane gives (0, 0, 2).
vector_type0 newell_term(const vector_type0& from, const vector_type0& to, const vector_type0& centre) {
  const vector_type0 a = vector_subtract(from, centre);
  const vector_type0 b = vector_subtract(to, centre);
  return vector_make((a.y - b.y) * (a.z + b.z), (a.z - b.z) * (a.x + b.x), (a.x - b.x) * (a.y + b.y));
}

vector_type0 without_noise(vector_type0 normal) {
  bool changed = false;
  for (double* component : {&normal.x, &normal.y, &normal.z}) {
    if (*component != 0 && std::abs(*component) < normal_noise) {
      *component = 0;
      // Only a normal that lost a component is scaled back to unit length; others are returned bit
      // for bit.
      changed = true;
    }
  }
  return changed ? vector_normalise(normal) : normal;
}

}  // namespace

vector_type0 loop_vertex_average(const face_type* face) {
  vector_type0 sum = vector_zero();
  int count = 0;
  for (const halfedge_type* h : halfedges_of(face->outer_loop())) {
    sum = vector_add(sum, start_point(h));
    ++count;
  }
  return vector_divide(sum, count);
}

vector_type0 loop_normal(const vector_type0& centre, const halfedge_type* first) {
  vector_type0 sum = vector_zero();
  const halfedge_type* h = first;
  do {
    sum = vector_add(sum, newell_term(start_point(h), end_point(h), centre));
    h = h->next;
  } while (h != first);
  return sum;
}

// The chain from `from` to `to` is closed by a straight edge back to the start. That term is not
// zero, although it ends at `centre`: from (2, 3, 0) relative to it, it is (0, 0, 6). `to` must be
// in the same loop, or the walk never ends.
vector_type0 sub_polygon_normal(const halfedge_type* from, const halfedge_type* to) {
  const vector_type0& centre = start_point(from);
  vector_type0 sum = newell_term(start_point(to), centre, centre);
  for (const halfedge_type* h = from; h != to; h = h->next)
    sum = vector_add(sum, newell_term(start_point(h), end_point(h), centre));
  return sum;
}

vector_type0 loop_area_vector(const loop_type* loop) {
  return vector_scale(loop_normal(start_point(loop->first_halfedge), loop->first_halfedge), 0.5);
}

vector_type0 face_area_vector(const face_type* face) {
  vector_type0 sum = vector_zero();
  // Inner loops that run opposite to the outer one are thereby subtracted.
  for (const loop_type* loop : loops_of(face)) sum = vector_add(sum, loop_area_vector(loop));
  return sum;
}

double solid_volume(const solid_type* solid) {
  if (!solid || !solid->vertices) return 0;
  const vector_type0& apex = solid->vertices->point;
  double sum = 0;
  for (const face_type* face : faces_of(solid))
    sum += vector_dot_product(face_area_vector(face), vector_subtract(loop_vertex_average(face), apex));
  // Each face is the base of a pyramid with its top at the first vertex. In a unit cube the three
  // faces away from that vertex contribute 1 each and the others 0, so 3 / 3 = 1.
  return sum / 3;
}

vector_type0 compute_face_plane(const face_type* face) {
  const vector_type0 centre = loop_vertex_average(face);
  const vector_type0 normal = vector_normalise(loop_normal(centre, face->outer_loop()->first_halfedge));
  return plane_with_normal(without_noise(normal), centre);
}

vector_type0 face_equation(const face_type* face) {
  if (const vector_type0* cached = face->plane()) return *cached;
  const vector_type0 plane = compute_face_plane(face);
  // The cache is no part of what the face is, so a reader may fill it.
  if (face->solid->face_equation_mode == gewenste_face_equation_type::cached)
    const_cast<face_type*>(face)->extras().plane = std::make_unique<vector_type0>(plane);
  return plane;
}

void set_face_equation_mode(solid_type* solid, gewenste_face_equation_type mode) {
  if (!solid) return;
  const bool cached = mode == gewenste_face_equation_type::cached;
  solid->face_equation_mode = cached ? mode : gewenste_face_equation_type::recomputed;
  for (face_type* face : faces_of(solid)) {
    if (cached) {
      // Computed afresh even if a plane is present, so setting the cached mode again renews all
      // equations.
      face->extras().plane = std::make_unique<vector_type0>(compute_face_plane(face));
    } else {
      face->forget_plane();
    }
  }
}

double distance_from_plane(const face_type* face, const vector_type0& plane) {
  double largest = 0;
  for (const loop_type* loop : loops_of(face))
    for (const halfedge_type* h : halfedges_of(loop))
      largest = std::max(largest, std::abs(plane_value(plane, start_point(h))));
  return largest;
}

bool face_is_planar(const face_type* face, double tolerance) {
  const vector_type0 plane = face_equation(face);
  if (vector_length_squared(plane) < no_direction_tolerance) return false;
  // Only the outer loop is tested, whereas `distance_from_plane` covers inner loops too.
  return std::ranges::all_of(halfedges_of(face->outer_loop()), [&](const halfedge_type* h) {
    return std::abs(plane_value(plane, start_point(h))) <= tolerance;
  });
}

vector_type0 project_point_on_plane(const vector_type0& point, const vector_type0& direction,
                                    const vector_type0& plane) {
  return projectie_van_punt_op_vlak(point, plane, direction).point;
}

}  // namespace sombrelk
