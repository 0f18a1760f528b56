#pragma once

// A piping network as a weighted graph: a vertex for each connection, an edge for each segment, and an edge of weight
// 0 between two ends at the same compartment, through which water passes.

#include <cstdint>
#include <span>
#include <vector>

#include "geom/shortest_paths.hpp"
#include "layout/piping/records.hpp"

namespace sombrelk {

/// Added to an edge that a closed valve, or check valves against each other, close. A path of this length counts as
/// closed for de-aeration, while `unreachable_distance` stands for no path at all.
inline constexpr std::int32_t blocking_weight = 2147483;

enum class valve_states { ignored, close };

struct piping_graph {
  graph_type graph;
  /// By vertex, from 1: the connection and its network. Element 0 is not used.
  std::vector<const PipingConnection_type*> connections{nullptr};
  std::vector<const PipingNetwork_type*> networks{nullptr};
  /// By edge: its segment, null for a link through a compartment.
  std::vector<const PipingNetworkSegment_type*> segments;
  /// Segments that have no edge, since an end names no connection of their network.
  std::vector<const PipingNetworkSegment_type*> loose_segments;
};

/// The graph of these networks, in their order. With `close`, a valve that is not normally open blocks its segment
/// and a check valve makes it one-way.
piping_graph build_network_graph(std::span<const PipingNetwork_type* const> networks, valve_states valves);
piping_graph build_graph_of_network(const PipingNetwork_type& network, valve_states valves);

/// Mode 0 without, 1 with, 2 as the general record's default; any other mode counts as with geometry.
bool network_has_geometry(const PipingNetwork_type& network);

}  // namespace sombrelk
