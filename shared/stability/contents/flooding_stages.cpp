/*
 * Works out what liquid a compartment holds at a stage of flooding, whether its critical point is
 * under water, and the one level that several open compartments share. The stage is the content's
 * filling percentage, by which its own liquid gives way to sea water. The common level is sought
 * over the compartments whose details at the angle say that the opening is immersed, so that flag
 * must be settled first. Each trial takes its densities from the stage mixture and writes its
 * outcome into those same details.
 */
#include "stability/contents/detail/flooding_stages.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/system/console.hpp"
#include "base/system/developer_mode.hpp"
#include "hull/solvers/level_search.hpp"
#include "stability/contents/detail/content_volume.hpp"

namespace sombrelk {
namespace {

/// m³. Less liquid than this has no density of its own.
constexpr double smallest_mixture = 0.001;
/// m³. A compartment that holds less has not been measured.
constexpr double smallest_compartment = 0.0001;
/// The level taken for a neighbour that was not named: over everything.
constexpr double level_without_neighbour = 1000;
/// A level beyond this is no real one.
constexpr double largest_level = 1e10;

// A missing neighbour gives a level of 1000 m, which puts an ordinary critical point under water.
// A neighbour's level beyond the limit in either direction counts as 0.
double level_at_critical_point(const HYDLIB_VO_type& content, double draught, std::int32_t angle_index) {
  if (content.kritische_opening == HYDLIB_kritische_opening_type::outside_water) return draught;
  if (!content.kritisch_ander_VO) return level_without_neighbour;
  const double level = content.kritisch_ander_VO->details(angle_index).niveau;
  return std::abs(level) > largest_level ? 0 : level;
}

}  // namespace

// The volume moves linearly from the own liquid to the final filling, and the density follows from
// the weights. With 10 m³ of 0.8 t/m³, a final volume of 50 m³, sea water of 1.025 and 50 percent,
// the volume is 5 + 25 = 30 m³ and the weight 4 + 25.625 t, so the density is 0.9875.
stage_liquid HYDLIB_stage_volume_and_density(const HYDLIB_VO_type& content, std::int32_t angle_index) {
  const HYDLIB_VO_perhoek_details_type& details = content.details(angle_index);
  const double own_volume = divide_or_zero(content.loaded_weight(), content.soortelijk_gewicht);
  if (!content.is_lek || (!details.lek_bij_hoek && !content.water_op_dek)) {
    return {own_volume, content.soortelijk_gewicht};
  }
  const double sea_density = content.MVO->MVO_soortelijk_gewicht_gebruikt;
  // Water on deck takes the whole compartment even where a final volume is defined.
  const bool fills_up = content.water_op_dek || !is_gedefinieerd(details.volume_volledig_gevuld);
  const double final_volume = fills_up ? content.maximum_volume : details.volume_volledig_gevuld;
  // An exchange tank skips the stages: it has its final volume of sea water at whatever
  // percentage.
  if (content.is_wisseltank) return {final_volume, sea_density};

  const double progress = content.vullingspercentage / 100.0;
  const double unlimited = (1 - progress) * own_volume + progress * final_volume;
  if (content.maximum_volume < smallest_compartment && unlimited >= smallest_compartment && is_developer_user()) {
    console_writeln("Mogelijke multi-threading fout m.b.t. maximum_volume, maximum_volume zou niet nul moeten zijn!!!");
  }
  const double volume = std::min<double>(unlimited, content.maximum_volume);
  // This comes before the division below, which a volume near zero would blow up.
  if (volume <= smallest_mixture || content.water_op_dek) return {volume, sea_density};
  return {volume, ((1 - progress) * content.loaded_weight() + progress * final_volume * sea_density) / volume};
}

bool HYDLIB_critical_point_immersed(const HYDLIB_VO_type& content, const water_surface& sea, std::int32_t angle_index) {
  if (content.kritische_opening == HYDLIB_kritische_opening_type::none) return true;
  const HYDLIB_MVO_type& model = *content.MVO;
  // With equal levels in the intermediate stages the geometry is not consulted: the flag already
  // stored for the angle decides.
  if (model.MVO_stadium_percentage < final_stage && model.MVO_gelijk_niveau_tussenstadia) {
    return content.details(angle_index).lek_bij_hoek;
  }
  // A neighbour's level is also taken as a plane with the trim and heel of the sea.
  const water_surface surface{level_at_critical_point(content, sea.level, angle_index), sea.trim, sea.heel};
  const auto immersed = [&](bool same_side) {
    return HYDLIB_depth_below_liquid_plane(surface, content.kritisch_punt, same_side) >= 0;
  };
  // A point exactly on the plane counts as immersed. A symmetrical point needs just one of its two
  // sides under.
  return immersed(true) || (content.kritisch_punt_symmetrisch && immersed(false));
}

// Changes the contents of the record's model, although the record itself is const. With no open
// compartment it returns empty moments and leaves the details alone.
weight_moments flood_to_common_level(double stage_weight, const water_surface& sea,
                                     const HYDLIB_resultaat_per_hoek_type& record) {
  std::vector<HYDLIB_VO_type*> flooding;
  for (HYDLIB_VO_type& content : record.MVO->MVO_VO_lijst) {
    const bool open = content.vo_soort == content_kind::ordinary && content.is_lek;
    if (open && content.details(record.index).opening_onder_water) flooding.push_back(&content);
  }
  if (flooding.empty()) return {};

  const auto fill_to = [&](const water_surface& surface) {
    weight_moments total;
    for (HYDLIB_VO_type* content : flooding) {
      const volume_moments liquid = HYDLIB_integrate_VO(surface, *content);
      const auto load = weight_moments::of(liquid, HYDLIB_stage_volume_and_density(*content, record.index).density);
      HYDLIB_VO_perhoek_details_type& details = content->details(record.index);
      details.niveau = surface.level;
      details.gewicht = load.weight;
      store_volume_and_centre(details, liquid);
      total += load;
    }
    return total;
  };
  // The search starts from the level of the last compartment in the list; trim and heel stay those
  // of the sea.
  water_surface common{flooding.back()->details(record.index).niveau, sea.trim, sea.heel};
  common.level = integ_floating_position(stage_weight, common, [&](const water_surface& trial) {
                   return fill_to(trial).weight;
                 }).level;
  // The last trial need not have been at the level found. Filling once more makes the stored
  // details and the returned moments belong to the same level.
  return fill_to(common);
}

}  // namespace sombrelk
