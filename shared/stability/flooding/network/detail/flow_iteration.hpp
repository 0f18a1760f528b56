#pragma once

#include "stability/flooding/detail/flooding_trace.hpp"
#include "stability/flooding/network/detail/network.hpp"

namespace sombrelk {

/// Finds the flows in a network whose graph is built, by Newton's method on the balance of every node and the pressure
/// round every loop. After each round the pressures decide anew which pipes are obstructed.
void iterate_flows(CF_network_type& network, const CF_parameters_type& parameters, double tijdstap,
                   const flooding_trace& trace);

}  // namespace sombrelk
