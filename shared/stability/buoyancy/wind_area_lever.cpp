/*
 * Gets the wind heeling moment from integrals over the side view of the mesh. Limiting the heights
 * at the draught separates the dry part from the wet one, so the outline itself is not cut.
 */
#include "stability/buoyancy/detail/wind_area_lever.hpp"

#include <algorithm>

#include "base/numbers/arithmetic.hpp"

namespace sombrelk {
namespace {

/// Metres above the water up to which the wind counts.
constexpr double wind_ceiling = 1000;
constexpr double kilograms_per_tonne = 1000;

}  // namespace

double HYDLIB_wind_area_lever(const triangle_mesh& profile, double draught, double area_factor) {
  const Tpoly_polygon side_view = Projecteer_object(profile, 0, -90);
  const auto integral = [&](auto of_height) {
    return poly_polygon_integral(side_view, [&](double, double v) { return of_height(v); });
  };
  const auto dry = [&](double v) { return std::clamp(v, draught, draught + wind_ceiling); };
  const auto wet = [&](double v) { return std::min(v, draught); };

  // The integrands are antiderivatives over the height: a column from 2 to 12 at draught 5 gives 7
  // for the area and 7 * 17 / 2 = 59.5 for the moment.
  const double windage = integral([&](double v) { return dry(v) - draught; });
  const double windage_moment = integral([&](double v) { return (dry(v) - draught) * (dry(v) + draught) / 2; });
  const double underwater_centre =
      divide_or_zero(integral([&](double v) { return wet(v) * wet(v) / 2; }), integral(wet));
  return area_factor * (windage_moment - windage * underwater_centre) / kilograms_per_tonne;
}

}  // namespace sombrelk
