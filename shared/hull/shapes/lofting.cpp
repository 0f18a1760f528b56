#include "hull/shapes/detail/lofting.hpp"

#include <algorithm>
#include <array>
#include <limits>
#include <utility>

#include "base/numbers/arithmetic.hpp"
#include "geom/extent.hpp"

namespace sombrelk {
namespace {

/// Metres. A half breadth that is less is meant to be none, and a contour that is thinner is meant to be a line.
constexpr double least_breadth = 1e-6;

/// A contour in ship axes, running from the y axis towards the z axis.
struct ring {
  std::vector<vector_type0> points;
  extent bounds;
  bool hole = false;

  vector_type0 size() const { return vector_subtract(bounds.high, bounds.low); }
  bool is_line() const { return std::min(size().y, size().z) < least_breadth; }

  /// Where a point lies within the bounds, from 0 to 1 across and upwards.
  vector_type0 relative(const vector_type0& point) const {
    return vector_make(0, divide_or_zero(point.y - bounds.low.y, size().y),
                       divide_or_zero(point.z - bounds.low.z, size().z));
  }
};

std::vector<ring> rings_of(const polyline_spant_type& frame, double x) {
  std::vector<ring> rings;
  for (const Tpoly_vertex_list& contour : frame.polygon.contours) {
    if (contour.vertices.empty()) continue;
    ring& made = rings.emplace_back(ring{.hole = contour.hole});
    for (const Tpoly_vertex& vertex : contour.vertices) {
      made.points.push_back(vector_make(x, vertex.x < least_breadth ? 0 : vertex.x, vertex.y));
      made.bounds.include(made.points.back());
    }
    made.points.erase(std::unique(made.points.begin(), made.points.end()), made.points.end());
    if (made.points.size() > 1 && made.points.back() == made.points.front()) made.points.pop_back();
    if (contour_signed_area(contour) < 0) std::ranges::reverse(made.points);
  }
  return rings;
}

/// The points of `shape` with their places in its bounds carried over to `bounds`.
ring squeezed_into(const extent& bounds, ring shape) {
  for (vector_type0& point : shape.points) {
    const vector_type0 place = shape.relative(point);
    point = vector_make(bounds.low.x, std::lerp(bounds.low.y, bounds.high.y, place.y),
                        std::lerp(bounds.low.z, bounds.high.z, place.z));
  }
  shape.bounds = bounds;
  return shape;
}

ring shifted_to(double x, ring shape) {
  for (vector_type0& point : shape.points) point.x = x;
  return shape;
}

/// Makes both rings start at the keel, or else at their inner bottom corner.
void align_starts(ring& aft, ring& fore) {
  const bool have_keels = aft.bounds.low.y == 0 && fore.bounds.low.y == 0;
  for (ring* each : {&aft, &fore}) {
    const auto start = std::ranges::min_element(each->points, {}, [&](const vector_type0& point) {
      const vector_type0 place = each->relative(point);
      return std::pair(have_keels ? place.y : place.y + place.z, place.z);
    });
    std::ranges::rotate(each->points, start);
  }
}

/// One step round two rings at once.
struct advance {
  bool aft = true;
  bool fore = true;
};

/// The way round both rings that keeps their points nearest to each other, in the sum of the squared distances between
/// their relative places. Sections of one shape, however broad and deep, are thus joined point for point.
std::vector<advance> closest_way_round(const ring& aft, const ring& fore) {
  const auto places_round = [](const ring& shape) {
    std::vector<vector_type0> places;
    for (const vector_type0& point : shape.points) places.push_back(shape.relative(point));
    places.push_back(places.front());
    return places;
  };
  const std::vector<vector_type0> rows = places_round(aft);
  const std::vector<vector_type0> columns = places_round(fore);

  constexpr double unreachable = std::numeric_limits<double>::infinity();
  std::vector<advance> arrivals(rows.size() * columns.size());
  std::vector<double> costs(columns.size(), unreachable);  // of the row before, until they are overwritten
  for (std::size_t i = 0; i < rows.size(); ++i) {
    double by_both = i == 0 ? 0 : unreachable;
    double by_fore = unreachable;
    for (std::size_t j = 0; j < columns.size(); ++j) {
      const double by_aft = costs[j];
      const double least = std::min({by_both, by_aft, by_fore});
      if (least != by_both) arrivals[i * columns.size() + j] = {least == by_aft, least != by_aft};
      by_fore = costs[j] = least + point_distance_squared(rows[i], columns[j]);
      by_both = by_aft;
    }
  }

  std::vector<advance> way;
  for (std::size_t i = rows.size() - 1, j = columns.size() - 1; i + j > 0; i -= way.back().aft, j -= way.back().fore)
    way.push_back(arrivals[i * columns.size() + j]);
  std::ranges::reverse(way);
  return way;
}

class lofter {
 public:
  void add_bay(const std::vector<ring>& aft, const std::vector<ring>& fore, double halfway) {
    for (const ring& each : aft) {
      if (const ring* successor = partner_of(each, aft, fore)) {
        add_between(each, *successor);
      } else {
        add_prism(each, shifted_to(halfway, each));
      }
    }
    for (const ring& each : fore) {
      if (!partner_of(each, fore, aft)) add_prism(shifted_to(halfway, each), each);
    }
  }

