#include "brep/geometry/point_in_face.hpp"

#include <optional>

#include "brep/geometry/face_planes.hpp"
#include "brep/geometry/segments.hpp"
#include "brep/geometry/tolerances.hpp"
#include "brep/model/walks.hpp"

namespace sombrelk {
namespace {

/// Square metres: the middle of an edge whose squared length is less lies too near its ends to aim a ray at.
constexpr double shortest_ray_target = 4e-10;
/// A ray that meets an edge within this fraction of its length from an end passes through the vertex.
constexpr double vertex_hit_fraction = 1e-8;

std::optional<point_location> locate_on_boundary(const loop_type* loop, const vector_type0& point,
                                                 double squared_tolerance) {
  for (const halfedge_type* h : halfedges_of(loop))
    if (point_distance_squared(point, start_point(h)) < squared_tolerance)
      return point_location{point_class::boundary, h->vertex};
  for (halfedge_type* h : halfedges_of(loop))
    if (point_on_segment(start_point(h), end_point(h), point, squared_tolerance))
      return point_location{point_class::boundary, nullptr, h};
  return {};
}

/// How often the ray from `point` through `target` crosses the loop; none when it meets a vertex or runs along an edge.
std::optional<int> count_crossings(const loop_type* loop, const vector_type0& point, const vector_type0& target,
                                   const vector_type0& normal, double tolerance) {
  int crossings = 0;
  for (const halfedge_type* h : halfedges_of(loop)) {
    const auto hit = intersect_segments_projected(point, target, start_point(h), end_point(h), normal, tolerance);
    if (hit.kind == projected_intersection::overlap) return {};
    if (hit.kind == projected_intersection::parallel || hit.s < 0) continue;
    const int from_start = compare_with_tolerance(hit.t, 0, vertex_hit_fraction);
    const int from_end = compare_with_tolerance(hit.t, 1, vertex_hit_fraction);
    if (from_start == 0 || from_end == 0) return {};
    crossings += from_start != from_end;
  }
  return crossings;
}

}  // namespace

point_location classify_point_in_loop(const loop_type* loop, const vector_type0& point, const vector_type0& normal,
                                      double squared_tolerance) {
  if (const auto on_boundary = locate_on_boundary(loop, point, squared_tolerance)) return *on_boundary;
  bool has_length = false;
  for (const halfedge_type* h : halfedges_of(loop)) {
    if (point_distance_squared(start_point(h), end_point(h)) <= shortest_ray_target) continue;
    has_length = true;
    const vector_type0 target = point_between(start_point(h), end_point(h), 0.5);
    if (const auto crossings = count_crossings(loop, point, target, normal, squared_tolerance))
      return {*crossings % 2 == 1 ? point_class::inside : point_class::outside};
  }
  return {has_length ? point_class::undetermined : point_class::outside};
}

point_location classify_point_in_face(const face_type* face, const vector_type0& point, double squared_tolerance) {
  const vector_type0 normal = face_equation(face);
  bool outside = false;
  bool undetermined = false;
  for (const loop_type* loop : loops_of(face)) {
    const point_location found = classify_point_in_loop(loop, point, normal, squared_tolerance);
    if (found.where == point_class::boundary) return found;
    undetermined |= found.where == point_class::undetermined;
    outside |= found.where == (loop == face->outer_loop() ? point_class::outside : point_class::inside);
  }
  return {outside ? point_class::outside : undetermined ? point_class::undetermined : point_class::inside};
}

bool loop_lies_in_loop(const loop_type* loop, const loop_type* other, const vector_type0& normal) {
  // Corners first, and the middles of the edges when every corner touches.
  for (const double fraction : {0.0, 0.5}) {
    for (const halfedge_type* h : halfedges_of(loop)) {
      const vector_type0 point = point_between(start_point(h), end_point(h), fraction);
      const point_class where = classify_point_in_loop(other, point, normal, same_point_tolerance).where;
      if (where == point_class::inside || where == point_class::outside) return where == point_class::inside;
    }
  }
  return false;
}

}  // namespace sombrelk
