/*
 * Turns the volumes that the pipes would carry in a step into the levels at which the contents
 * end. bound_levels comes first: it needs Delta to be summed already, and gives every reservoir
 * its bounds and a first LiquidLevel. find_final_levels then takes one of three routes: following
 * the waterline when there is sea water alone, or balancing pressures from either an estimated
 * common level or the levels that the pipes gave. The caller's counter decides between the last
 * two. Whatever the route, levels that nearly agree are made equal at the end.
 */
#include "stability/flooding/levels/detail/final_levels.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "hull/solvers/level_search.hpp"
#include "stability/contents/detail/content_volume.hpp"
#include "stability/flooding/levels/detail/free_levels.hpp"

namespace sombrelk {
namespace {

/// The common level is tried this often before its record counts.
constexpr std::int32_t trial_steps = 10;

// Used twice: for a content that counts as standing at the waterline, and for levels close enough
// to be made equal.
constexpr double same_level = 0.0005;  // metres
constexpr double at_bound = 0.001;     // metres

std::vector<double> levels_of(const CF_group_type& group) {
  std::vector<double> levels;
  for (const group_reservoir& reservoir : group.reservoirs) levels.push_back(reservoir.LiquidLevel);
  return levels;
}

double mean_level(const CF_group_type& group) {
  double sum = 0;
  for (const group_reservoir& reservoir : group.reservoirs) sum += reservoir.LiquidLevel;
  return sum / static_cast<double>(group.reservoirs.size());
}

double distance_to(const CF_group_type& group, const std::vector<double>& levels) {
  double sum = 0;
  for (std::size_t r = 0; r < levels.size(); ++r) sum += std::abs(group.reservoirs[r].LiquidLevel - levels[r]);
  return sum;
}

// Ten counted steps use the estimate whatever comes of them. After that it must have won more
// often than it lost: 6 against 4 keeps it, 5 against 5 does not. Once it is dropped nothing here
// counts further, so the verdict holds for as long as the caller keeps the same counter.
bool trusts_estimate(const CF_startpunt_teller_type& teller) {
  return teller.schatting_beter + teller.schatting_slechter < trial_steps ||
         teller.schatting_beter > teller.schatting_slechter;
}

/// Where all would stand in the end, were they one liquid.
double common_level_of(const CF_group_type& group) {
  // Levels are heights above the outside water, so the sea stands at 0.
  if (group.open_naar_zee) return 0;
  double volume = 0;
  double start = 0;
  for (const group_reservoir& reservoir : group.reservoirs) {
    // Pipes within the group move liquid about but leave this sum as it is, so the volumes before
    // the step will do.
    volume += reservoir.data().cf_volume;
    // LiquidLevel may still be -1000 or 1000 for an empty or full content. Clamping keeps such a
    // mark from pulling the mean far away from the real levels.
    start += std::clamp(reservoir.LiquidLevel, reservoir.LowestLevel, reservoir.HighestLevel);
  }
  // The search moves a surface until the group holds `volume` below it. What it finds is then
  // turned back into a height above the outside water.
  const auto held = [&](const water_surface& surface) { return CF_total_volume_at_level(group, surface).volume; };
  const water_surface surface = group.drijfstand.surface_at(start / static_cast<double>(group.reservoirs.size()));
  return HYDLIB_level_of_z(group.drijfstand.water, integ_find_floating_position(volume, surface, held).level);
}

/// Sea water alone needs no search. Every content takes what its pipes bring, but stops at the waterline; only another
/// that stands beyond can take it further.
void follow_the_sea(CF_group_type& group) {
  // Both start at 0, so that the waterline lies within the range even if all contents stand on one
  // side of it.
  double lowest = 0;
  double highest = 0;
  for (const group_reservoir& reservoir : group.reservoirs) {
    if (reservoir.content->is_lek) continue;
    lowest = std::min(lowest, reservoir.initial_level);
    highest = std::max(highest, reservoir.initial_level);
  }
  for (group_reservoir& reservoir : group.reservoirs) {
    // A content that began above the waterline may not fall below 0, and one that began below may
    // not rise above the highest other start. With starts of -2 and 0.5, the lower one may rise to
    // 0 and no further, even if its pipes would take it to 1. One that began within half a
    // millimetre of the waterline may go either way, as far as the extremes.
    const double stopped = std::clamp(reservoir.LiquidLevel, reservoir.initial_level > same_level ? 0 : lowest,
                                      reservoir.initial_level < -same_level ? 0 : highest);
    // This also turns a mark of -1000 or 1000 into a real level. A breach has both bounds at 0,
    // and so ends at the waterline.
    reservoir.LiquidLevel = std::clamp(stopped, reservoir.LowestLevel, reservoir.HighestLevel);
  }
}

/// m³ that a content gains by going to its `LiquidLevel`. A breach is part of the sea, and gains nothing.
double gain_of(const group_reservoir& reservoir, const CF_floating_position_type& position) {
  if (reservoir.content->is_lek) return 0;
  return CF_cached_volume_at_level(*reservoir.content, position, reservoir.LiquidLevel).volume -
         reservoir.data().cf_volume;
}

/// The pipes go on filling a full content and drawing from an empty one. So that this makes or loses no liquid, those
/// that rise or fall are held back until the group changes by no more than the sea gives or takes.
void keep_within_exchange(CF_group_type& group) {
  // Both sums are positive. They are complete before any level changes, so that all rising
  // contents are cut by one share, and all falling ones by another.
  double risen = 0;
  double fallen = 0;
  for (const group_reservoir& reservoir : group.reservoirs) {
    const double gain = gain_of(reservoir, group.drijfstand);
    (gain > 0 ? risen : fallen) += std::abs(gain);
  }
  for (group_reservoir& reservoir : group.reservoirs) {
    const double gain = gain_of(reservoir, group.drijfstand);
    // A breach leaves here too. For the others a gain that is not zero also means that the sum it
    // is divided by below is not zero.
    if (gain == 0) continue;
    // If contents rise by 10 m³ while others fall by 4 and the sea gives 3, each rise is cut to (4
    // + 3) / 10 = 0.7 of itself, and 7 m³ is what there was to receive. Both sides cannot be cut
    // at once, as the sea's volumes are not negative.
    const double share = gain > 0 ? (fallen + group.from_sea) / risen : (risen + group.to_sea) / fallen;
    if (share >= 1) continue;
    const double volume = reservoir.data().cf_volume + share * gain;
    reservoir.LiquidLevel =
        CF_level_for_volume(*reservoir.content, group.drijfstand, volume, reservoir.LiquidLevel).limited;
  }
}

void trace_levels(const CF_group_type& group, const flooding_trace& trace) {
  trace.line("Reservoir", trace_word{"LiquidLevel", 15}, trace_word{"LowestLevel", 15}, trace_word{"HighestLevel", 15});
  for (std::int32_t number = 1; const group_reservoir& reservoir : group.reservoirs) {
    trace.line(trace_integer{number++, 9}, trace_general{reservoir.LiquidLevel, 15},
               trace_general{reservoir.LowestLevel, 15}, trace_general{reservoir.HighestLevel, 15});
  }
}

void trace_places_within_bounds(const CF_group_type& group, const flooding_trace& trace) {
  trace.line("Na NLopt of alternatieven");
  for (std::int32_t number = 1; const group_reservoir& reservoir : group.reservoirs) {
    // For the trace alone. Where the bounds lie close together a level can count as being at both.
    const bool at_lowest = std::abs(reservoir.LiquidLevel - reservoir.LowestLevel) < at_bound;
    const bool at_highest = std::abs(reservoir.LiquidLevel - reservoir.HighestLevel) < at_bound;
    trace.line(number++, at_lowest, !at_lowest && !at_highest, at_highest);
  }
}

void balance_pressures(CF_group_type& group, const flooding_trace& trace) {
  free_levels problem = CF_select_free_levels(group);
  trace.line("Before NLOPT; number of free liquid levels", static_cast<std::int32_t>(problem.niveaus.size()));
  trace_levels(group, trace);
  // The solver works on copies of the levels, so they must be copied back before anything reads
  // LiquidLevel. Contents without room to move keep the level they came with.
  solve_free_levels(problem, trace);
  CF_copy_free_levels_back(problem);
  trace_places_within_bounds(group, trace);
}

/// Starts as near to `common_level` as the bounds allow, and keeps count of whether that helped.
void balance_from_estimate(CF_group_type& group, double common_level, CF_startpunt_teller_type& teller,
                           const flooding_trace& trace) {
  trace.line("Common_levels ", common_level);
  // Kept before the loop overwrites them, as the result is compared with both starting points.
  const std::vector<double> from_pipes = levels_of(group);
  for (group_reservoir& reservoir : group.reservoirs) {
    reservoir.LiquidLevel = std::clamp(common_level, reservoir.LowestLevel, reservoir.HighestLevel);
  }
  // Taken after the clamping, so that the record judges the start really used and not the bare
  // common level.
  const std::vector<double> estimate = levels_of(group);
  balance_pressures(group, trace);
  // The sums of the distances are compared, and a tie counts against the estimate.
  ++(distance_to(group, estimate) < distance_to(group, from_pipes) ? teller.schatting_beter
                                                                   : teller.schatting_slechter);
}

/// Levels that all but agree are made to, so that the flow between them ends.
void snap_levels(CF_group_type& group, std::optional<double> common_level) {
  // Divides by the number of reservoirs, so the group may not be empty; find_final_levels sees to
  // that.
  const double mean = mean_level(group);
  const auto near_mean = [&](double level) { return std::abs(level - mean) <= same_level; };
  if (!std::ranges::all_of(group.reservoirs, near_mean, &group_reservoir::LiquidLevel)) return;
  // Levels of 1.0002 and 1.0000 both become 1.0001, unless the common level lies within half a
  // millimetre of that mean. At sea this gives exactly 0. No level moves by more than about a
  // millimetre.
  const double level = common_level && near_mean(*common_level) ? *common_level : mean;
  for (group_reservoir& reservoir : group.reservoirs) reservoir.LiquidLevel = level;
}

}  // namespace

volume_moments CF_total_volume_at_level(const CF_group_type& group, const water_surface& surface) {
  volume_moments total;
  for (const group_reservoir& reservoir : group.reservoirs) total += HYDLIB_integrate_VO(surface, *reservoir.content);
  return total;
}

void bound_levels(CF_group_type& group, std::int32_t hoekindex, const flooding_trace& trace) {
  constexpr int width = 22;
  trace.line("Reservoir", trace_word{"InitialVolume", 15}, trace_word{"Volume+ingress", 15},
             trace_word{"InitialLevelLimited", width}, trace_word{"FinalLevelLimited", width},
             trace_word{"InitialLevelUnLimited", width}, trace_word{"FinalLevelUnLimited", width});
  const CF_floating_position_type& position = group.drijfstand;
  for (std::int32_t number = 1; group_reservoir & reservoir : group.reservoirs) {
    HYDLIB_VO_type& content = *reservoir.content;
    // Must come before the two searches below, which need the limits at this floating position.
    measure_level_limits(content, position);
    const HYDLIB_VO_perhoek_details_type& details = content.details(hoekindex);
    const double volume = details.volume + reservoir.Delta;
    const content_level before =
        CF_level_for_volume(content, position, details.volume, HYDLIB_level_of_z(position.water, details.niveau));
    // Starts from the level just found, as the step may change it little.
    const content_level after = CF_level_for_volume(content, position, volume, before.limited);

    reservoir.initial_level = before.limited;
    // An empty or full content gets -1000 or 1000 here, so code that needs a real height must
    // clamp it first.
    reservoir.LiquidLevel = after.unlimited;
    // Delta may have either sign. A content that drops from 1.2 to 0.8 gets bounds of 0.8 and 1.2.
    // A breach is held at the waterline.
    reservoir.LowestLevel = content.is_lek ? 0 : std::min(before.limited, after.limited);
    reservoir.HighestLevel = content.is_lek ? 0 : std::max(before.limited, after.limited);
    // Copied so that routines that receive the content, and not its group_reservoir, can see the
    // bounds.
    reservoir.data().laagste_niveau = reservoir.LowestLevel;
    reservoir.data().hoogste_niveau = reservoir.HighestLevel;
    trace.line(trace_integer{number++, 9}, trace_fixed{details.volume, 15}, trace_fixed{volume, 15},
               trace_fixed{before.limited, width}, trace_fixed{after.limited, width},
               trace_fixed{before.unlimited, width}, trace_fixed{after.unlimited, width});
  }
}

void find_final_levels(CF_group_type& group, CF_startpunt_teller_type& teller, const flooding_trace& trace) {
  if (group.reservoirs.empty()) return;
  std::optional<double> common_level;
  if (group.open_naar_zee && group.all_densities_are_equal) {
    common_level = 0;
    follow_the_sea(group);
    // Must follow follow_the_sea, since it measures the gains at the levels set there.
    keep_within_exchange(group);
  } else if (trusts_estimate(teller)) {
    // Reads LiquidLevel as the pipes left it, so it must run before balance_from_estimate
    // overwrites that.
    common_level = common_level_of(group);
    balance_from_estimate(group, *common_level, teller, trace);
  } else {
    balance_pressures(group, trace);
  }
  snap_levels(group, common_level);
  for (std::int32_t number = 1; const group_reservoir& reservoir : group.reservoirs) {
    trace.line(number++, reservoir.LiquidLevel, "      <=== resulting levels");
  }
}

}  // namespace sombrelk