  polyhedron take() && { return std::move(builder_).take(); }

 private:
  /// The one ring of `others` that goes with `own`: the only one of its kind, else the only one that it overlaps.
  static const ring* choice_of(const ring& own, const std::vector<ring>& siblings, const std::vector<ring>& others) {
    const auto is_alone = [&](const auto& rings) { return std::ranges::count(rings, own.hole, &ring::hole) == 1; };
    const bool no_doubt = is_alone(siblings) && is_alone(others);
    const auto suits = [&](const ring& other) {
      const extent &a = own.bounds, &b = other.bounds;
      const bool overlap = a.low.y <= b.high.y && b.low.y <= a.high.y && a.low.z <= b.high.z && b.low.z <= a.high.z;
      return other.hole == own.hole && (no_doubt || overlap);
    };
    return std::ranges::count_if(others, suits) == 1 ? &*std::ranges::find_if(others, suits) : nullptr;
  }

  static const ring* partner_of(const ring& own, const std::vector<ring>& siblings, const std::vector<ring>& others) {
    const ring* chosen = choice_of(own, siblings, others);
    return chosen && choice_of(*chosen, others, siblings) == &own ? chosen : nullptr;
  }

  void add_between(ring aft, ring fore) {
    if (aft.is_line() && fore.is_line()) return;
    if (aft.is_line()) return add_prism(squeezed_into(aft.bounds, fore), fore);
    if (fore.is_line()) return add_prism(aft, squeezed_into(fore.bounds, aft));
    align_starts(aft, fore);
    add_shell(aft, fore, closest_way_round(aft, fore));
  }

  /// Joins two rings point for point.
  void add_prism(const ring& aft, const ring& fore) { add_shell(aft, fore, std::vector<advance>(aft.points.size())); }

  /// The ends are closed. Where the next bay goes on from the same ring, the builder drops both lids.
  void add_shell(const ring& aft, const ring& fore, const std::vector<advance>& way) {
    const auto corner = [](const ring& shape, std::size_t i) { return shape.points[i % shape.points.size()]; };
    std::size_t i = 0, j = 0;
    for (const advance& step : way) {
      std::array panel{corner(aft, i), corner(aft, i + step.aft), corner(fore, j + step.fore), corner(fore, j)};
      if (aft.hole) std::ranges::reverse(panel);
      add_panel(panel);
      i += step.aft;
      j += step.fore;
    }
    std::vector<vector_type0> aft_lid = aft.points;
    std::vector<vector_type0> fore_lid = fore.points;
    std::ranges::reverse(aft.hole ? fore_lid : aft_lid);
    builder_.add_polygon(aft_lid);
    builder_.add_polygon(fore_lid);
  }

  /// Four triangles about its middle enclose just what a twisted panel does. Either diagonal would err to one side.
  void add_panel(const std::array<vector_type0, 4>& corners) {
    if (is_flat(corners)) return builder_.add_polygon(corners);
    const vector_type0 middle =
        point_between(point_between(corners[0], corners[2], 0.5), point_between(corners[1], corners[3], 0.5), 0.5);
    for (std::size_t i = 0; i < 4; ++i) builder_.add_polygon(facet{corners[i], corners[(i + 1) % 4], middle});
  }

  polyhedron_builder builder_;
};

}  // namespace

std::vector<double> stations_of(std::span<const polyline_spant_type> frames) {
  std::vector<double> stations;
  for (const polyline_spant_type& frame : frames) {
    const bool is_step = !stations.empty() && frame.position - stations.back() < frame_step_distance;
    stations.push_back(is_step ? stations.back() : frame.position);
  }
  return stations;
}

polyhedron lofted(std::span<const polyline_spant_type> frames) {
  const std::vector<double> stations = stations_of(frames);
  lofter hull;
  for (std::size_t i = 1; i < frames.size(); ++i) {
    const double aft = stations[i - 1];
    const double fore = stations[i];
    if (fore > aft) hull.add_bay(rings_of(frames[i - 1], aft), rings_of(frames[i], fore), (aft + fore) / 2);
  }
  return std::move(hull).take();
}

}  // namespace sombrelk
