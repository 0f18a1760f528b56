/*
 * Tells how far a hopper's cargo surface follows the ship's inclination, and at which level liquid
 * passes its edge. The calculation rule and the density of the cargo settle the first, and also
 * whether the outside water enters freely. Overflow points and openings are compared as levels of
 * the inclined surface in the order of drier_at, because from 90 degrees of heel the lower level
 * is the wetter one.
 */
#include "stability/cargo/detail/hopper_levels.hpp"

#include <algorithm>
#include <optional>

#include "stability/contents/detail/content_volume.hpp"
#include "stability/model/detail/loading_condition.hpp"

namespace sombrelk {
namespace {

using enum HYDLIB_afschenk_hopper_berekenings_wijze_type;

constexpr double beyond_everything = 1e20;
constexpr double below_the_keel = -1000;
// Densities of 1.3 and of sea water, with a margin for their rounding.
constexpr double densest_liquid_cargo = 1.3001;
constexpr double densest_sea_water = 1.0251;

/// From 1 for cargo that behaves as a liquid, to 0 for cargo that stays as it lies.
double fluidity(const HYDLIB_VO_type& content) {
  const double density = content.soortelijk_gewicht;
  // Linear between the two densities and clamped outside them: from 1.4 to 2.0, a density of 1.7
  // gives 0.5, so a heel of 20 degrees inclines the cargo by 10.
  const auto stiffening = [&](double from, double to) { return std::clamp((to - density) / (to - from), 0.0, 1.0); };
  switch (content.afschenk_parameters->berekeningswijze) {
    case liquid:
    case liquid_second:
    case liquid_third:
      return 1;
    case solid:
    case solid_second:
    case solid_open_to_the_sea:
      return 0;
    case stiffening_from_1_4:
      return stiffening(1.4, 2.0);
    case stiffening_from_1_0:
      return stiffening(1.0, 3.0);
    case liquid_up_to_1_3:
      return density <= densest_liquid_cargo ? 1 : 0;
  }
  fail_assertion("invalid enumeration value");
}

bool is_open_to_the_sea(const HYDLIB_VO_type& content) {
  const auto rule = content.afschenk_parameters->berekeningswijze;
  return rule == solid_open_to_the_sea || (rule == liquid_up_to_1_3 && content.soortelijk_gewicht < densest_sea_water);
}

/// Where an opening lets liquid through in this direction, if it does.
std::optional<vector_type0> threshold_of(const HYDLIB_overvloei_type& opening, const HYDLIB_MVO_type& model,
                                         overflow_direction direction) {
  const HYDLIB_MVO_afschenk_parameters_type& rules = *model.MVO_afschenk_parameters;
  const bool outflow = direction == overflow_direction::outflow;
  if (!opening.actief || !(outflow ? rules.openingen_bij_uitstromen : rules.openingen_bij_instromen)) return {};
  if (rules.overvloei_via_instroomniveau && outflow && opening.uitgesloten_bij_uitstromen) return {};

  // With overvloei_via_instroomniveau the given height counts for outflow only; otherwise it
  // counts both ways, provided that MVO_heeft_lek is set.
  const bool at_its_height = rules.overvloei_via_instroomniveau ? outflow : model.MVO_heeft_lek;
  vector_type0 threshold = opening.punt;
  if (at_its_height && is_gedefinieerd(opening.hoogte)) threshold.z = opening.hoogte;
  return threshold;
}

}  // namespace

double HYDLIB_effective_cargo_angle(const HYDLIB_VO_type& content, double angle) {
  return content.afschenken && content.afschenk_parameters ? fluidity(content) * angle : angle;
}

double HYDLIB_overflow_level(const HYDLIB_VO_type& content, double trim, double heel, overflow_direction direction) {
  const drier_at drier{heel};
  const bool past_vertical = drier(1, 0);
  if (direction == overflow_direction::inflow && is_open_to_the_sea(content)) {
    // The dry extreme of this order, so that any ordinary sea level lies on its wet side and the
    // water comes in.
    return past_vertical ? beyond_everything : below_the_keel;
  }
  // Starts at the wet extreme, so that any ordinary point replaces it. Points at levels 8 and 6
  // give 6 at a heel of 30 degrees, but 8 at 120.
  double level = past_vertical ? -beyond_everything : beyond_everything;
  const auto count = [&](const vector_type0& at) { level = std::min(level, level_through(at, trim, heel), drier); };
  for (const vector_type0& point : content.afschenk_parameters->overvloeipunten) count(point);
  for (const HYDLIB_overvloei_type& opening : content.afschenk_parameters->openingen) {
    if (const auto point = threshold_of(opening, *content.MVO, direction)) count(*point);
  }
  return level;
}

}  // namespace sombrelk
