#include "hull/solvers/aground.hpp"

#include <algorithm>
#include <cmath>

#include "hull/models/current_ship.hpp"
#include "hull/solvers/detail/bracketing.hpp"
#include "hull/solvers/detail/heeled_frame.hpp"

namespace sombrelk {

aground_position integ_find_floating_position_aground(const ground_point& ground, double weight, double lcg,
                                                      const water_surface& start, const volume_function& function) {
  constexpr double lever_tolerance = 1e-8;  // metres
  constexpr double barely_afloat = 1e-5;    // a pull of this share of the weight is a ship that just touches

  const floating_position failure{start.level, start.trim, true};
  const double length = integ_reference_length();
  const double inputs = ground.water_depth + ground.x + ground.y + ground.z + weight + lcg + start.trim + start.heel;
  if (!(weight > 0 && length > 0 && std::isfinite(inputs))) return {failure};

  // Every trial surface passes through the point of the waterline above the ground point. About the ground point the
  // reaction has no moment, and that of the buoyancy can only rise with the slope.
  const heeled_frame frame = heeled_frame(start.heel, length).about(ground.x, ground.y, ground.z + ground.water_depth);
  const auto lever = [&](double slope) {
    const volume_properties buoyancy = function(frame.surface({0, slope}));
    return buoyancy.weight / weight * (buoyancy.longitudinal - ground.x) - (lcg - ground.x);
  };
  const auto slope =
      find_rising_zero(lever, {.start = std::clamp(frame.pivoted(start).slope, -steepest_slope, steepest_slope),
                               .first_step = 0.01,
                               .lowest = -steepest_slope,
                               .highest = steepest_slope,
                               .tolerance = lever_tolerance,
                               .resolution = 1e-12});
  if (!slope) return {failure};

  const water_surface surface = frame.surface({0, *slope});
  const double reaction = weight - function(surface).weight;
  if (reaction < -barely_afloat * weight) return {failure, reaction};
  return {{surface.level, surface.trim, false}, std::max(reaction, 0.0)};
}

}  // namespace sombrelk
