#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "geom/matrix.hpp"
#include "geom/polygon.hpp"
#include "hull/models/current_ship.hpp"
#include "hull/models/integration.hpp"
#include "hull/models/parts.hpp"
#include "hull/solvers/level_search.hpp"
#include "layout/compartments/detail/extents.hpp"
#include "layout/compartments/detail/soundings.hpp"
#include "layout/compartments/detail/stability_views.hpp"
#include "layout/compartments/detail/tank_tables.hpp"
#include "layout/tank_tables/detail/tank_contents.hpp"
#include "layout/tank_tables/detail/tank_table_computation.hpp"

namespace sombrelk {
namespace {

/// The quantities of the tank tables that the search finds in the geometry itself.
enum class searched_quantity : std::uint8_t {
  level = 0,
  ullage = 1,
  sounding = 2,
  volume = 3,
  weight = 4,
  point_pressure = 12,
  percentage = 13,
  point_head = 14,
};

bool is_searched(std::uint8_t kind) {
  switch (static_cast<searched_quantity>(kind)) {
    case searched_quantity::level:
    case searched_quantity::ullage:
    case searched_quantity::sounding:
    case searched_quantity::volume:
    case searched_quantity::weight:
    case searched_quantity::point_pressure:
    case searched_quantity::percentage:
    case searched_quantity::point_head:
      return true;
  }
  return false;
}

/// Trim (m) and heel (degrees) below these are upright, and the cached range of the free surface holds.
constexpr double upright = 0.0001;
/// A cached range at most this large is searched again.
constexpr double no_range = 0.0001;
/// m: the finest step of the range search, and the step of its second pass.
constexpr double finest_step = 0.01;
constexpr int range_steps = 100;
/// Of the levels next to the best sample: the search for a moment's maximum between samples ends when it has it
/// within this width, where a smooth moment is within some 1e-8 of its maximum, and levels of the tank's corners
/// closer together than this are taken as one.
constexpr double refined_width = 1e-4;
/// m³: contents below this have the free surface of an empty tank; below the second their centre is the box's.
constexpr double empty_contents = 0.0001;
constexpr double no_contents = 0.00001;
constexpr double unbounded = 1000000;
/// m: how far the sounding line of a reference point runs beyond the compartment.
constexpr double sounding_line_margin = 100;

struct box {
  vector_type0 minimum = vector_make(unbounded, unbounded, unbounded);
  vector_type0 maximum = vector_make(-unbounded, -unbounded, -unbounded);
  bool found() const { return minimum.x <= maximum.x; }
};

box box_of(const compartment_view& view) {
  box b;
  for (const subcompartment_view& part : view.subcompartments) {
    if (!part.integration_model) continue;
    integ_visit_parts_default(part.integration_model, [&](const vector_type0& p) {
      for (int axis = 0; axis < 3; ++axis) {
        b.minimum[axis] = std::min(b.minimum[axis], p[axis]);
        b.maximum[axis] = std::max(b.maximum[axis], p[axis]);
      }
    });
  }
  return b;
}

/// Whether the segments ab and cd have a point in common.
bool segments_meet(const Tpoly_vertex& a, const Tpoly_vertex& b, const Tpoly_vertex& c, const Tpoly_vertex& d) {
  const auto side = [](const Tpoly_vertex& p, const Tpoly_vertex& q, const Tpoly_vertex& r) {
    const double area = triangle_signed_area(p, q, r);
    return area > 0 ? 1 : area < 0 ? -1 : 0;
  };
  const int c_side = side(a, b, c);
  const int d_side = side(a, b, d);
  const int a_side = side(c, d, a);
  const int b_side = side(c, d, b);
  if (c_side * d_side > 0 || a_side * b_side > 0) return false;
  if (c_side != 0 || d_side != 0 || a_side != 0 || b_side != 0) return true;
  // On one line: they meet when their extents along it overlap.
  const auto overlap = [](double p, double q, double r, double s) {
    return std::max(std::min(p, q), std::min(r, s)) <= std::min(std::max(p, q), std::max(r, s));
  };
  return overlap(a.x, b.x, c.x, d.x) && overlap(a.y, b.y, c.y, d.y);
}

double tan_degrees(double heel) { return std::tan(heel * std::numbers::pi / 180); }

/// The level of the surface of this trim and heel through the point.
double level_through(double x, double y, double z, double trim, double heel) {
  return CP_height_above_waterline(trim, tan_degrees(heel), x, y, z);
}

struct level_range {
  double lowest = 0;
  double highest = 0;
};

/// The levels of the surface through the box's corners, at x in the middle of the contents' extent.
level_range levels_over(const box& b, double x, double trim, double heel) {
  level_range range{unbounded, -unbounded};
  for (const double y : {b.minimum.y, b.maximum.y})
    for (const double z : {b.minimum.z, b.maximum.z}) {
      const double level = level_through(x, y, z, trim, heel);
      range.lowest = std::min(range.lowest, level);
      range.highest = std::max(range.highest, level);
    }
  return range;
}

class filling_search {
 public:
  filling_search(CP_compartment_class& compartment, const filling_request& request, float aft, float forward)
      : compartment_(compartment),
        request_(request),
        view_(CP_compartment_view(compartment)),
        contents_(contents_function(view_, request.density)),
        section_(contents_section(view_)),
        box_(box_of(view_)),
        middle_x_((static_cast<double>(aft) + forward) / 2),
        range_(levels_over(box_, middle_x_, request.trim, request.heel)) {}

