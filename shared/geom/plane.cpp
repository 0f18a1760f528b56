#include "geom/plane.hpp"

#include <algorithm>
#include <string>

#include "base/program/internal_error.hpp"
#include "base/system/developer_mode.hpp"

namespace sombrelk {
namespace {

/// m²: a point within 0.01 mm of a plane is on neither side of it.
constexpr double on_plane_distance_squared = 1e-10;
/// m: positions are entered in whole millimetres.
constexpr double coinciding_offset = 0.0005;
/// How far the cosine between two normals may fall short of 1 for them to be parallel.
constexpr double parallel_cosine_deficit = 1e-10;
/// m⁴: the squared cross product below which three points do not fix a plane.
constexpr double least_normal_squared = 1e-10;
/// m: a line this close to a coordinate plane was meant to lie in it.
constexpr double coordinate_plane_distance = 1e-4;

void report_missing_normal(const std::string& routine) {
  internal_error(" " + routine + ": plane has no dimensions (module VECTOR)");
}

/// The normal with its dominant component positive.
vector_type0 facing_along_axis(const vector_type0& normal) {
  return vector_dominant_axis_negative(normal) ? vector_scale(normal, -1) : normal;
}

/// The unit vector square to the unit `normal` that is closest to an axis.
vector_type0 axis_within_plane(int axis, const vector_type0& normal) {
  return vector_normalise(vector_subtract(vector_along_axis(axis), vector_scale(normal, normal[axis])));
}

/// The axis square to which all points lie; for a sliver that lies square to two, `preferred` if it is one of them.
std::optional<int> constant_axis(std::span<const vector_type0> points, int preferred) {
  for (const int axis : {preferred, 0, 1, 2}) {
    const auto is_level = [&](const vector_type0& point) {
      return std::abs(point[axis] - points.front()[axis]) <= coordinate_plane_distance;
    };
    if (std::ranges::all_of(points, is_level)) return axis;
  }
  return std::nullopt;
}

vector_type0 triangle_normal(const vector_type0& a, const vector_type0& b, const vector_type0& c) {
  return vector_cross_product(vector_subtract(b, a), vector_subtract(c, a));
}

/// The normals of a fan of triangles, added so that none cancels another: an S-shaped line has a plane but no area.
vector_type0 polyline_normal(std::span<const vector_type0> points) {
  vector_type0 sum = vector_zero();
  for (std::size_t i = 2; i < points.size(); ++i) {
    const vector_type0 normal = triangle_normal(points[0], points[i - 1], points[i]);
    sum = vector_dot_product(sum, normal) < 0 ? vector_subtract(sum, normal) : vector_add(sum, normal);
  }
  return vector_dot_product(sum, ring_area_vector(points)) < 0 ? vector_scale(sum, -1) : sum;
}

vector_type0 mean_point(std::span<const vector_type0> points) {
  vector_type0 sum = vector_zero();
  for (const vector_type0& point : points) sum = vector_add(sum, point);
  return vector_divide(sum, static_cast<double>(points.size()));
}

}  // namespace

double Afstand_van_punt_tot_vlak(const vector_type0& point, const vector_type0& plane) {
  const double length = vector_length(plane);
  if (length > 0) return plane_value(plane, point) / length;
  report_missing_normal("Afstand_van_punt_tot_vlak");
  return undefined_double;
}

plane_projection projectie_van_punt_op_vlak(const vector_type0& point, const vector_type0& plane) {
  return projectie_van_punt_op_vlak(point, plane, plane);
}

plane_projection projectie_van_punt_op_vlak(const vector_type0& point, const vector_type0& plane,
                                            const vector_type0& direction) {
  const double length = vector_length(plane);
  if (!(length > 0) && !is_developer_user()) report_missing_normal("projectie_van_punt_op_vlak");
  const double value = plane_value(plane, point);
  const double approach = vector_dot_product(plane, direction);
  const double steps = approach != 0 ? -value / approach : undefined_double;
  const double distance = value / length;
  const int side = distance * distance < on_plane_distance_squared ? 0 : distance > 0 ? 1 : -1;
  return {vector_add(point, vector_scale(direction, steps)), side};
}

double plane_signed_offset(const vector_type0& plane) {
  const double length = vector_length(plane);
  if (length == 0) return plane.w;
  // Subtracting from 0 keeps a plane through the origin from being printed as "-0".
  return 0 - (vector_dominant_axis_negative(plane) ? -plane.w : plane.w) / length;
}

bool planes_coincide(const vector_type0& a, const vector_type0& b) {
  const double cosine = vector_dot_product(vector_normalise(a), vector_normalise(b));
  if (!(1 - std::abs(cosine) < parallel_cosine_deficit)) return false;
  // Not by the signed offsets: at 45 degrees rounding decides which axis is dominant, and with it their sign.
  return std::abs(a.w / vector_length(a) - std::copysign(1.0, cosine) * b.w / vector_length(b)) <= coinciding_offset;
}

vector_type0 nearest_principal_plane(const vector_type0& plane, const vector_type0& point) {
  return plane_with_normal(vector_along_axis(vector_dominant_axis(plane)), point);
}

std::optional<vector_type0> plane_through_points(const vector_type0& a, const vector_type0& b, const vector_type0& c) {
  const vector_type0 normal = triangle_normal(a, b, c);
  if (!(vector_length_squared(normal) > least_normal_squared)) return std::nullopt;
  return plane_with_normal(vector_normalise(normal), a);
}

vector_type0 ring_area_vector(std::span<const vector_type0> ring) {
  vector_type0 sum = vector_zero();
  for (std::size_t i = 2; i < ring.size(); ++i) sum = vector_add(sum, triangle_normal(ring[0], ring[i - 1], ring[i]));
  return vector_scale(sum, 0.5);
}

vector_type0 plane_through_points(std::span<const vector_type0> points, plane_facing facing) {
  if (points.empty()) return vector_all_zero();
  vector_type0 normal = polyline_normal(points);
  if (facing == plane_facing::along_axis) normal = facing_along_axis(normal);

  if (const auto axis = constant_axis(points, vector_dominant_axis(normal))) {
    vector_type0 exact_normal = vector_zero();
    exact_normal[*axis] = facing == plane_facing::by_winding && normal[*axis] < 0 ? -1 : 1;
    return plane_with_normal(exact_normal, points.front());
  }
  return plane_with_normal(vector_normalise(normal), mean_point(points));
}

plane_axes in_plane_unit_vectors(const vector_type0& normal) {
  const vector_type0 unit = vector_normalise(facing_along_axis(normal));
  const int axis = vector_dominant_axis(normal);
  if (axis == 2) {
    const vector_type0 u = axis_within_plane(0, unit);
    return {u, vector_cross_product(unit, u)};
  }
  const vector_type0 v = axis_within_plane(2, unit);
  return {axis == 0 ? vector_cross_product(v, unit) : vector_cross_product(unit, v), v};
}

}  // namespace sombrelk
