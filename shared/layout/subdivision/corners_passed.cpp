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

/// Whether a plane going from `from` to `to` (unit planes) passed the corner or lies within `corner_passing_margin`
/// of it.
bool passes(const corner& c, const vector_type0& from, const vector_type0& to) {
  const double was = plane_value(from, c.point);
  const double is = plane_value(to, c.point);
  return std::abs(was) < corner_passing_margin || std::abs(is) < corner_passing_margin || (was < 0) != (is < 0);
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
      if (passes(c, from, to)) return true;
    }
  }
  return false;
}

bool FV_move_passes_corner_of_own_contour(FV_physical_plane_class& plane, const vector_type0& before,
                                          const vector_type0& after) {
  // The planes that each named plane meets at a vertex of the contour, each once.
  std::vector<std::pair<std::int32_t, std::vector<std::int32_t>>> partners;
  const auto add = [&partners](std::int32_t carrier, std::int32_t partner) {
    auto at = std::find_if(partners.begin(), partners.end(), [carrier](const auto& p) { return p.first == carrier; });
    if (at == partners.end()) at = partners.insert(partners.end(), {carrier, {}});
    if (std::find(at->second.begin(), at->second.end(), partner) == at->second.end()) at->second.push_back(partner);
  };
  for (const auto& vertex : plane.boundary_contour_vertices) {
    const std::int32_t a = vertex->plane_ID_1;
    const std::int32_t b = vertex->plane_ID_2;
    if (a == 0 || b == 0 || a == b) continue;
    add(a, b);
    add(b, a);
  }
  const auto unit_plane = [](std::int32_t ID) -> std::optional<vector_type0> {
    FV_physical_plane_class* named = FV_find_physical_plane_by_ID(FV_physical_plane_list, ID, false);
    if (!named) return std::nullopt;
    return unit_of(FV_absolute_plane_equation(*named));
  };
  const vector_type0 from = unit_of(before);
  const vector_type0 to = unit_of(after);
  for (const auto& [carrier, others] : partners) {
    const std::optional<vector_type0> line = unit_plane(carrier);
    if (!line) return true;
    for (std::size_t i = 0; i < others.size(); ++i) {
      for (std::size_t j = i + 1; j < others.size(); ++j) {
        const std::optional<vector_type0> a = unit_plane(others[i]);
        const std::optional<vector_type0> b = unit_plane(others[j]);
        if (!a || !b) return true;
        const corner c = corner_of(*line, *a, *b);
        if (c.kind == corner_kind::one_line) return true;
        if (c.kind == corner_kind::point && within_box(c.point) && passes(c, from, to)) return true;
      }
    }
  }
  return false;
}

}  // namespace sombrelk