  filling_result run() {
    filling_result result;
    if (request_.find_range) find_range();
    const double level = level_for_quantity(result.status);
    result.line = filling_at(level);
    if (given_volume_) result.line.c(2) = static_cast<float>(*given_volume_);
    if (request_.find_range) {
      result.line.c(6) = compartment_.free_surface_range()[1];
      result.line.c(7) = compartment_.free_surface_range()[2];
    }
    return result;
  }

 private:
  /// The contents at `level`, and the two moments of their free surface: across the ship and along it.
  struct filling {
    small_heel_properties properties;
    std::array<double, 2> free_surface;
  };

  filling contents_at(double level) const {
    const small_heel_properties at =
        integ_small_heel_properties({level, request_.trim, request_.heel}, contents_, section_);
    if (at.volume < empty_contents) return {at, {0, 0}};
    return {at, {at.transverse_inertia, at.longitudinal_inertia}};
  }

  CP_tanktabel_element filling_at(double level) const {
    const auto [at, free_surface] = contents_at(level);
    CP_tanktabel_element line;
    line.c(1) = static_cast<float>(level);
    line.c(2) = static_cast<float>(at.volume);
    line.c(3) = static_cast<float>(at.longitudinal);
    line.c(4) = static_cast<float>(at.transverse);
    line.c(5) = static_cast<float>(at.vertical);
    line.c(6) = static_cast<float>(free_surface[0]);
    line.c(7) = static_cast<float>(free_surface[1]);
    if (at.volume < no_contents && box_.found()) {
      line.c(3) = static_cast<float>(middle_x_);
      line.c(4) = static_cast<float>((box_.minimum.y + box_.maximum.y) / 2);
      line.c(5) = static_cast<float>(box_.minimum.z);
    }
    line.flag = false;
    return line;
  }

  /// The largest value of one moment of the free surface met so far, and the level that gave it.
  struct largest_moment {
    int moment;
    double value = 0;
    double level = 0;

    void offer(double at, const filling& contents) {
      if (contents.free_surface[moment] > value) value = contents.free_surface[moment], level = at;
    }
  };

  /// The levels at which the surface passes a corner of the tank, from `low` to `high` and with both: between two of
  /// them the tank's section keeps its shape and its moments change smoothly.
  std::vector<double> smooth_pieces(double low, double high) const {
    std::vector<double> ends{low, high};
    for (const subcompartment_view& part : view_.subcompartments) {
      if (!part.integration_model) continue;
      integ_visit_parts_default(part.integration_model, [&](const vector_type0& p) {
        const double level = level_through(p.x, p.y, p.z, request_.trim, request_.heel);
        if (level > low && level < high) ends.push_back(level);
      });
    }
    std::sort(ends.begin(), ends.end());
    const double closest = refined_width * (high - low);
    ends.erase(std::unique(ends.begin(), ends.end(), [&](double a, double b) { return b - a < closest; }), ends.end());
    if (ends.back() < high) ends.back() = high;
    return ends;
  }

