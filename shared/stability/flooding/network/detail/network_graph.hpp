#pragma once

// What is done to a network before its flows can be solved.

#include <cstdint>

#include "stability/flooding/detail/flooding_trace.hpp"
#include "stability/flooding/detail/waterplane_levels.hpp"
#include "stability/flooding/network/detail/network.hpp"

namespace sombrelk {

/// Sets the height of every vertex, and the level and potential of the reservoirs from their contents' details at
/// `hoekindex`.
void measure_vertices(CF_network_type& network, const waterplane& water, std::int32_t hoekindex,
                      const flooding_trace& trace);

/// Moves each reservoir whose connection stands dry to a new vertex below its surface, with a pipe up to the old one.
void submerge_dry_connections(CF_network_type& network, const flooding_trace& trace);

/// Adds an internal pipe from the reference vertex to each reservoir, so that a path between two of them is a loop.
void tie_reservoirs(CF_network_type& network);

/// Makes `network.graph`, with its edges in the order of the pipes. Only the first `own_pipes` can be impassable: by
/// being, or ending in a node that is, narrower than `least_area`.
void build_graph(CF_network_type& network, std::int32_t own_pipes, double least_area);

/// Writes the tables of vertices and edges.
void trace_graph(const CF_network_type& network, const flooding_trace& trace);

}  // namespace sombrelk
