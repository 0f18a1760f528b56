/*
 * Finds how much of a content's compartment lies below a tilted liquid surface, and searches the
 * other way for the level that holds a given volume. Volumes and sections raise the surface for
 * water on deck, then sum the subcompartments by sign and permeability. The level search repeats
 * that integration at trial levels and may start from the level that measure_compartment stores,
 * so measuring comes first. The point functions work on the plane as given, without the raise.
 */
#include "stability/contents/detail/content_volume.hpp"

#include <algorithm>
#include <cmath>

#include "base/numbers/angles.hpp"
#include "base/numbers/arithmetic.hpp"
#include "hull/models/current_ship.hpp"
#include "hull/models/surface_section.hpp"
#include "hull/solvers/body_properties.hpp"
#include "hull/solvers/level_search.hpp"
#include "stability/cargo/detail/water_on_deck.hpp"
#include "stability/model/detail/loading_condition.hpp"

namespace sombrelk {
namespace {

// For a content in cross-flooding is_lek does not count: its own flag or else the model's choice
// decides, so MVO must be set unless that flag is true.
bool takes_damage_permeability(const HYDLIB_VO_type& content) {
  if (!content.cf_data) return content.is_lek;
  return content.cf_data->doorlatendheid_verbonden ||
         content.MVO->MVO_CF_parameters.doorlatendheid_keuze == CF_permeability_connected_compartments_type::damaged;
}

double permeability_of(const HYDLIB_VO_type& content, std::size_t place) {
  // Own values go by the subcompartment's place, so the list needs an entry even for a part
  // without a model; an empty list gives one value for all.
  if (content.eigen_permeabiliteit) {
    const std::vector<float>& own = content.permeabiliteiten;
    return own.empty() ? content.permeabiliteit : own[checked_offset(place, own.size())];
  }
  const subcompartment_view& part = content.subcompartments()[place];
  return takes_damage_permeability(content) ? part.permeability_for_damage_stability
                                            : part.permeability_for_tank_volume;
}

/// How much a surface of this trim stands higher at `x` than at half the reference length.
double rise_at(double x, double trim) { return (divide_or_zero(x, integ_reference_length()) - 0.5) * trim; }

/// The surface that the content's liquid has under `surface`: higher for water on deck.
water_surface liquid_surface(const water_surface& surface, const HYDLIB_VO_type& content) {
  water_surface liquid = surface;
  if (content.water_op_dek && content.MVO) liquid.level = HYDLIB_water_on_deck_level(*content.MVO, surface);
  return liquid;
}

}  // namespace

volume_moments HYDLIB_integrate_VO(const water_surface& surface, const HYDLIB_VO_type& content, surface_kind kind) {
  const water_surface liquid = liquid_surface(surface, content);
  volume_moments sums;
  const auto parts = content.subcompartments();
  for (std::size_t place = 0; place < parts.size(); ++place) {
    const subcompartment_view& part = parts[place];
    if (!part.integration_model) continue;
    // The sign makes a part that is taken off subtract: 100 m³ less a part of 10 m³, both at 0.98,
    // gives 98 - 9.8 = 88.2 m³.
    integ_sum_part_properties(part.integration_model, part.sign * permeability_of(content, place), liquid, sums, kind);
  }
  return sums;
}

volume_properties HYDLIB_VO_volume_at_level(const water_surface& surface, const HYDLIB_VO_type& content) {
  return weighed(HYDLIB_integrate_VO(surface, content), content.soortelijk_gewicht);
}

volume_function volume_of(const HYDLIB_VO_type& content) {
  return [&content](const water_surface& surface) { return HYDLIB_VO_volume_at_level(surface, content); };
}

section_moments HYDLIB_VO_surface_section(const water_surface& surface, const HYDLIB_VO_type& content) {
  const water_surface liquid = liquid_surface(surface, content);
  section_moments sums;
  const auto parts = content.subcompartments();
  for (std::size_t place = 0; place < parts.size(); ++place) {
    const subcompartment_view& part = parts[place];
    if (!part.integration_model) continue;
    sums += part.sign * permeability_of(content, place) * integ_surface_section(part.integration_model, liquid);
  }
  return sums;
}

section_function section_of(const HYDLIB_VO_type& content) {
  return [&content](const water_surface& surface) { return HYDLIB_VO_surface_section(surface, content); };
}

void measure_compartment(HYDLIB_VO_type& content) {
  // If either value is missing both are found again, which overwrites the known one.
  if (is_gedefinieerd(content.startniveau) && is_gedefinieerd(content.maximum_volume)) return;
  const full_immersion full = integ_equilibrium_residual(volume_of(content));
  content.startniveau = full.level;
  content.maximum_volume = full.properties.volume;
}

floating_position level_of_volume(const HYDLIB_VO_type& content, double volume, water_surface start) {
  // A level that is undefined, or stands for empty or for sunk, is no place to start from.
  if (!(std::abs(start.level) < failed_draught)) start.level = content.startniveau;
  // The integration adds the raise for water on deck itself, so the level found is the one before
  // it and can go back into HYDLIB_integrate_VO unchanged.
  return integ_find_floating_position(
      volume, start, [&](const water_surface& surface) { return HYDLIB_integrate_VO(surface, content).volume; });
}

// Solves HYDLIB_depth_below_liquid_plane for a depth of 0 on the same side. It divides by the
// cosine, so the heel must stay short of 90 degrees.
double level_through(const vector_type0& point, double trim, double heel) {
  const heel_rotation rotation(heel);
  return point.z - point.y * rotation.sin / rotation.cos - rise_at(point.x, trim);
}

level_range HYDLIB_compartment_level_range(const HYDLIB_VO_type& content, double trim, double heel) {
  level_range range;
  for (const subcompartment_view& part : content.subcompartments()) {
    if (!part.integration_model) continue;
    integ_visit_parts_default(part.integration_model, [&](const vector_type0& point) {
      const double level = level_through(point, trim, heel);
      range = {std::min(range.lowest, level), std::max(range.highest, level)};
    });
  }
  // Without any model the range stays inverted, with lowest at 1e10 and highest at -1e10.
  return range;
}

double HYDLIB_depth_below_liquid_plane(const water_surface& surface, const vector_type0& point, bool same_side) {
  const auto [sine, cosine] = sin_cos_degrees(surface.heel);
  // At level 4, no trim and 30 degrees of heel, a point at y 2 and z 3 lies 1 * 0.866 + 2 * 0.5 =
  // 1.866 deep; its mirror image gives -0.134, which is above the surface.
  return (surface.level + rise_at(point.x, surface.trim) - point.z) * cosine + (same_side ? point.y : -point.y) * sine;
}

void store_volume_and_centre(HYDLIB_VO_perhoek_details_type& details, const volume_moments& liquid) {
  // The density of 1 serves only to get the centre; the weight and level in the details stay as
  // they were.
  const volume_properties centred = weighed(liquid, 1);
  details.volume = centred.volume;
  details.lcg = centred.longitudinal;
  details.tcg = centred.transverse;
  details.vcg = centred.vertical;
}

}  // namespace sombrelk
