#include "layout/subdivision/detail/corners_passed.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "geom/plane.hpp"
#include "layout/compartments/detail/extents.hpp"

namespace sombrelk {

namespace {

/// The sine of the angle below which the lines of two planes on a third run parallel.
constexpr double parallel_sine = 1e-9;
/// m: how far beyond the extent box a corner may lie and still bound a contour, which never leaves the box.
constexpr double beyond_box = 1e-3;

vector_type0 unit_of(const vector_type0& e) {
  const double length = std::sqrt(e.x * e.x + e.y * e.y + e.z * e.z);
  return {e.x / length, e.y / length, e.z / length, e.w / length};
}

vector_type0 times(const vector_type0& v, double f) { return {v.x * f, v.y * f, v.z * f, 0}; }

vector_type0 sum(const vector_type0& a, const vector_type0& b) { return {a.x + b.x, a.y + b.y, a.z + b.z, 0}; }

bool within_box(const vector_type0& point) {
  const vector_type0& lo = ship_extents.minimum;
  const vector_type0& hi = ship_extents.maximum;
  return point.x >= lo.x - beyond_box && point.x <= hi.x + beyond_box && point.y >= lo.y - beyond_box &&
         point.y <= hi.y + beyond_box && point.z >= lo.z - beyond_box && point.z <= hi.z + beyond_box;
}

/// A point on the line where two unit planes meet; none when they are parallel.
std::optional<vector_type0> point_on_both(const vector_type0& a, const vector_type0& b) {
  const vector_type0 d = vector_cross_product(a, b);
  const double dd = vector_dot_product(d, d);
  if (dd < parallel_sine * parallel_sine) return std::nullopt;
  const vector_type0 p = sum(times(vector_cross_product(b, d), -a.w), times(vector_cross_product(d, a), -b.w));
  return times(p, 1 / dd);
}

enum class corner_kind : std::uint8_t { none, point, one_line };

struct corner {
  corner_kind kind = corner_kind::none;
  vector_type0 point = vector_zero();
};

/// Where three unit planes meet: a point, a line that all three share, or nothing that bounds a contour (two of them
/// parallel, or three lines parallel on the first).
corner corner_of(const vector_type0& p, const vector_type0& a, const vector_type0& b) {
  const vector_type0 ab = vector_cross_product(a, b);
  const double det = vector_dot_product(p, ab);
  if (std::abs(det) < parallel_sine) {
    const std::optional<vector_type0> on_pa = point_on_both(p, a);
    if (on_pa && std::abs(plane_value(b, *on_pa)) < corner_passing_margin && point_on_both(p, b)) {
      return {corner_kind::one_line};
    }
    return {};
  }
  const vector_type0 q =
      sum(sum(times(ab, -p.w), times(vector_cross_product(b, p), -a.w)), times(vector_cross_product(p, a), -b.w));
  return {corner_kind::point, times(q, 1 / det)};
}

}  // namespace

bool FV_move_passes_corner_of_contour(FV_physical_plane_class& plane, std::int32_t moved_ID, const vector_type0& before,
                                      const vector_type0& after) {
  std::vector<std::int32_t> IDs;
  for (const auto& vertex : plane.boundary_contour_vertices) {
    for (const std::int32_t ID : {vertex->plane_ID_1, vertex->plane_ID_2}) {
      if (ID == 0 || ID == moved_ID || ID == plane.ID || std::find(IDs.begin(), IDs.end(), ID) != IDs.end()) continue;
      IDs.push_back(ID);
    }
  }
  std::vector<vector_type0> named;
  named.reserve(IDs.size());
  for (const std::int32_t ID : IDs) {
    FV_physical_plane_class* other = FV_find_physical_plane_by_ID(FV_physical_plane_list, ID, false);
    if (!other) return true;
    named.push_back(unit_of(FV_absolute_plane_equation(*other)));
  }
  const vector_type0 own = unit_of(FV_absolute_plane_equation(plane));
  const vector_type0 from = unit_of(before);
  const vector_type0 to = unit_of(after);
  for (std::size_t i = 0; i < named.size(); ++i) {
    for (std::size_t j = i + 1; j < named.size(); ++j) {
      const corner c = corner_of(own, named[i], named[j]);
      if (c.kind == corner_kind::one_line) return true;
      if (c.kind == corner_kind::none || !within_box(c.point)) continue;
      const double was = plane_value(from, c.point);
      const double is = plane_value(to, c.point);
      if (std::abs(was) < corner_passing_margin || std::abs(is) < corner_passing_margin || (was < 0) != (is < 0)) {
        return true;
      }
    }
  }
  return false;
}

}  // namespace sombrelk
