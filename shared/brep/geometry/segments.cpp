/*
 * Works with lines given by two points, and expresses places along them as fractions: 0 at the
 * first point, 1 at the second. The point test and the closest-point search work in space and
 * compare squared distances with a squared tolerance. The projected intersection drops one
 * coordinate and solves in two dimensions, so it reports a crossing even for lines that pass each
 * other at a distance.
 */
#include "brep/geometry/segments.hpp"

#include <cmath>

#include "geom/plane.hpp"

namespace sombrelk {
namespace {

/// Square metres: a segment whose squared length is less is a point.
constexpr double no_length = 1e-30;
/// Square metres: segments whose cross product is less are parallel.
constexpr double no_determinant = 1e-16;

}  // namespace

std::optional<point_on_line> point_on_segment_test(const vector_type0& a, const vector_type0& b,
                                                   const vector_type0& point, line_extent extent,
                                                   double squared_tolerance) {
  const vector_type0 along = vector_subtract(b, a);
  const double squared_length = vector_length_squared(along);
  // Without length there is nothing to divide by, so `a` itself serves as the foot.
  const double t =
      squared_length < no_length ? 0 : vector_dot_product(vector_subtract(point, a), along) / squared_length;
  // The ends are sharp: a point just beyond one is refused however near it is, so corners need a
  // test of their own.
  if (extent == line_extent::segment && (t < 0 || t > 1)) return {};
  const vector_type0 foot = vector_add(a, vector_scale(along, t));
  if (point_distance_squared(point, foot) < squared_tolerance) return point_on_line{foot, t};
  return {};
}

std::optional<vector_type0> segments_closest_point(const vector_type0& a1, const vector_type0& a2,
                                                   const vector_type0& b1, const vector_type0& b2,
                                                   closest_point_choice choice, double squared_tolerance) {
  const auto closest = lines_closest_points(a1, vector_subtract(a2, a1), b1, vector_subtract(b2, b1),
                                            line_extent::segment, squared_tolerance);
  if (!closest || !closest->meet) return {};
  if (choice == closest_point_choice::midway) return closest->midpoint();
  return choice == closest_point_choice::on_first ? closest->on_first : closest->on_second;
}

projected_intersection intersect_segments_projected(const vector_type0& a1, const vector_type0& a2,
                                                    const vector_type0& b1, const vector_type0& b2,
                                                    const vector_type0& normal, double tolerance) {
  // Dropping the largest component of the normal keeps figures in that plane from collapsing into
  // a line.
  const int dropped = vector_dominant_axis(normal);
  const int i = dropped == 0 ? 1 : 0;
  const int j = dropped == 2 ? 1 : 2;
  const vector_type0 d = vector_subtract(a2, a1);
  const vector_type0 e = vector_subtract(b1, b2);
  const vector_type0 w = vector_subtract(a1, b1);

  // Solves s * d + t * e = -w by Cramer's rule. For a from (0,0) to (2,0) and b from (1,-1) to
  // (1,3), the determinant is -8, s is 0.5 and t is 0.25.
  const double determinant = d[i] * e[j] - d[j] * e[i];
  if (std::abs(determinant) < no_determinant) return {projected_intersection::parallel};
  const double s = (w[j] * e[i] - w[i] * e[j]) / determinant;
  const double t = (w[i] * d[j] - w[j] * d[i]) / determinant;
  const bool overlap = std::abs(determinant) < tolerance && s >= 0 && s <= 1 && t >= 0 && t <= 1;
  return {overlap ? projected_intersection::overlap : projected_intersection::crossing, s, t};
}

vector_type0 plane_crossing(const vector_type0& a, const vector_type0& b, const vector_type0& plane) {
  const double from = plane_value(plane, a);
  // Values of 3 at `a` and -1 at `b` give 3 / 4, three quarters of the way to `b`.
  vector_type0 point = point_between(a, b, from / (from - plane_value(plane, b)));
  point.w = 1;
  return point;
}

}  // namespace sombrelk
