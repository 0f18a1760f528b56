/*
 * Fills one compartment to a given level or volume, and derives hydrostatic particulars from a
 * body cut by a water surface. A level is integrated directly; a volume is first turned into a
 * level, by the limits of the compartment when it is practically empty or full and by a search
 * otherwise. Both ways end in the same integration, whose volume and centre go into the content's
 * details at the angle. The level left there is the starting point of the next search at that
 * angle.
 */
#include "stability/contents/detail/single_content.hpp"

#include "base/numbers/arithmetic.hpp"
#include "base/program/internal_error.hpp"
#include "hull/models/current_ship.hpp"
#include "hull/solvers/level_and_trim.hpp"
#include "settings/store.hpp"
#include "stability/contents/detail/content_volume.hpp"
#include "stability/model/detail/loading_condition.hpp"

namespace sombrelk {
namespace {

/// m³. This close to empty or to full there is no level to search for.
constexpr double volume_margin = 1e-5;
constexpr double centimetres_per_metre = 100;

// A content without a model, or with an undefined angle in that place, uses the heel of the
// caller.
double heel_at(const HYDLIB_VO_type& content, std::int32_t angle_index, double given) {
  const double listed = content.MVO ? content.MVO->MVO_resultaten[angle_index].hoek : undefined_double;
  return is_gedefinieerd(listed) ? listed : given;
}

// The contents are weighed at a density of 1, so that the volume asked for can stand as the weight
// to be balanced and the content's own centre as the point to balance it at. An undefined starting
// level is replaced by `startniveau`.
floating_position level_and_trim_of_volume(const HYDLIB_VO_type& content, double volume, water_surface start) {
  if (!is_gedefinieerd(start.level)) start.level = content.startniveau;
  const auto held = [&](const water_surface& surface) { return weighed(HYDLIB_integrate_VO(surface, content), 1); };
  return integ_find_level_and_trim({volume, content.lcg, content.tcg, content.vcg}, start, held,
                                   {.with_external_forces = false});
}

/// The level of a content that is empty or full; nothing in between.
std::optional<double> level_at_limit(const HYDLIB_VO_type& content, double volume, const water_surface& surface) {
  // A compartment without room counts as empty too. With a maximum of 50 m³, volumes below 0.00001
  // give the lowest level and those from 49.99999 up, 60 included, the highest.
  const bool empty = volume < volume_margin || content.maximum_volume < volume_margin;
  if (!empty && volume < content.maximum_volume - volume_margin) return std::nullopt;
  // Asking for a real volume in a compartment without room is an error of the caller, not an empty
  // tank.
  if (empty && volume >= volume_margin) internal_error("HYDLIB_bereken_volume_van_1_VO : VO.maximum_volume < 1E-5");
  const level_range range = HYDLIB_compartment_level_range(content, surface.trim, surface.heel);
  return empty ? range.lowest : range.highest;
}

}  // namespace

bool HYDLIB_bereken_volume_van_1_VO(HYDLIB_VO_type& content, std::int32_t angle_index, content_query query,
                                    double value, double trim, double heel) {
  // The index is checked before it sizes the list or reaches the model's angles in `heel_at`.
  const std::size_t place = checked_offset(angle_index, max_heel_angles + 1);
  if (content.perhoek_details.size() <= place) content.perhoek_details.resize(place + 1);
  // Taken after the resize, which may move the elements and would leave an earlier reference
  // dangling.
  HYDLIB_VO_perhoek_details_type& details = content.perhoek_details[place];
  const bool any_trim = query == content_query::volume_any_trim;
  // With any trim allowed, the caller's trim is ignored and the search starts on even keel. At a
  // limit the trim stays 0.
  water_surface surface{details.niveau, any_trim ? 0 : trim, heel_at(content, angle_index, heel)};

  std::optional<floating_position> searched;
  if (query == content_query::level) {
    surface.level = value;
  } else {
    // The limits below compare with `maximum_volume`, so the compartment is measured first.
    measure_compartment(content);
    if (const auto limit = level_at_limit(content, value, surface)) {
      surface.level = *limit;
    } else {
      searched =
          any_trim ? level_and_trim_of_volume(content, value, surface) : level_of_volume(content, value, surface);
      surface.level = searched->level;
      surface.trim = searched->trim;
    }
  }

  details.niveau = surface.level;
  store_volume_and_centre(details, HYDLIB_integrate_VO(surface, content));
  // The integration at the level found differs from the request by the tolerance of the search, so
  // the volume asked for replaces it. This precedes the weight, which is made from it. At a limit
  // the integrated volume stands: 60 m³ asked of a tank of 50 is not stored as 60.
  if (searched) details.volume = value;
  if (is_gedefinieerd(details.soortelijk_gewicht)) details.gewicht = details.volume * details.soortelijk_gewicht;
  // A level that was given or taken from a limit cannot fail.
  return !searched || !searched->failed;
}

hydrostatic_particulars HYDLIB_hydrostatic_particulars(const HYDLIB_VO_type& content, const water_surface& surface) {
  return HYDLIB_particulars_from_properties(
      integ_small_heel_properties(surface, volume_of(content), section_of(content)), surface.level, surface.trim);
}

// The level serves as the draught in the coefficients, so it has to be measured from the base.
// Ratios go through `divide_or_zero`, since an empty body has no volume or waterplane to divide
// by.
hydrostatic_particulars HYDLIB_particulars_from_properties(const small_heel_properties& body, double level,
                                                           double trim) {
  const double length = integ_reference_length();
  const double rectangle = length * Ruvoinstellingen.globale_Ruvoparameters.gemalde_breedte;
  hydrostatic_particulars particulars;
  particulars.level = level;
  particulars.trim = trim;
  particulars.waterplane_area = body.waterplane_area;
  particulars.waterplane_longitudinal = body.waterplane_longitudinal;
  particulars.longitudinal_inertia = body.longitudinal_inertia;
  particulars.transverse_inertia = body.transverse_inertia;
  // Weight over volume is the density of the content: 1000 m² at 1.025 t/m³ gives 10.25 t per
  // centimetre.
  particulars.tonnes_per_centimetre =
      body.waterplane_area / centimetres_per_metre * divide_or_zero(body.weight, body.volume);
  particulars.volume = body.volume;
  particulars.weight = body.weight;
  particulars.vertical_centre = body.vertical;
  particulars.longitudinal_centre = body.longitudinal;
  particulars.transverse_centre = body.transverse;
  particulars.transverse_metacentre = divide_or_zero(body.transverse_inertia, body.volume) + body.vertical;
  particulars.longitudinal_metacentre = divide_or_zero(body.longitudinal_inertia, body.volume) + body.vertical;
  // This one uses the density of the outside water: an inertia of 2,000,000 m⁴ over 100 m gives
  // 20,000 / 100 * 1.025 = 205.
  particulars.moment_to_change_trim =
      divide_or_zero(body.longitudinal_inertia, length) / centimetres_per_metre * current_specific_gravity();
  // With a length of 100, a breadth of 12 and a level of 5, a volume of 4500 m³ gives 4500 / 6000
  // = 0.75.
  particulars.block_coefficient = divide_or_zero(body.volume, rectangle * level);
  particulars.vertical_prismatic_coefficient = divide_or_zero(body.volume, body.waterplane_area * level);
  particulars.waterplane_coefficient = divide_or_zero(body.waterplane_area, rectangle);
  return particulars;
}

}  // namespace sombrelk
