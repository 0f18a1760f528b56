/*
 * Decides whether points lie inside, outside or on flat rings in space, and finds where lines and
 * sides cross them. A point test looks for a nearby side first, and only then counts crossings
 * along one in-plane axis, while the other axis gives the corners their heights. Cutting a line by
 * a set of rings builds on the same count: the line is split where coverage may change, and the
 * middle of each stretch is tested. Crossings between two rings are found side against side in
 * space, without axes.
 */
#include "geom/ring.hpp"

#include <algorithm>
#include <optional>

#include "geom/line.hpp"
#include "geom/plane.hpp"

namespace sombrelk {
namespace {

// A tolerance no greater than this, so also 0 or a negative one, makes `point_in_polygon` use
// `ring_tolerance`.
constexpr double tolerance_not_given = 1e-20;

using ring_view = std::span<const vector_type0>;

// The modulo closes the ring: of four corners, 3 is followed by 0. The ring must not be empty.
const vector_type0& corner_after(ring_view ring, std::size_t i) { return ring[(i + 1) % ring.size()]; }

// The lowest index wins where two sides meet: a point on corner 2 gives side 1, but one on corner
// 0 gives side 0.
std::optional<std::size_t> side_near(const vector_type0& point, ring_view ring, double tolerance) {
  for (std::size_t i = 0; i < ring.size(); ++i) {
    if (point_segment_distance(point, ring[i], corner_after(ring, i)).distance <= tolerance) return i;
  }
  return std::nullopt;
}

/// Calls `visit(u)` where the ring crosses the line through `origin` along `axes.u`. A corner on the line counts as
/// below it, so a ring that passes through there is counted once and one that turns back twice or not at all.
template <class Visitor>
void for_each_crossing(ring_view ring, const vector_type0& origin, const plane_axes& axes, Visitor visit) {
  for (std::size_t i = 0; i < ring.size(); ++i) {
    const vector_type0 a = vector_subtract(ring[i], origin);
    const vector_type0 b = vector_subtract(corner_after(ring, i), origin);
    const double height_a = vector_dot_product(a, axes.v);
    const double height_b = vector_dot_product(b, axes.v);
    // Past this test the heights differ, so the division below cannot be by zero. Heights 3 and -1
    // put the crossing at 3 / 4 of the way from `a` to `b`.
    if ((height_a > 0) == (height_b > 0)) continue;
    visit(vector_dot_product(point_between(a, b, height_a / (height_a - height_b)), axes.u));
  }
}

ring_position locate(const vector_type0& point, ring_view ring, const plane_axes& axes, double tolerance) {
  // This must come before the count, since rounding could put a point on a side either way.
  if (const auto side = side_near(point, ring, tolerance)) return {ring_location::on_boundary, *side};
  bool inside = false;
  // Crossings at -2 and 3 leave one ahead of the point, which is inside; crossings at 1 and 3
  // leave two, and it is outside.
  for_each_crossing(ring, point, axes, [&](double u) { inside = inside != (u > 0); });
  return {inside ? ring_location::inside : ring_location::outside};
}

// Rings combine by parity, so a point within a ring and also within a hole in it is not covered.
// The boundary of any ring counts as covered at once, whatever the others say.
bool covers(const doorsnedes_type& rings, const vector_type0& point, const plane_axes& axes) {
  bool inside = false;
  for (const een_doorsnede_type& ring : rings) {
    const ring_location where = locate(point, ring, axes, ring_tolerance).where;
    if (where == ring_location::on_boundary) return true;
    inside = inside != (where == ring_location::inside);
  }
  return inside;
}

/// The places on the line through `origin` along `axes.u`, in increasing order, where it may enter or leave the rings.
std::vector<double> boundary_stations(const doorsnedes_type& rings, const vector_type0& origin,
                                      const plane_axes& axes) {
  std::vector<double> stations;
  for (const een_doorsnede_type& ring : rings) {
    for_each_crossing(ring, origin, axes, [&](double u) { stations.push_back(u); });
    // A side that runs along the line has no crossing, so its corners must mark its ends. Surplus
    // stations do no harm, for the stretches between them are tested separately.
    for (const vector_type0& corner : ring) {
      const vector_type0 offset = vector_subtract(corner, origin);
      if (std::abs(vector_dot_product(offset, axes.v)) > ring_tolerance) continue;
      stations.push_back(vector_dot_product(offset, axes.u));
    }
  }
  // NaN has no place in an order, and sorting requires one.
  std::erase_if(stations, [](double u) { return std::isnan(u); });
  std::ranges::sort(stations);
  return stations;
}

/// Where the side from `a` to `b` meets the ring, in order from `a`.
std::vector<point_on_line> side_crossings(const vector_type0& a, const vector_type0& b, ring_view ring) {
  std::vector<point_on_line> crossings;
  for (std::size_t i = 0; i < ring.size(); ++i) {
    const vector_type0 &c = ring[i], &d = corner_after(ring, i);
    // Unbounded and then tested with a tolerance, for rounding may put a touching end just short of the other side.
    const auto closest = lines_closest_points(a, vector_subtract(b, a), c, vector_subtract(d, c),
                                              line_extent::unbounded, ring_tolerance * ring_tolerance);
    if (!closest) continue;
    const vector_type0& point = closest->on_first;
    const segment_distance on_side = point_segment_distance(point, a, b);
    // The second distance also rejects lines that pass each other in space without meeting.
    if (on_side.distance <= ring_tolerance && point_segment_distance(point, c, d).distance <= ring_tolerance) {
      crossings.push_back({point, on_side.t});
    }
  }
  // Only neighbours are compared for duplicates, so sorting comes first. A crossing at a corner of
  // the ring may be found on both sides that meet there.
  std::ranges::sort(crossings, {}, &point_on_line::t);
  const auto coincide = [](const auto& p, const auto& q) { return point_distance(p, q) <= ring_tolerance; };
  crossings.erase(std::ranges::unique(crossings, coincide, &point_on_line::point).begin(), crossings.end());
  return crossings;
}

}  // namespace

ring_position point_in_plane_polygon(const vector_type0& point, std::span<const vector_type0> ring) {
  return locate(point, ring, in_plane_unit_vectors(plane_through_points(ring, plane_facing::along_axis)),
                ring_tolerance);
}

ring_location point_in_polygon(const vector_type0& point, std::span<const vector_type0> ring, const vector_type0& plane,
                               point_projection projection, double tolerance) {
  // Without projection, a point 1 m above a side is not on the boundary, though the crossing count
  // ignores its height.
  const vector_type0 tested =
      projection == point_projection::onto_plane ? projectie_van_punt_op_vlak(point, plane).point : point;
  return locate(tested, ring, in_plane_unit_vectors(plane),
                tolerance > tolerance_not_given ? tolerance : ring_tolerance)
      .where;
}

doorsnedes_type polygon_line_sections(const vector_type0& a, const vector_type0& b, const doorsnedes_type& rings) {
  const auto area = [](const een_doorsnede_type& ring) { return vector_length(ring_area_vector(ring)); };
  // The largest ring gives the most reliable normal for all of them; without any area there is no
  // plane to work in.
  const auto largest = std::ranges::max_element(rings, {}, area);
  if (largest == rings.end() || !(area(*largest) > 0)) return {};
  const vector_type0 along = vector_normalise(vector_subtract(b, a));
  const plane_axes axes{along, vector_normalise(vector_cross_product(ring_area_vector(*largest), along))};

  // Distances count from a point near the rings: from an end at 1e10 m they would be good to a micrometre only.
  const vector_type0 origin =
      vector_add(a, vector_scale(along, vector_dot_product(vector_subtract(largest->front(), a), along)));
  const auto station_of = [&](const vector_type0& point) {
    return vector_dot_product(vector_subtract(point, origin), along);
  };
  const auto point_at = [&](double station) { return vector_add(origin, vector_scale(along, station)); };

  doorsnedes_type pieces;
  bool in_piece = false;
  const std::vector<double> stations = boundary_stations(rings, origin, axes);
  for (std::size_t i = 1; i < stations.size(); ++i) {
    const double from = std::max(stations[i - 1], station_of(a));
    const double to = std::min(stations[i], station_of(b));
    // Skipping leaves `in_piece` as it was, so stations that all but coincide do not break a piece
    // in two.
    if (to - from <= ring_tolerance) continue;
    // With stations 0, 2 and 5, `a` at 1 and `b` at 4, the points tested are 1.5 and 3. If both
    // are covered, the single piece runs from 1 to 4.
    const bool covered = covers(rings, point_at((from + to) / 2), axes);
    if (covered && !in_piece) pieces.push_back({point_at(from), point_at(to)});
    if (covered) pieces.back().back() = point_at(to);
    in_piece = covered;
  }
  return pieces;
}

// Duplicates are removed within one side only, so a corner that lies on the ring can be listed for
// both sides that share it.
std::vector<side_crossing> polygon_crossings(std::span<const vector_type0> ring,
                                             std::span<const vector_type0> corners) {
  std::vector<side_crossing> crossings;
  for (std::size_t side = 0; side < corners.size(); ++side) {
    for (const point_on_line& crossing : side_crossings(corners[side], corner_after(corners, side), ring)) {
      crossings.push_back({crossing.point, side});
    }
  }
  return crossings;
}

}  // namespace sombrelk
