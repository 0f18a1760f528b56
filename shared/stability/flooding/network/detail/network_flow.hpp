#pragma once

#include <cstdint>

#include "stability/flooding/detail/flooding_trace.hpp"
#include "stability/flooding/detail/waterplane_levels.hpp"
#include "stability/flooding/network/detail/network.hpp"

namespace sombrelk {

/// More reservoirs than this in one network are reported as an internal error, and then calculated all the same.
inline constexpr std::int32_t CF_max_aantal_reservoirs = 200;

struct CF_flow_options {
  std::int32_t hoekindex = 0;  ///< the contents' details that hold their levels
  double tijdstap = 1;         ///< seconds
  /// Leave out the pipes that are narrower anywhere than `minimum_doorstroomoppervlak`.
  bool alleen_onmiddellijk = false;
  /// Only measure the network: its flows and carried volumes stay as they are.
  bool statisch = false;
};

struct CF_flow_outcome {
  bool signaal_gevonden = false;  ///< with `alleen_onmiddellijk`: a pipe with a `signaal` is wide enough
};

/// Finds the flow in every pipe at the present levels of the reservoirs, and the volume that it carries in one step.
/// `CF_internal_quantity_limitation` then moves the liquid.
CF_flow_outcome CF_network_flow(CF_network_type& network, const waterplane& water, const CF_parameters_type& parameters,
                                const CF_flow_options& options, const flooding_trace& trace = {});

}  // namespace sombrelk
