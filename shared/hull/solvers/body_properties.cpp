#include "hull/solvers/body_properties.hpp"

#include <cmath>
#include <optional>

#include "base/numbers/arithmetic.hpp"
#include "hull/models/current_ship.hpp"

namespace sombrelk {
namespace {

constexpr double drowning_level = 1e20;
constexpr double level_step = 0.01;  // metres, across the level
constexpr double heel_step = 0.2;    // degrees
constexpr double trim_step = 0.02;   // metres over the reference length

double tangent(double heel) {
  const heel_rotation rotation(heel);
  return rotation.sin / rotation.cos;
}

/// How much higher than at half the reference length a surface of this trim and heel stands at (x, y).
double rise_at(double x, double y, double trim, double heel) {
  return (divide_or_zero(x, integ_reference_length()) - 0.5) * trim + y * tangent(heel);
}

/// +1 where a higher level is wetter, -1 where it is drier.
double wetter_way(double heel) { return heel_rotation(heel).cos > 0 ? 1 : -1; }

/// The volume that `to` has more than `from`, with its horizontal moments about (x, y).
volume_moments layer_between(const volume_properties& from, const volume_properties& to, double x, double y) {
  return {to.volume - from.volume, to.volume * (to.longitudinal - x) - from.volume * (from.longitudinal - x),
          to.volume * (to.transverse - y) - from.volume * (from.transverse - y)};
}

/// The waterplane that the body tells, and its inertias about its centre.
small_heel_properties told(const water_surface& surface, small_heel_properties result,
                           const waterplane_moments& waterplane) {
  // The waterplane's moments are per metre of depth square to the surface, of which a metre of level is cos(heel).
  const double per_level = std::abs(heel_rotation(surface.heel).cos);
  const double x = result.waterplane_longitudinal = waterplane.longitudinal / waterplane.area;
  const double y = result.waterplane_transverse = waterplane.transverse / waterplane.area;
  result.waterplane_area = per_level * waterplane.area;
  result.longitudinal_inertia = per_level * (waterplane.longitudinal_square - x * waterplane.longitudinal);
  result.transverse_inertia = per_level * (waterplane.transverse_square - y * waterplane.transverse);
  return result;
}

/// The waterplane from a layer centred on the level, and its inertias from tilts about its centre: for a function
/// that cannot tell its waterplane, such as a hull on a wave.
small_heel_properties measured(const water_surface& surface, const volume_function& function,
                               small_heel_properties result) {
  const auto [level, trim, heel] = surface;

  // A layer centred on the level: one above it would measure the waterplane half a step higher up a flared side.
  const volume_moments layer = layer_between(function({level - level_step / 2, trim, heel}),
                                             function({level + level_step / 2, trim, heel}), 0, 0);
  if (layer.volume == 0) return result;
  const double way = wetter_way(heel);
  const double x = result.waterplane_longitudinal = layer.longitudinal / layer.volume;
  const double y = result.waterplane_transverse = layer.transverse / layer.volume;
  result.waterplane_area = way * layer.volume / level_step;

  // Tilting about the centre of the waterplane moves wedges whose moment is the inertia times the change of slope.
  const double height = level + rise_at(x, y, trim, heel);
  const auto tilted = [&](double new_trim, double new_heel) {
    return function({height - rise_at(x, y, new_trim, new_heel), new_trim, new_heel});
  };
  const volume_moments heeled = layer_between(tilted(trim, heel - heel_step), tilted(trim, heel + heel_step), x, y);
  result.transverse_inertia = way * heeled.transverse / (tangent(heel + heel_step) - tangent(heel - heel_step));
  const volume_moments trimmed = layer_between(tilted(trim - trim_step, heel), tilted(trim + trim_step, heel), x, y);
  result.longitudinal_inertia = way * trimmed.longitudinal * integ_reference_length() / (2 * trim_step);
  return result;
}

}  // namespace

full_immersion integ_equilibrium_residual(const volume_function& function, double trim, double heel) {
  const volume_properties whole = function({wetter_way(heel) * drowning_level, trim, heel});
  return {whole, whole.vertical - rise_at(whole.longitudinal, whole.transverse, trim, heel)};
}

small_heel_properties integ_small_heel_properties(const water_surface& surface, const volume_function& function) {
  return measured(surface, function, {function(surface)});
}

small_heel_properties integ_small_heel_properties(const water_surface& surface,
                                                  const waterplane_volume_function& function) {
  std::optional<waterplane_moments> waterplane;
  small_heel_properties result{function(surface, &waterplane)};
  if (waterplane && waterplane->area != 0) return told(surface, result, *waterplane);
  const volume_function volume = [&function](const water_surface& at) { return function(at, nullptr); };
  return measured(surface, volume, result);
}

small_heel_properties integ_small_heel_properties(const water_surface& surface, const volume_function& function,
                                                  const section_function& section) {
  small_heel_properties result{function(surface)};
  const section_moments exact = section(surface);
  if (!(exact.area > 0)) return measured(surface, function, result);
  const double x = result.waterplane_longitudinal = exact.longitudinal / exact.area;
  const double y = result.waterplane_transverse = exact.transverse / exact.area;
  result.waterplane_area = exact.area;
  result.transverse_inertia = exact.transverse_square - y * exact.transverse;
  result.longitudinal_inertia = exact.longitudinal_square - x * exact.longitudinal;
  return result;
}

}  // namespace sombrelk
