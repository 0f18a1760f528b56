/*
 * Finds how boxes float at a given heel by summing wet cross-sections along their length. Two
 * nested searches vary the depth and slope of the water until the displaced volume carries the
 * weight and its centre lies at the weight's longitudinal position. The righting arm follows from
 * the sums of that search, and the resting position from following the arm away from upright.
 */
#include "tests/modules/sombrelk/sliced_integration.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <optional>

namespace sombrelk {
namespace {

struct point {
  double y, z;
};

/// The water stands `depth + slope·x` above the x axis, measured square to that axis.
struct water {
  double sin, cos, depth, slope;

  // Positive for a point under water, negative for one above it.
  double over(double x, point at) const { return depth + slope * x + at.y * sin - at.z * cos; }
};

struct sums {
  // The coordinates are moments, volume times position; dividing them by the volume gives the
  // centre.
  double volume = 0, x = 0, y = 0, z = 0;
};

using outline = std::array<point, 4>;

/// Adds `weight` times the wet part of the cross-section at `x`, as a fan of triangles from the origin.
void add_section(const outline& corners, const water& sea, double x, double weight, sums& total) {
  // Each of the four sides adds at most two points, its wet starting corner and its crossing with
  // the surface, hence room for eight.
  std::array<point, 8> wet;
  std::size_t count = 0;
  for (std::size_t i = 0; i < corners.size(); ++i) {
    const auto from = corners[i], to = corners[(i + 1) % corners.size()];
    const double over_from = sea.over(x, from), over_to = sea.over(x, to);
    if (over_from > 0) wet[count++] = from;
    if ((over_from > 0) == (over_to > 0)) continue;
    // Heights of 3 and -1 put the crossing at 3/4 of the side. The signs differ here, so the
    // divisor cannot be nought.
    const double part = over_from / (over_from - over_to);
    wet[count++] = {std::lerp(from.y, to.y, part), std::lerp(from.z, to.z, part)};
  }
  for (std::size_t i = 0; i < count; ++i) {
    const auto from = wet[i], to = wet[(i + 1) % count];
    // The triangles have signed areas, so parts outside the outline cancel. The corners must run
    // from starboard to port along the bottom for the sum to be positive.
    const double volume = weight * (from.y * to.z - to.y * from.z) / 2;
    total.volume += volume;
    total.x += volume * x;
    total.y += volume * (from.y + to.y) / 3;
    total.z += volume * (from.z + to.z) / 3;
  }
}

/// Between the places where the water passes a corner the integrands are cubics, which two Gauss points take exactly.
void add_box(const request_box& box, const water& sea, sums& total) {
  const outline corners{{{box.starboard_side, box.bottom},
                         {box.port_side, box.bottom},
                         {box.port_side, box.top},
                         {box.starboard_side, box.top}}};
  // Both ends and up to four crossings. Entries that stay at the aft end, or are clamped to an
  // end, give pieces of no length, which are skipped below.
  std::array<double, 6> breaks{box.aft_end, box.aft_end, box.aft_end, box.aft_end, box.aft_end, box.forward_end};
  for (std::size_t i = 0; i < corners.size() && sea.slope != 0; ++i)
    breaks[i + 1] = std::clamp(-sea.over(0, corners[i]) / sea.slope, box.aft_end, box.forward_end);
  std::ranges::sort(breaks);
  for (std::size_t i = 1; i < breaks.size(); ++i) {
    const double half = (breaks[i] - breaks[i - 1]) / 2;
    if (half == 0) continue;
    // A piece from 0 to 6 is cut at about 1.27 and 4.73, each section weighing 3.
    for (const double side : {-1, 1})
      add_section(corners, sea, breaks[i] - half + side * half * std::numbers::inv_sqrt3, half, total);
  }
}

/// Narrows `unknown` down from ±`limit` to where `is_too_large` turns true.
void halve(double& unknown, double limit, const auto& is_too_large) {
  unknown = 0;
  // Takes 33 steps, for a limit of 4 first 2, then 1, and so on. The test must turn from false to
  // true only once as the unknown grows.
  for (double step = limit / 2; step > limit * 1e-10; step /= 2) unknown += is_too_large() ? -step : step;
}

}  // namespace

sliced_position sliced_floating_position(const box_request& request, double heel) {
  const auto& load = request.load;
  water sea{std::sin(heel * std::numbers::pi / 180), std::cos(heel * std::numbers::pi / 180)};
  sums wet;
  // The depth is solved anew for each slope, so the centre is compared only at the right
  // displacement. A steeper slope moves it forward.
  halve(sea.slope, 4, [&] {
    halve(sea.depth, 2000, [&] {
      wet = {};
      for (const auto& box : request.boxes) add_box(box, sea, wet);
      return wet.volume * 1000 > load.kilograms;
    });
    return wet.x / wet.volume > load.longitudinal;
  });
  // The horizontal distance from weight to buoyancy in the heeled position. Upright, a weight 0.2
  // to port of the buoyancy gives -0.2, which turns the body to port.
  const double arm = (wet.y / wet.volume - load.transverse) * sea.cos + (wet.z / wet.volume - load.vertical) * sea.sin;
  // Halving ends at its limits where nothing balances.
  const bool floats = std::abs(wet.volume * 1000 - load.kilograms) < 1e-3 * load.kilograms &&
                      std::abs(wet.x / wet.volume - load.longitudinal) < 1e-3;
  return {heel, sea.depth, sea.slope, arm, floats};
}

double sliced_righting_arm(const box_request& request, double heel) {
  return sliced_floating_position(request, heel).arm;
}

std::optional<sliced_position> sliced_resting_position(const box_request& request) {
  constexpr double largest = 75, step = 0.1, nudge = 0.01, balanced = 1e-6, closest = 1e-6;
  for (int heel = -75; heel <= 75; heel += 5)
    if (!sliced_floating_position(request, heel).floats) return std::nullopt;
  const auto arm = [&](double heel) { return sliced_righting_arm(request, heel); };

  const double upright = arm(0);
  int way = upright < 0 ? 1 : -1;  // to port
  if (std::abs(upright) < balanced) {
    // Too close to balance to tell a direction, so a hundredth of a degree either way decides. If
    // neither side rights itself, the search goes to starboard.
    const double to_port = arm(nudge), to_starboard = arm(-nudge);
    if (to_port > 0 && to_starboard < 0) return sliced_floating_position(request, 0);
    way = to_starboard < 0 ? 1 : -1;
  }
  // Mirrors the starboard side, so that in both directions a rise through nought marks a stable
  // rest.
  const auto along = [&](double angle) { return way * arm(way * angle); };
  double last = along(0);
  for (double angle = 0; angle < largest; angle += step) {
    const double next = std::min(largest, angle + step), value = along(next);
    if (last <= 0 && value > 0) {
      // Keeps a negative or zero arm at low and a positive one at high; 17 halvings bring 0.1
      // degrees below the limit.
      double low = angle, high = next;
      while (high - low > closest) (along((low + high) / 2) > 0 ? high : low) = (low + high) / 2;
      return sliced_floating_position(request, way * (low + high) / 2);
    }
    last = value;
  }
  return std::nullopt;
}

double sliced_position::height_at(double x, double to_port) const {
  const double radians = heel * std::numbers::pi / 180;
  // The z at which the water stands exactly at the point, solved from water::over. At 60 degrees
  // with depth 1, no slope and 2 to port it is (1 + 1.73) / 0.5 = 5.46.
  return (depth + slope * x + to_port * std::sin(radians)) / std::cos(radians);
}

}  // namespace sombrelk
