#pragma once

#include "stability/flooding/detail/flooding_trace.hpp"
#include "stability/flooding/network/detail/network.hpp"

namespace sombrelk {

/// Follows the flows downstream from the sea and the reservoirs, and sets the volume and weight that arrive at every
/// vertex in `tijdstap` seconds. Liquids that meet go on as their mixture.
void CF_propagate_densities(CF_network_type& network, double tijdstap, const flooding_trace& trace = {});

}  // namespace sombrelk
