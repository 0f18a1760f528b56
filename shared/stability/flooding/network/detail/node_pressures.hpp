#pragma once

// The pressures that go with a set of flows, and what the nodes and their valves make of them.

#include <cstdint>

#include "stability/flooding/detail/flooding_trace.hpp"
#include "stability/flooding/network/detail/network.hpp"

namespace sombrelk {

/// Sets the pressures of all vertices and pipes that a reservoir reaches. Each reservoir starts from its depth below
/// the outside water, whatever its own level.
void CF_walk_pressures(CF_network_type& network, const flooding_trace& trace = {});

/// Whether a pipe is obstructed after a look at one of its ends, given whether it was before. A node that is shut or
/// has no liquid obstructs it. A relief valve decides by itself, either way, and remembers that it opened.
bool CF_check_node(CF_network_type& network, std::int32_t vertex_number, std::int32_t pipe_number, bool obstructed,
                   const flooding_trace& trace = {});

}  // namespace sombrelk