  /// Searches the maximum of one moment on the levels within a step of its best sample: on each piece where it is
  /// smooth by golden sections, and at each piece's top, where the section just below it is the piece's own. Every
  /// level tried is offered, so the result only rises.
  void refine(largest_moment& largest, double step) const {
    if (!(largest.value > 0)) return;
    const double low = std::max(range_.lowest, largest.level - step);
    const double high = std::min(range_.highest, largest.level + step);
    if (!(high > low)) return;
    const double width = refined_width * (high - low);
    const auto offer = [&](double level) {
      const filling contents = contents_at(level);
      largest.offer(level, contents);
      return contents.free_surface[largest.moment];
    };
    const std::vector<double> ends = smooth_pieces(low, high);
    constexpr double golden = 0.6180339887498949;
    for (std::size_t i = 1; i < ends.size(); ++i) {
      double a = ends[i - 1];
      double b = ends[i];
      offer(b);
      if (b - a <= width) continue;
      double c = b - golden * (b - a);
      double d = a + golden * (b - a);
      double at_c = offer(c);
      double at_d = offer(d);
      while (d - c > width) {
        if (at_c >= at_d) {
          b = d, d = c, at_d = at_c;
          c = b - golden * (b - a);
          at_c = offer(c);
        } else {
          a = c, c = d, at_c = at_d;
          d = a + golden * (b - a);
          at_d = offer(d);
        }
      }
    }
  }

  /// The largest of each moment of the free surface over the levels of the box, kept by the compartment while it
  /// floats upright. Samples over the levels find where each is largest, and a search between the samples next to the
  /// best then finds the maximum itself: a worst case that the samples alone would take too small.
  void find_range() {
    const bool upright_surface = std::abs(request_.trim) < upright && std::abs(request_.heel) < upright;
    const auto& cached = compartment_.free_surface_range();
    if (upright_surface && std::max(cached[1], cached[2]) > no_range) return;
    largest_moment across{0};
    largest_moment along{1};
    const auto take = [&](double level) {
      const filling contents = contents_at(level);
      across.offer(level, contents);
      along.offer(level, contents);
    };
    const double step = std::max((range_.highest - range_.lowest) / range_steps, finest_step);
    for (double level = range_.lowest; level < range_.highest; level += step) take(level);
    for (double level = range_.highest - step; level < range_.highest; level += finest_step) take(level);
    refine(across, step);
    refine(along, step);
    compartment_.extras().free_surface_range = {static_cast<float>(across.value), static_cast<float>(along.value)};
  }

  double factor() const { return CP_unit_factor(request_.unit); }

  double level_for_quantity(std::int32_t& status) {
    const double q = request_.quantity / factor();
    switch (static_cast<searched_quantity>(request_.quantity_kind)) {
      case searched_quantity::level:
        return q;
      case searched_quantity::ullage:
      case searched_quantity::sounding: {
        if (!request_.pipe) return range_.lowest;
        const sounding_kind kind = request_.quantity_kind == static_cast<std::uint8_t>(searched_quantity::ullage)
                                       ? sounding_kind::ullage
                                       : sounding_kind::sounding;
        std::int32_t flags = 0;
        return CP_level_from_sounding(q, request_.trim, request_.heel, kind, *request_.pipe, true, flags).value;
      }
      case searched_quantity::volume:
        return level_of_volume(q);
      case searched_quantity::weight:
        return level_of_volume((request_.density != 0 ? q / request_.density : 0) + request_.ratio);
      case searched_quantity::percentage:
        return level_of_volume(q * CP_net_tank_volume(compartment_));
      case searched_quantity::point_pressure:
        return level_of_point_head(request_.density != 0 ? q / request_.density : 0, status);
      case searched_quantity::point_head:
        return level_of_point_head(q, status);
    }
    return q;
  }

