#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "stability/flooding/detail/flooding_trace.hpp"
#include "stability/flooding/levels/detail/content_levels.hpp"
#include "stability/flooding/network/detail/network.hpp"

namespace sombrelk {

/// One content during a step.
struct group_reservoir {
  HYDLIB_VO_type* content;
  double Delta = 0;          ///< m³ that the pipes would add
  double initial_level = 0;  ///< before the step
  double LiquidLevel = 0;    ///< after it, as far as that is known
  /// Its bounds: the initial level and the one that `Delta` would give.
  double LowestLevel = 0;
  double HighestLevel = 0;
  double resulting_volume = 0;

  CF_internal_flow_data_type& data() const { return *content->cf_data; }
};

/// Networks that share contents, so that their levels must be found together. It may be of any size.
struct CF_group_type {
  CF_floating_position_type drijfstand;
  std::vector<CF_network_type*> netwerken;
  std::vector<group_reservoir> reservoirs;
  bool open_naar_zee = false;
  double from_sea = 0;  ///< m³ that the pipes take from the sea, or from a content that is open to it
  double to_sea = 0;    ///< and that they bring there
  bool all_densities_are_equal = true;
  double laagste_knoop_niveau = 1e10;  ///< of the lowest connection, where pressures are compared
};

/// Adds a network and those of its contents that are new to the group.
void CF_group_add_network(CF_group_type& group, CF_network_type& network);

/// The first of `networks`, with all others that reach it through shared contents and have no group yet.
CF_group_type gather_group(std::span<CF_network_type* const> networks, const CF_floating_position_type& position);

/// Finds whether the group is open to the sea and whether it holds one liquid. If so, all its contents get that one's
/// specific gravity.
void compare_densities(CF_group_type& group);

/// Sums the volumes that the pipes carry into each reservoir's `Delta`.
void sum_carried_volumes(CF_group_type& group, const flooding_trace& trace);

/// Sums `from_sea` and `to_sea`. A group whose only ways to the sea are shut or dry is not open to it in this step.
void sum_exchange_with_sea(CF_group_type& group);

/// Sets `laagste_knoop_niveau`, once the densities are compared.
void find_lowest_connection(CF_group_type& group, const flooding_trace& trace);

}  // namespace sombrelk
