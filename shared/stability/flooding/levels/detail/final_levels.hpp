#pragma once

// The flows of a step are those of its first instant, and kept up for all of it they can carry more than balances the
// pressures. So each level may end anywhere between where it began and where its pipes would take it.

#include <cstdint>

#include "stability/flooding/detail/flooding_trace.hpp"
#include "stability/flooding/levels/detail/reservoir_group.hpp"

namespace sombrelk {

/// How often the common level of a group lay nearer to the result than the levels that the pipes gave, and how often
/// not. The caller keeps it from step to step, so that the search learns where to start.
struct CF_startpunt_teller_type {
  std::int32_t schatting_beter = 0;
  std::int32_t schatting_slechter = 0;
};

/// The volume and moments of all the group's contents below one surface.
volume_moments CF_total_volume_at_level(const CF_group_type& group, const water_surface& surface);

/// Sets each reservoir's bounds from its volume at `hoekindex` and its `Delta`.
void bound_levels(CF_group_type& group, std::int32_t hoekindex, const flooding_trace& trace);

/// Finds each reservoir's `LiquidLevel` at the end of the step.
void find_final_levels(CF_group_type& group, CF_startpunt_teller_type& teller, const flooding_trace& trace);

}  // namespace sombrelk
