/*
 * Works out what carries the ship at a trial water surface: the hull's volume times a factor, plus
 * the added buoyant volumes, less the contents that count as lost buoyancy. Sums are kept as
 * moments and turned into centres last. The functions for the solvers go through
 * HYDLIB_drijfvermogen_bij_positie, except that a hull which alone carries the ship can be
 * measured directly, so that its waterplane comes along. Evaluating a position overwrites the
 * details of the added volumes for the record's angle.
 */
#include "stability/buoyancy/detail/net_buoyancy.hpp"

#include <algorithm>

#include "base/numbers/arithmetic.hpp"
#include "hull/models/current_ship.hpp"
#include "hull/models/integration.hpp"
#include "hull/solvers/level_search.hpp"
#include "settings/store.hpp"
#include "stability/contents/detail/content_volume.hpp"
#include "stability/contents/detail/contents_at_heel.hpp"
#include "stability/model/detail/loading_condition.hpp"

namespace sombrelk {
namespace {

/// Below the table its first factor holds. Above it the last interval goes on, but for no more than its own length:
/// the solvers probe draughts far over the deck, where the line would run to any value.
double hull_factor_at(const HYDLIB_MVO_type& model, double draught) {
  const std::vector<hull_factor>& table = hull_factor_table;
  if (!model.MVO_rompfactor_per_diepgang || table.size() < 2) return model.MVO_rompfactor;
  // Only the inner entries are searched, so `above` is an entry with another before it; this needs
  // a table of at least two. With draughts 2, 4 and 6 and factors 1.00, 1.02 and 1.06, a draught
  // of 9 picks the interval from 4 to 6, stops at 8 and gives 1.10, while a draught of 1 gives
  // 1.00.
  const auto above = std::ranges::lower_bound(table.begin() + 1, table.end() - 1, draught, {}, &hull_factor::draught);
  const auto below = above - 1;
  const double furthest = 2.0 * above->draught - below->draught;
  return interpolate(below->draught, below->factor, above->draught, above->factor,
                     std::min(std::max<double>(draught, below->draught), furthest));
}

// The same test by which hull_factor_at falls back on MVO_rompfactor. The two must agree, or the
// waterplane would come with a factor that varies with the draught.
bool factor_is_constant(const HYDLIB_MVO_type& model) {
  return !model.MVO_rompfactor_per_diepgang || hull_factor_table.size() < 2;
}

volume_properties hull_buoyancy(const water_surface& surface, const HYDLIB_MVO_type& model) {
  if (!model.MVO_romp_drijfvermogen) return {};
  volume_properties hull = integ_hull_properties(integ_current_model(), surface, model.MVO_soortelijk_gewicht_gebruikt);
  const double factor = hull_factor_at(model, surface.level);
  hull.volume *= factor;
  hull.weight *= factor;
  return hull;
}

/// The same with the hull's waterplane, for a factor that does not change with the draught.
volume_properties hull_buoyancy(const water_surface& surface, const HYDLIB_MVO_type& model,
                                std::optional<waterplane_moments>& waterplane) {
  volume_properties hull =
      integ_hull_properties(integ_current_model(), surface, model.MVO_soortelijk_gewicht_gebruikt, waterplane);
  const double factor = model.MVO_rompfactor;
  hull.volume *= factor;
  hull.weight *= factor;
  // Must carry the same factor as the volume, whose change with the level it describes.
  if (waterplane) *waterplane = factor * *waterplane;
  return hull;
}

}  // namespace

volume_properties HYDLIB_buoyancy_with_added_volumes(const water_surface& surface,
                                                     const HYDLIB_resultaat_per_hoek_type& record) {
  HYDLIB_MVO_type& model = *record.MVO;
  const volume_properties hull = hull_buoyancy(surface, model);
  volume_moments moments = hull.volume * volume_moments{1, hull.longitudinal, hull.transverse, hull.vertical};
  double displacement = hull.weight;
  for (HYDLIB_VO_type& content : model.MVO_VO_lijst) {
    if (content.vo_soort != content_kind::added_buoyancy) continue;
    HYDLIB_VO_perhoek_details_type& details = content.details(record.index);
    if (!is_gedefinieerd(details.soortelijk_gewicht))
      details.soortelijk_gewicht = model.MVO_soortelijk_gewicht_gebruikt;
    const volume_moments added = HYDLIB_integrate_VO(surface, content, surface_kind::sea);
    details.niveau = surface.level;
    store_volume_and_centre(details, added);
    moments += added;
    displacement += added.volume * details.soortelijk_gewicht;
  }
  // The mean density makes the weight come out as the summed displacement, while the centre stays
  // that of the volume: 1000 m³ weighing 1025 t and 10 m³ at 1.0 give 1035 / 1010. Without volume
  // it is zero.
  return weighed(moments, divide_or_zero(displacement, moments.volume));
}

volume_properties HYDLIB_net_buoyancy(const water_surface& surface, const HYDLIB_resultaat_per_hoek_type& record) {
  const HYDLIB_MVO_type& model = *record.MVO;
  if (model.MVO_VO_lijst.empty()) return hull_buoyancy(surface, model);

  const volume_properties gross = HYDLIB_buoyancy_with_added_volumes(surface, record);
  const weight_moments lost = HYDLIB_weight_of_contents(surface, record, content_pass::lost_buoyancy);
  // Subtracting moments moves the centre away from what is lost: 1000 t at 50 m less 100 t at 70 m
  // leaves 900 t at 43000 / 900 = 47.8 m.
  const ship_weight net = (weight_moments::of(gross) - lost).centred();
  double volume = gross.volume;
  if (model.MVO_netto_volume_uitvoer) {
    volume = divide_or_zero(net.weight, model.MVO_soortelijk_gewicht_gebruikt *
                                            Ruvoinstellingen.globale_Ruvoparameters.aanhangsel_coefficient);
  }
  return {volume, net.weight, net.lcg, net.tcg, net.vcg};
}

volume_properties HYDLIB_drijfvermogen_bij_positie(const water_surface& surface,
                                                   HYDLIB_resultaat_per_hoek_type& record) {
  if (record.in_vrije_trim_oplosser) record.vrije_trim_opgelost = false;
  return HYDLIB_net_buoyancy(surface, record);
}

volume_function buoyancy_of(HYDLIB_resultaat_per_hoek_type& record) {
  return [&record](const water_surface& surface) { return HYDLIB_drijfvermogen_bij_positie(surface, record); };
}

waterplane_volume_function buoyancy_and_waterplane_of(HYDLIB_resultaat_per_hoek_type& record) {
  return [&record](const water_surface& surface, std::optional<waterplane_moments>* waterplane) {
    const HYDLIB_MVO_type& model = *record.MVO;
    // Contents change the buoyancy in ways that the hull's waterplane does not tell.
    if (!waterplane || !model.MVO_VO_lijst.empty() || !model.MVO_romp_drijfvermogen || !factor_is_constant(model)) {
      // Tells the solver that there is no waterplane, also when an earlier position left one.
      if (waterplane) waterplane->reset();
      return HYDLIB_drijfvermogen_bij_positie(surface, record);
    }
    // This path passes by HYDLIB_drijfvermogen_bij_positie, so it has to clear the flag itself.
    if (record.in_vrije_trim_oplosser) record.vrije_trim_opgelost = false;
    return hull_buoyancy(surface, model, *waterplane);
  };
}

floating_position float_at_fixed_trim(double weight, const water_surface& start,
                                      HYDLIB_resultaat_per_hoek_type& record) {
  // Only the weight is matched, so the result need not be in balance for trim or heel.
  return integ_find_floating_position(weight, start, [&record](const water_surface& surface) {
    return HYDLIB_drijfvermogen_bij_positie(surface, record).weight;
  });
}

}  // namespace sombrelk
