/*
 * Computes where planes meet, as the corners of a plane's contour and the area they enclose. A
 * contour vertex stores no position, only the IDs of two other planes, so its place is solved anew
 * from three plane equations. Corners without a single meeting point drop out of the area.
 */
#include "layout/exchange/detail/plane_geometry.hpp"

#include <cmath>
#include <vector>

namespace sombrelk {
namespace {

/// Three planes whose normals span less than this volume (the determinant of the unit normals) meet nowhere in one
/// point that is worth the name.
constexpr double parallel_determinant = 1e-12;

double determinant(const vector_type0& a, const vector_type0& b, const vector_type0& c) {
  return a.x * (b.y * c.z - b.z * c.y) - a.y * (b.x * c.z - b.z * c.x) + a.z * (b.x * c.y - b.y * c.x);
}

}  // namespace

std::optional<vector_type0> point_of_three_planes(const vector_type0& a, const vector_type0& b, const vector_type0& c) {
  const double det = determinant(a, b, c);
  // Written as a negated comparison so that a NaN determinant, for which every comparison is
  // false, gives no point either.
  if (!(std::abs(det) > parallel_determinant)) return std::nullopt;
  // n·p = -d for each plane, by Cramer's rule.
  const vector_type0 rhs{-a.w, -b.w, -c.w, 0};
  const vector_type0 col_x{a.x, b.x, c.x, 0}, col_y{a.y, b.y, c.y, 0}, col_z{a.z, b.z, c.z, 0};
  // Each unknown is the determinant with its own column replaced by the right-hand side, divided
  // by det.
  const auto solve = [&](const vector_type0& u, const vector_type0& v, const vector_type0& w) {
    // The determinant of the columns u, v, w.
    return determinant({u.x, v.x, w.x, 0}, {u.y, v.y, w.y, 0}, {u.z, v.z, w.z, 0});
  };
  return vector_type0{solve(rhs, col_y, col_z) / det, solve(col_x, rhs, col_z) / det, solve(col_x, col_y, rhs) / det,
                      1};
}

std::optional<vector_type0> contour_vertex_position(FV_physical_plane_class& plane,
                                                    const FV_boundary_contour_vertex_class& vertex) {
  FV_physical_plane_class* first = FV_physical_plane_with_ID(vertex.plane_ID_1);
  FV_physical_plane_class* second = FV_physical_plane_with_ID(vertex.plane_ID_2);
  if (!first || !second) return std::nullopt;
  return point_of_three_planes(RV_plane_equation(plane.plane_definition), RV_plane_equation(first->plane_definition),
                               RV_plane_equation(second->plane_definition));
}

double mirrored_contour_area(FV_physical_plane_class& plane, const vector_type0& normal) {
  std::vector<vector_type0> points;
  for (const auto& vertex : plane.boundary_contour_vertices) {
    if (const auto p = contour_vertex_position(plane, *vertex)) points.push_back(exchange_frame(*p));
  }
  if (points.size() < 3) return 0;
  double sum = 0;
  // A fan of triangles from the first corner. Corners (0,0,0), (1,0,0), (0,1,0) with normal
  // (0,0,1) give a sum of 1 and an area of 0.5; the opposite order round the normal gives -0.5.
  const vector_type0& p0 = points.front();
  for (std::size_t i = 1; i + 1 < points.size(); ++i) {
    const vector_type0 u = vector_subtract(points[i], p0), v = vector_subtract(points[i + 1], p0);
    sum += (u.y * v.z - u.z * v.y) * normal.x + (u.z * v.x - u.x * v.z) * normal.y + (u.x * v.y - u.y * v.x) * normal.z;
  }
  return sum / 2;
}

}  // namespace sombrelk
