/*
 * Converts between the level and the volume of liquid in a compartment, for a ship at a given trim
 * and heel. Levels are heights above the outside water, while the hull routines work with z, so
 * they are converted on the way in and out. measure_level_limits must run first for each position,
 * since the other calculations rely on the limits it stores in the content. The cached variant
 * keeps its last answer in the content's cf_data.
 */
#include "stability/flooding/levels/detail/content_levels.hpp"

#include <algorithm>
#include <cmath>

#include "base/numbers/arithmetic.hpp"
#include "hull/solvers/body_properties.hpp"
#include "hull/solvers/level_search.hpp"
#include "stability/contents/detail/content_volume.hpp"

namespace sombrelk {
namespace {

constexpr double empty_volume = 1e-5;  // m³
constexpr double full_fraction = 0.999999;
constexpr double level_beyond_limits = 1000;
constexpr double relative_volume_tolerance = 1e-4;
constexpr double same_level = 1e-10;  // metres
constexpr double level_step = 0.001;  // metres

vector_type0 centre_of(const volume_properties& liquid) {
  return vector_make(liquid.longitudinal, liquid.transverse, liquid.vertical);
}

}  // namespace

CF_floating_position_type::CF_floating_position_type(const water_surface& outside)
    : surface(outside), water{integ_heel_transform(outside)} {}

water_surface CF_floating_position_type::surface_at(double level) const {
  return {HYDLIB_z_of_level(water, level), surface.trim, surface.heel};
}

void measure_level_limits(HYDLIB_VO_type& content, const CF_floating_position_type& position) {
  const level_range range = HYDLIB_compartment_level_range(content, position.surface.trim, position.surface.heel);
  // In a ship upside down the highest z is the lowest level.
  const double first = HYDLIB_level_of_z(position.water, range.lowest);
  // Taking the smaller and the larger keeps the minimum below the maximum in any position, as the
  // clamp in CF_level_for_volume requires.
  const double second = HYDLIB_level_of_z(position.water, range.highest);
  content.minimum_niveau = std::min(first, second);
  content.maximum_niveau = std::max(first, second);

  const volume_properties full = integ_equilibrium_residual(volume_of(content)).properties;
  // Kept so that a full compartment can be answered later without integrating again.
  content.maximum_volume = full.volume;
  content.zwaartepunt_maximum_volume = centre_of(full);
}

content_level CF_level_for_volume(const HYDLIB_VO_type& content, const CF_floating_position_type& position,
                                  double volume, double near) {
  // At either limit the second level is put 1000 beyond the water, on the side of the limit, while
  // between them both are equal. Of 50 m³, anything from 49.99995 m³ counts as full.
  if (volume < empty_volume) return {content.minimum_niveau, -level_beyond_limits};
  if (volume >= full_fraction * content.maximum_volume) return {content.maximum_niveau, level_beyond_limits};

  // The search starts from the caller's guess, brought within the limits so that the first surface
  // cuts the compartment.
  const water_surface start = position.surface_at(std::clamp(near, content.minimum_niveau, content.maximum_niveau));
  const auto held = [&](const water_surface& surface) { return HYDLIB_integrate_VO(surface, content).volume; };
  const double z = integ_find_floating_position(volume, start, held, relative_volume_tolerance).level;
  const double level = HYDLIB_level_of_z(position.water, z);
  return {level, level};
}

liquid_volume CF_volume_at_level(const HYDLIB_VO_type& content, const CF_floating_position_type& position,
                                 double level) {
  if (level <= content.minimum_niveau) return {};
  if (level >= content.maximum_niveau) return {content.maximum_volume, content.zwaartepunt_maximum_volume};
  const volume_properties liquid = CF_volume_and_weight_at_level(content, position.surface_at(level));
  return {liquid.volume, centre_of(liquid)};
}

liquid_volume CF_cached_volume_at_level(HYDLIB_VO_type& content, const CF_floating_position_type& position,
                                        double level, bool gestapt) {
  require(content.cf_data.has_value(), "a reservoir has no cross-flooding data");
  CF_internal_flow_data_type& data = *content.cf_data;
  // The cache is known by its level alone. After a change of position the caller must reset
  // niveau_cache, or the old volumes return. The negated comparison also makes a NaN count as a
  // different level.
  if (!(std::abs(data.niveau_cache - level) <= same_level)) {
    const liquid_volume liquid = CF_volume_at_level(content, position, level);
    data.niveau_cache = level;
    data.volume_bij_niveau = liquid.volume;
    data.zwaartepunt_bij_niveau = liquid.centre;
    // Infinity marks the stepped values as out of date; they are calculated only when asked for.
    set_infinity(data.niveau_stap);
  }
  if (!gestapt) return {data.volume_bij_niveau, data.zwaartepunt_bij_niveau};

  if (!is_finite(data.niveau_stap)) {
    // The step points to the middle so that it stays between the limits: with limits 0 and 2,
    // level 0.5 steps to 0.501 and level 1.5 to 1.499. A difference quotient must therefore divide
    // by niveau_stap with its sign.
    data.niveau_stap = level <= (data.laagste_niveau + data.hoogste_niveau) / 2 ? level_step : -level_step;
    const liquid_volume liquid = CF_volume_at_level(content, position, level + data.niveau_stap);
    data.volume_bij_niveau_plus_stap = liquid.volume;
    data.zwaartepunt_bij_niveau_plus_stap = liquid.centre;
  }
  return {data.volume_bij_niveau_plus_stap, data.zwaartepunt_bij_niveau_plus_stap};
}

// Passes the surface straight on, without the shortcuts at the limits that CF_volume_at_level
// takes first.
volume_properties CF_volume_and_weight_at_level(const HYDLIB_VO_type& content, const water_surface& surface) {
  return HYDLIB_VO_volume_at_level(surface, content);
}

}  // namespace sombrelk
