/*
 * Finds intersections and nearest points by solving for a parameter along each line, then turning
 * that parameter into a point. The parameter also decides whether a segment is long enough to
 * count, and near-parallel input is turned away before any division by it.
 */
#include "geom/line.hpp"

#include <limits>

#include "geom/plane.hpp"

namespace sombrelk {
namespace {

constexpr double rounding_unit = std::numeric_limits<double>::epsilon();
/// A line whose ends differ less than this in their plane value runs parallel to the plane.
constexpr double least_approach = 10 * rounding_unit;

bool reaches(line_extent extent, double t) { return extent == line_extent::unbounded || (t >= 0 && t <= 1); }

}  // namespace

std::optional<point_on_line> intersect_segment_plane(const vector_type0& a, const vector_type0& b,
                                                     const vector_type0& plane, line_extent extent) {
  const double approach = vector_dot_product(plane, vector_subtract(b, a));
  // Negated so that a NaN also gives no intersection.
  if (!(std::abs(approach) >= least_approach)) return std::nullopt;
  // The plane value changes linearly along the line: from 2 at a to -6 at b, approach is -8 and t
  // is 0.25.
  const double t = -plane_value(plane, a) / approach;
  if (!reaches(extent, t)) return std::nullopt;
  return point_on_line{point_between(a, b, t), t};
}

segment_distance point_segment_distance(const vector_type0& point, const vector_type0& a, const vector_type0& b) {
  const vector_type0 along = vector_subtract(b, a);
  const double length_squared = vector_length_squared(along);
  const double reach = vector_dot_product(vector_subtract(point, a), along);
  // Coincident ends make reach 0 and leave here, so the division below never sees a zero length.
  if (reach <= 0) return {point_distance(point, a), 0};
  if (reach >= length_squared) return {point_distance(point, b), 1};
  const double t = reach / length_squared;
  return {point_distance(point, point_between(a, b, t)), t};
}

std::optional<closest_points> lines_closest_points(const vector_type0& a, const vector_type0& direction_a,
                                                   const vector_type0& b, const vector_type0& direction_b,
                                                   line_extent extent, double squared_tolerance) {
  const vector_type0 normal = vector_cross_product(direction_a, direction_b);
  const double normal_squared = vector_length_squared(normal);
  // The square grows with both direction lengths as well as the angle, so very short directions
  // count as parallel too.
  if (!(normal_squared > rounding_unit)) return std::nullopt;

  const vector_type0 gap = vector_subtract(b, a);
  // The cross product with direction_b cancels the unknown t, leaving s times the normal's square;
  // the next line cancels s likewise.
  const double s = vector_dot_product(vector_cross_product(gap, direction_b), normal) / normal_squared;
  const double t = vector_dot_product(vector_cross_product(gap, direction_a), normal) / normal_squared;
  if (!reaches(extent, s) || !reaches(extent, t)) return std::nullopt;

  const vector_type0 on_first = vector_add(a, vector_scale(direction_a, s));
  const vector_type0 on_second = vector_add(b, vector_scale(direction_b, t));
  // Skew lines still yield their closest points, with meet false.
  return closest_points{on_first, on_second, point_distance_squared(on_first, on_second) < squared_tolerance};
}

}  // namespace sombrelk