  /// The level that holds the volume, at most the highest level of the compartment. The volume itself is the result.
  double level_of_volume(double volume) {
    given_volume_ = volume;
    if (volume <= 0 || !box_.found()) return range_.lowest;
    const level_function below = [this](const water_surface& s) { return contents_(s).volume; };
    const water_surface start{(range_.lowest + range_.highest) / 2, request_.trim, request_.heel};
    const floating_position found = integ_floating_position(volume, start, below);
    return std::min(found.failed ? range_.highest : found.level, range_.highest);
  }

  /// Whether the sounding line through `p`, square to the surface of the heel, meets the compartment. The line lies
  /// in the section at p's x, where it meets a part when it crosses an edge of the part's section: its ends lie
  /// beyond the whole compartment.
  bool sounding_line_meets(const vector_type0& p) const {
    if (!box_.found()) return false;
    const double heel = request_.heel * std::numbers::pi / 180;
    const vector_type0 direction = vector_make(0, -std::sin(heel), std::cos(heel));
    double reach = sounding_line_margin;
    for (const double y : {box_.minimum.y, box_.maximum.y})
      for (const double z : {box_.minimum.z, box_.maximum.z})
        reach = std::max(reach, sounding_line_margin + std::hypot(y - p.y, z - p.z));
    const vector_type0 plane{1, 0, 0, -p.x};
    const plane_frame frame = transformation_matrix(plane);
    const auto in_plane = [&](double t) {
      const vector_type0 at = matrix_times_vector(frame.to_plane, vector_add(p, vector_scale(direction, t)));
      return Tpoly_vertex{at.x, at.y};
    };
    const Tpoly_vertex a = in_plane(-reach);
    const Tpoly_vertex b = in_plane(reach);
    for (const subcompartment_view& part : view_.subcompartments) {
      if (!part.integration_model || part.sign < 0) continue;
      for (const Tpoly_vertex_list& contour : integ_plane_section(part.integration_model, plane).contours) {
        const std::size_t n = contour.vertices.size();
        for (std::size_t i = 0; i < n; ++i)
          if (segments_meet(a, b, contour.vertices[i], contour.vertices[(i + 1) % n])) return true;
      }
    }
    return false;
  }

  /// The level at which the liquid stands `head` metres above the reference point. A point whose sounding line misses
  /// the compartment gives the level through it, and the flag.
  double level_of_point_head(double head, std::int32_t& status) const {
    vector_type0 p = vector_zero();
    if (!request_.point || !RV_point_of_3_planes(request_.point->coordinates, p)) {
      status |= sounding_line_missed;
      return range_.lowest;
    }
    if (!sounding_line_meets(p)) {
      status |= sounding_line_missed;
      head = 0;
    }
    // The head grows with the level as the surface's height above the point does.
    const double at_zero = -level_through(p.x, p.y, p.z, request_.trim, request_.heel);
    return head - at_zero;
  }

  CP_compartment_class& compartment_;
  const filling_request& request_;
  compartment_view view_;
  volume_function contents_;
  section_function section_;
  box box_;
  double middle_x_;
  level_range range_;
  std::optional<double> given_volume_;
};

}  // namespace

filling_result CP_filling_for_quantity(CP_compartment_class& compartment, const filling_request& request,
                                       float aft_limit, float forward_limit) {
  if (!request.use_geometry || !is_searched(request.quantity_kind)) {
    tank_table_query query;
    query.density = request.density;
    query.pipe = request.pipe;
    query.point = request.point;
    query.quantity = request.quantity_kind;
    query.unit_code = request.unit;
    query.target = request.quantity;
    if (request.quantity_kind == static_cast<std::uint8_t>(searched_quantity::weight))
      query.target = static_cast<float>(request.ratio * request.density + request.quantity);
    query.extrema = request.find_range;
    filling_result result;
    result.line = CP_tank_table_lookup(compartment, request.trim, request.heel, query).found.line;
    return result;
  }
  return filling_search(compartment, request, aft_limit, forward_limit).run();
}

}  // namespace sombrelk
