/*
 * Classifies points against planes and solids, and builds the relation of two solids from those
 * answers. A point is tested against the face planes of a convex solid, and by counting the faces
 * that a ray pierces for another. `solid_relation` goes from cheap to costly: bounding spheres,
 * then vertices, then edges against faces, and last the test points. Each step either settles the
 * matter or leaves it to the next, so the later ones rely on what the earlier ones have excluded.
 */
#include "brep/geometry/detail/containment.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "brep/geometry/detail/spheres.hpp"
#include "brep/geometry/face_planes.hpp"
#include "brep/model/walks.hpp"
#include "geom/plane.hpp"

namespace sombrelk {
namespace {

/// The sine of the angle below which a line grazes a plane.
constexpr double grazing_sine = 1e-8;
/// Metres: the least depth behind a face at which a test point is taken.
constexpr double least_probe_depth = 1e-4;

point_class point_in_convex_solid(const vector_type0& point, const solid_type* solid, boundary_check check) {
  point_class result = point_class::inside;
  for (const face_type* face : faces_of(solid)) {
    const vector_type0 plane = face_equation(face);
    if (vector_length_squared(plane) == 0) return point_class::undetermined;
    const int side = plane_side(plane, point);
    if (side == ABOVE) return point_class::outside;
    // The loop goes on, because a point in the plane of one face may still be above another. For a
    // unit cube at the origin, (2, 0.5, 1) is on the top plane but outside by the plane x = 1.
    if (side == ON && check == boundary_check::on) result = point_class::boundary;
  }
  return result;
}

bool point_lies_on_face(const vector_type0& point, const face_type* face, double tolerance) {
  const vector_type0 plane = face_equation(face);
  if (!(vector_length_squared(plane) > 0) || plane_side(plane, point) != ON) return false;
  const point_class where = classify_point_in_face(face, point, tolerance * tolerance).where;
  return where == point_class::inside || where == point_class::boundary;
}

/// How many faces the ray from `point` through `target` pierces; none when it meets an edge or runs along a face.
std::optional<int> count_piercings(const solid_type* solid, const vector_type0& point, const vector_type0& target,
                                   double tolerance) {
  const vector_type0 direction = vector_subtract(target, point);
  int piercings = 0;
  for (const face_type* face : faces_of(solid)) {
    const face_plane_crossing crossing = segment_face_plane_intersection(face, point, target, tolerance);
    // A ray that all but grazes a plane, or runs within it, gives no reliable count. The empty
    // result makes `point_in_solid` try another ray.
    if (crossing.grazing || (!crossing.point && crossing.side_0 == ON && crossing.side_1 == ON)) return {};
    if (!crossing.point) continue;
    const double ahead = vector_dot_product(vector_subtract(*crossing.point, point), direction);
    // The crossing is one of the whole line, so those behind the start are dropped while those
    // beyond `target` count. From (0, 0, 0) towards (1, 0, 0), a crossing at x = 3 gives 3 and
    // counts; one at x = -2 gives -2 and does not.
    if (ahead < 0) continue;
    const point_class where = classify_point_in_face(face, *crossing.point, tolerance * tolerance).where;
    if (where == point_class::outside) continue;
    // This comes after the test for `outside`: a start in the plane of a face spoils the count
    // only if it touches the face itself.
    if (where != point_class::inside || ahead == 0) return {};
    ++piercings;
  }
  return piercings;
}

// The order matters with `until_decided`, where the first point found inside or outside settles
// the answer.
std::vector<vector_type0> test_points_of(const solid_type* solid, double tolerance) {
  std::vector<vector_type0> points;
  for (const vertex_type* vertex : vertices_of(solid)) points.push_back(vertex->point);
  for (const face_type* face : faces_of(solid)) points.push_back(loop_vertex_average(face));
  // Five tolerances take the point clear of the zone that counts as on the face. A tolerance of
  // 0.001 gives a depth of 0.005, while 0.00001 gives the minimum of 0.0001.
  const double depth = std::max(5 * tolerance, least_probe_depth);
  for (const face_type* face : faces_of(solid))
    points.push_back(vector_subtract(loop_vertex_average(face), vector_scale(face_equation(face), depth)));
  return points;
}

// Vertices on the boundary, or undetermined, count for neither side, so solids that merely touch
// are not reported here.
bool has_vertices_inside_and_outside(const solid_type* p, const solid_type* q, double tolerance) {
  bool inside = false;
  bool outside = false;
  for (const vertex_type* vertex : vertices_of(p)) {
    const point_class where = point_in_solid(vertex->point, q, boundary_check::on, tolerance);
    inside |= where == point_class::inside;
    outside |= where == point_class::outside;
    if (inside && outside) return true;
  }
  return false;
}

// The enumerators go from weakest to strongest, since `solid_relation` takes the larger of two
// with `std::max`.
enum class edge_contact { none, at_face_boundary, through_face };

/// The closest contact of an edge of `p` that goes behind a face of `q`.
edge_contact contact_of_edges(const solid_type* p, const solid_type* q, double tolerance) {
  edge_contact contact = edge_contact::none;
  for (const edge_type* edge : edges_of(p)) {
    for (const face_type* face : faces_of(q)) {
      const auto crossing =
          segment_face_plane_intersection(face, start_point(edge->he1), start_point(edge->he2), tolerance);
      // Exactly one end must be behind the face. An edge that comes from above and ends on the
      // plane is skipped, but one that goes from the plane to below it counts.
      if (!crossing.point || (crossing.side_0 == BELOW) == (crossing.side_1 == BELOW)) continue;
      const point_class where = classify_point_in_face(face, *crossing.point, tolerance * tolerance).where;
      if (where == point_class::inside) return edge_contact::through_face;
      // The search continues, because a later pair may still go through a face, which outranks
      // this.
      if (where == point_class::boundary) contact = edge_contact::at_face_boundary;
    }
  }
  return contact;
}

// The solids are not interchangeable here. An undetermined `p` gives `overlapping`, but once `p`
// is found outside, an undetermined `q` gives `apart`; likewise only `p` can be reported as partly
// in.
relation_of_solids relation_by_test_points(const solid_type* p, const solid_type* q, double tolerance,
                                           test_points points) {
  const relative_position first = solid_position(p, q, tolerance, points);
  if (first == relative_position::inside) return relation_of_solids::first_in_second;
  if (first == relative_position::undetermined) return relation_of_solids::overlapping;
  if (first == relative_position::partly_inside) return relation_of_solids::first_partly_in;
  const relative_position second = solid_position(q, p, tolerance, points);
  if (second == relative_position::inside) return relation_of_solids::second_in_first;
  return second == relative_position::partly_inside ? relation_of_solids::overlapping : relation_of_solids::apart;
}

}  // namespace

int plane_side(const vector_type0& plane, const vector_type0& point) {
  return compare_with_tolerance(Afstand_van_punt_tot_vlak(point, plane), 0, on_plane_tolerance);
}

face_plane_crossing segment_face_plane_intersection(const face_type* face, const vector_type0& p0,
                                                    const vector_type0& p1, double tolerance) {
  const vector_type0 plane = face_equation(face);
  if (!(vector_length_squared(plane) > no_direction_tolerance)) return {};
  const double d0 = Afstand_van_punt_tot_vlak(p0, plane);
  const double d1 = Afstand_van_punt_tot_vlak(p1, plane);
  face_plane_crossing crossing{.side_0 = compare_with_tolerance(d0, 0, tolerance),
                               .side_1 = compare_with_tolerance(d1, 0, tolerance)};
  // Parallel to the plane there is no crossing, and the division below would fail. The sides are
  // still returned, which lets `count_piercings` recognise a line within the plane.
  if (std::abs(d0 - d1) <= on_plane_tolerance) return crossing;
  // The difference in distance divided by the length is the sine of the angle between line and
  // plane; multiplying instead avoids a division by zero length.
  crossing.grazing = std::abs(d0 - d1) < grazing_sine * point_distance(p0, p1);
  // Distances of 2 and -1 put the crossing at 2/3 of the way from `p0`; 3 and 1 put it at 1.5,
  // beyond `p1`.
  crossing.point = point_between(p0, p1, d0 / (d0 - d1));
  return crossing;
}

point_class point_in_solid(const vector_type0& point, const solid_type* solid, boundary_check check, double tolerance) {
  if (solid_is_convex(solid)) return point_in_convex_solid(point, solid, check);
  if (check == boundary_check::on)
    for (const face_type* face : faces_of(solid))
      if (point_lies_on_face(point, face, tolerance)) return point_class::boundary;
  // Any face centre will do as a target, so the first ray with a usable count decides: odd is
  // inside, even is outside. Only when every ray is spoiled is the point undetermined.
  for (const face_type* face : faces_of(solid))
    if (const auto piercings = count_piercings(solid, point, loop_vertex_average(face), tolerance))
      return *piercings % 2 == 1 ? point_class::inside : point_class::outside;
  return point_class::undetermined;
}

relative_position solid_position(const solid_type* p, const solid_type* q, double tolerance, test_points points) {
  relative_position position = relative_position::undetermined;
  for (const vector_type0& point : test_points_of(p, tolerance)) {
    const point_class where = point_in_solid(point, q, boundary_check::on, tolerance);
    if (where != point_class::inside && where != point_class::outside) continue;
    const auto seen = where == point_class::inside ? relative_position::inside : relative_position::outside;
    if (points == test_points::until_decided) return seen;
    if (position != relative_position::undetermined && position != seen) return relative_position::partly_inside;
    position = seen;
  }
  return position;
}

relation_of_solids solid_relation(const solid_type* p, const solid_type* q, double tolerance) {
  if (!p || !q) return relation_of_solids::apart;
  const space_type around_p = bounding_sphere(p);
  const space_type around_q = bounding_sphere(q);
  if (!spheres_may_touch(&around_p, &around_q)) return relation_of_solids::apart;
  if (has_vertices_inside_and_outside(p, q, tolerance) || has_vertices_inside_and_outside(q, p, tolerance))
    return relation_of_solids::overlapping;
  // Edges find what vertices miss: a bar stuck through a plate has no vertex in the plate, nor the
  // plate one in the bar. Both directions are needed, since only the edges of the bar pierce a
  // face.
  const edge_contact contact = std::max(contact_of_edges(p, q, tolerance), contact_of_edges(q, p, tolerance));
  if (contact == edge_contact::through_face) return relation_of_solids::overlapping;
  // Without contact one decided point can speak for the whole solid. Contact at a face boundary
  // leaves open whether the solids cross or touch, so all points are compared.
  return relation_by_test_points(p, q, tolerance,
                                 contact == edge_contact::none ? test_points::until_decided : test_points::all);
}

}  // namespace sombrelk
