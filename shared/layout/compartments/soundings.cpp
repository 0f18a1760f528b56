/*
 * Converts between a liquid level in a trimmed and heeled compartment and the reading along its
 * sounding pipe, and works out the columns of a tank table from this. Both conversions reduce the
 * pipe to two lists, the distance along it and the height of the level 0 surface over each point,
 * and interpolate between them in opposite directions. Pipes run from bottom to top here, so an
 * ullage is the total length minus the sounding. Readings off the pipe are reported through flags
 * that the caller accumulates.
 */
#include "layout/compartments/detail/soundings.hpp"

#include <cmath>
#include <cstdio>
#include <numbers>

#include "base/text/translation.hpp"
#include "hull/models/current_ship.hpp"
#include "hull/models/integration.hpp"
#include "settings/store.hpp"

namespace sombrelk {

namespace {

/// Segments whose two ends give a product this small (m²) hold the value between them.
constexpr double on_segment = 1e-6;
// Looser than the test above, for finding the surface. A segment with both ends 0.005 m above the
// surface gives 0.000025 and still counts as crossed.
constexpr double crosses_segment = 0.0001;

// The values are matched against the plain integer given to CP_tank_table_quantity, so the order
// is fixed: column_5 is 6 and column_4 is 7.
enum tank_quantity : std::int32_t {
  level_quantity,
  ullage_quantity,
  sounding_quantity,
  volume,
  weight,
  column_3,
  column_5,
  column_4,
  column_6,
  column_7,
  column_6_weight,
  column_7_weight,
  pressure,
  developer_note,
  pressure_again,
};

// Has no entry in CP_unit_factor, so its factor is 1; the pressure case divides the density out
// instead.
constexpr std::int32_t height_unit = 18;

// Takes degrees. The height functions want this tangent, while integ_heel_transform is given the
// heel itself.
double tan_of(double heel) { return std::tan(heel * std::numbers::pi / 180); }

/// The length of the pipe that stands for a pipe of one point.
double single_point_pipe_length() { return 2.0 * Ruvoinstellingen.globale_Ruvoparameters.gemalde_holte + 100; }

/// A pipe of one point becomes a straight one along the normal of the surface: up from it for a sounding, down to it
/// for an ullage. The caller holds its own copy of the pipe.
bool extend_single_point_pipe(CP_soundingpipe_type& pipe, sounding_kind kind, double heel, double trim) {
  if (pipe.number_of_points != 1) return false;
  vector_type0 p = vector_zero();
  RV_point_of_3_planes(pipe.points[1], p);
  const vector_type0 normal = integ_heel_transform({.level = 0, .trim = trim, .heel = heel});
  double s = single_point_pipe_length();
  if (kind == sounding_kind::ullage) s = -s;
  RV_point end = RV_point_as_absolute_constraints(p.x + normal.x * s, p.y + normal.y * s, p.z + normal.z * s);
  RV_point start = RV_point_as_absolute_constraints(p.x, p.y, p.z);
  pipe.number_of_points = 2;
  pipe.points[1] = start;
  pipe.points[2] = end;
  // Restores the bottom to top order, so that the original point is the upper end from which the
  // ullage counts.
  if (kind == sounding_kind::ullage) std::swap(pipe.points[1], pipe.points[2]);
  return true;
}

// Value of y where x passes zero: (-1, 2) and (3, 6) give 2 + 1 * 4 / 4 = 3. Equal x values, as
// from a segment parallel to the surface, return y0 instead of dividing by zero.
double interpolate_at_zero(double x0, double y0, double x1, double y1) {
  return x1 == x0 ? y0 : y0 + (0 - x0) * (y1 - y0) / (x1 - x0);
}

struct pipe_heights {
  StaticArray<double, 1, maximum_pipe_points> lengths;
  StaticArray<double, 1, maximum_pipe_points> heights;  ///< of the surface of level 0 above each point
  double total = 0;
  int n = 0;
};

pipe_heights heights_along(CP_soundingpipe_type& pipe, double trim, double heel) {
  pipe_heights along;
  along.total = CP_pipe_lengths(pipe, along.lengths);
  along.n = std::clamp(pipe.number_of_points, 1, maximum_pipe_points);
  const double t = tan_of(heel);
  // The negated height is the level at which the surface passes through the point; both
  // conversions rely on this sign.
  for (int i = 1; i <= along.n; ++i) along.heights[i] = CP_waterline_height_at_point(pipe.points[i], trim, t);
  return along;
}

}  // namespace

// Trim is the total over the reference length and has no effect at its middle. With a length of
// 100, x = 100, trim 2 and no heel, the surface lies at 1, so z = 3 gives 2.
double CP_height_above_waterline(double trim, double tan_heel, double x, double y, double z) {
  return z - (x / integ_reference_length() - 0.5) * trim - y * tan_heel;
}

double CP_waterline_height_at_point(RV_point& point, double trim, double tan_heel) {
  vector_type0 p;
  // A point that cannot be resolved counts as lying on the level 0 surface.
  if (!RV_point_of_3_planes(point, p)) return 0;
  return -CP_height_above_waterline(trim, tan_heel, p.x, p.y, p.z);
}

double CP_pipe_lengths(CP_soundingpipe_type& pipe, StaticArray<double, 1, maximum_pipe_points>& lengths) {
  lengths[1] = 0;
  vector_type0 previous = vector_zero();
  RV_point_of_3_planes(pipe.points[1], previous);
  // A count of zero is treated as one point, which gives a total length of 0.
  const int n = std::clamp(pipe.number_of_points, 1, maximum_pipe_points);
  for (int i = 2; i <= n; ++i) {
    vector_type0 p = vector_zero();
    RV_point_of_3_planes(pipe.points[i], p);
    lengths[i] = lengths[i - 1] + point_distance(previous, p);
    previous = p;
  }
  return lengths[n];
}

pipe_value CP_level_from_sounding(double v, double trim, double heel, sounding_kind kind, CP_soundingpipe_type pipe,
                                  bool clamp, std::int32_t& flags) {
  const bool extended = extend_single_point_pipe(pipe, kind, heel, trim);
  const pipe_heights along = heights_along(pipe, trim, heel);
  if (kind == sounding_kind::ullage) v = along.total - v;
  // Fallback off the pipe: the level at the first point plus the reading, as if the pipe stood
  // upright.
  pipe_value result{false, v - along.heights[1]};
  for (int i = 2; i <= along.n; ++i) {
    // With lengths 0 and 4, levels 1 and 3 and v = 1, the result is 1.5. A reading on a shared
    // point matches both segments, which agree there.
    if ((v - along.lengths[i - 1]) * (v - along.lengths[i]) <= on_segment) {
      result = {true, interpolate_at_zero(v - along.lengths[i - 1], -along.heights[i - 1], v - along.lengths[i],
                                          -along.heights[i])};
    }
  }
  if (!result.on_pipe) {
    // Readings between 0 and the total length have matched a segment, so a positive one lies
    // beyond the upper end.
    if (v > 0) {
      // A pipe made from one point has no real ends, so leaving it raises no flag.
      if (!extended) flags |= above_pipe;
      if (clamp) result.value = -along.heights[along.n];
    } else {
      if (!extended) flags |= below_pipe;
      if (clamp) result.value = -along.heights[1];
    }
  }
  return result;
}

pipe_value CP_sounding_from_level(double level, double trim, double heel, sounding_kind kind, CP_soundingpipe_type pipe,
                                  bool clamp, std::int32_t& flags) {
  const bool extended = extend_single_point_pipe(pipe, kind, heel, trim);
  const pipe_heights along = heights_along(pipe, trim, heel);
  // Until a segment is crossed, this is the upright distance from the first point to the surface;
  // its sign later tells above from below.
  pipe_value result{false, level + along.heights[1]};
  for (int i = 2; i <= along.n; ++i) {
    const double g0 = level + along.heights[i - 1];
    const double g1 = level + along.heights[i];
    // The loop runs on after a match, so on a bent pipe crossed several times the crossing
    // furthest along wins.
    if (g0 * g1 <= crosses_segment)
      result = {true, interpolate_at_zero(g0, along.lengths[i - 1], g1, along.lengths[i])};
  }
  if (!result.on_pipe) {
    if (result.value > 0) {
      if (!extended) flags |= above_pipe;
      if (clamp) result.value = along.total;
    } else {
      if (!extended) flags |= below_pipe;
      if (clamp) result.value = 0;
    }
  }
  // Comes after clamping, so a surface above the pipe gives ullage 0 and one below it the full
  // length.
  if (kind == sounding_kind::ullage) result.value = along.total - result.value;
  return result;
}

// Multiplier from the program's own units; a code without an entry leaves the value unchanged.
double CP_unit_factor(std::int32_t unit_code) {
  switch (unit_code) {
    case 1:
    case 11:
      return 3.28084;
    case 3:
      return 35.31467;
    case 4:
      return 264.173;
    case 6:
      return 1.10231;
    case 7:
      return 0.98421;
    case 9:
      return 115.86177;
    case 12:
      return 1000.0;
    case 13:
      return 0.1;
    case 14:
      return 9810.0;
    case 16:
      return 3.22902;
    case 17:
      return 219.969;
    case 19:
      return 100.0;
    default:
      return 1.0;
  }
}

double CP_tank_table_quantity(const CP_tanktabel_element& line, double trim, double heel, double density,
                              CP_soundingpipe_type& pipe, point_table_entry& point, std::int32_t quantity,
                              std::int32_t unit_code, std::int32_t& flags) {
  double value = 0;
  switch (quantity) {
    case level_quantity:
      value = line.c(1);
      break;
    case ullage_quantity:
      // Without clamping, a level off the pipe still yields an extrapolated figure, marked in
      // flags. The pipe is passed by value, so the caller's single point stays as it was.
      value = CP_sounding_from_level(line.c(1), trim, heel, sounding_kind::ullage, pipe, false, flags).value;
      break;
    case sounding_quantity:
      value = CP_sounding_from_level(line.c(1), trim, heel, sounding_kind::sounding, pipe, false, flags).value;
      break;
    case volume:
      value = line.c(2);
      break;
    case weight:
      value = line.c(2) * density;
      break;
    case column_3:
      value = line.c(3);
      break;
    case column_5:
      value = line.c(5);
      break;
    case column_4:
      value = line.c(4);
      break;
    case column_6:
      value = line.c(6);
      break;
    case column_7:
      value = line.c(7);
      break;
    case column_6_weight:
      value = line.c(6) * density;
      break;
    case column_7_weight:
      value = line.c(7) * density;
      break;
    case pressure:
    case pressure_again: {
      vector_type0 p;
      if (RV_point_of_3_planes(point.coordinates, p)) {
        const vector_type0 surface = integ_heel_transform({.level = line.c(1), .trim = trim, .heel = heel});
        // Depth below the inclined surface times density: 4 deep at 1.025 gives 4.1, or 4 again
        // for height_unit. A point above the surface turns negative and is flagged, not cut off at
        // 0.
        value = -(surface.x * p.x + surface.y * p.y + surface.z * p.z + surface.w) * density;
        if (unit_code == height_unit) value = density != 0 ? value / density : 0;
        if (value < 0) flags |= negative_pressure;
      }
      break;
    }
    case developer_note:
      std::fputs((translate("To Tulm: please consider ") + "\"opm. 335a\"\n").c_str(), stdout);
      break;
    default:
      break;
  }
  return value * CP_unit_factor(unit_code);
}

}  // namespace sombrelk
