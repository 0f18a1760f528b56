/*
 * Turns networks into a graph for path searches by numbering the connections, adding an edge for
 * each segment with two known ends, and then linking connections at the same compartment. Vertex
 * numbers run on from one network to the next, and parallel lists lead from a vertex or edge back
 * to its record. Those lists hold pointers, so the networks must outlive the graph and stay
 * unchanged while it is used.
 */
#include "layout/piping/network_graph.hpp"

#include <algorithm>
#include <limits>

#include "layout/piping/model.hpp"

namespace sombrelk {
namespace {

// Adds in 64 bits and caps at the 32-bit maximum, so many closed valves on one segment cannot make
// the weight wrap to a negative value. A weight of 500 becomes 2147983.
std::int32_t blocked(std::int32_t weight) {
  return static_cast<std::int32_t>(
      std::min<std::int64_t>(std::int64_t{weight} + blocking_weight, std::numeric_limits<std::int32_t>::max()));
}

/// What the components of a segment do to its edge.
void apply_components(graph_edgeinfo_type& edge, const PipingNetworkSegment_type& segment, valve_states valves) {
  if (valves != valve_states::close) return;
  for (const PipingComponent_type& component : segment.components) {
    if (component.kind == PipingComponent_kind::valve && !component.valve_normally_open) {
      edge.weight = blocked(edge.weight);
    } else if (component.kind == PipingComponent_kind::check_valve) {
      // Any flow direction other than 1 counts as backward.
      const bool forward = component.flow_direction == 1;
      const edge_directions free = forward ? edge_directions::forward : edge_directions::backward;
      const edge_directions against = forward ? edge_directions::backward : edge_directions::forward;
      // An earlier check valve already left just the opposite direction open, so nothing can pass:
      // the edge is blocked and its direction kept.
      if (edge.directions == against)
        edge.weight = blocked(edge.weight);
      else
        edge.directions = free;
    }
  }
}

/// The vertex of the last connection of the network that has the GUID, or 0.
std::int32_t vertex_of(const PipingNetwork_type& network, std::int32_t first, const GUID_type& guid) {
  // Vertices start at 1, which leaves 0 free to mean not found. With `first` 4, the connection at
  // index 2 is vertex 6.
  std::int32_t vertex = 0;
  for (std::size_t k = 0; k < network.connections.size(); ++k)
    if (network.connections[k].GUID == guid) vertex = first + static_cast<std::int32_t>(k);
  return vertex;
}

}  // namespace

piping_graph build_network_graph(std::span<const PipingNetwork_type* const> networks, valve_states valves) {
  piping_graph result;
  for (const PipingNetwork_type* network : networks) {
    const std::int32_t first = result.graph.vertex_count + 1;
    for (const PipingConnection_type& connection : network->connections) {
      result.connections.push_back(&connection);
      result.networks.push_back(network);
      ++result.graph.vertex_count;
    }
    for (const PipingNetworkSegment_type& segment : network->segments) {
      const std::int32_t from = vertex_of(*network, first, segment.from_connection_GUID);
      const std::int32_t to = vertex_of(*network, first, segment.to_connection_GUID);
      if (from == 0 || to == 0) {
        result.loose_segments.push_back(&segment);
        continue;
      }
      // Negative weights are raised to 0, since Dijkstra's method needs weights that are not
      // negative.
      graph_edgeinfo_type edge{.weight = std::max(segment.path_weights[1], 0), .from = from, .to = to};
      apply_components(edge, segment, valves);
      result.graph.edges.push_back(edge);
      result.segments.push_back(&segment);
    }
  }
  for (std::int32_t i = 1; i <= result.graph.vertex_count; ++i) {
    const PipingConnection_type& a = *result.connections[i];
    if (a.kind != PipingComponent_kind::compartment) continue;
    // Pairs each compartment connection with the later ones, across networks too. Three ends at
    // one compartment give three links.
    for (std::int32_t j = i + 1; j <= result.graph.vertex_count; ++j) {
      const PipingConnection_type& b = *result.connections[j];
      if (b.kind != PipingComponent_kind::compartment || b.connected_to_GUID != a.connected_to_GUID) continue;
      result.graph.edges.push_back({.weight = 0, .from = i, .to = j});
      // Keeps `segments` in step with `edges`.
      result.segments.push_back(nullptr);
    }
  }
  return result;
}

piping_graph build_graph_of_network(const PipingNetwork_type& network, valve_states valves) {
  const PipingNetwork_type* const list[] = {&network};
  return build_network_graph(list, valves);
}

bool network_has_geometry(const PipingNetwork_type& network) {
  switch (network.geometry_mode) {
    case without_geometry:
      return false;
    case as_general_default:
      return current_piping().general.default_geometry_mode == with_geometry;
    default:
      return true;
  }
}

}  // namespace sombrelk
