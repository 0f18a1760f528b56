#pragma once

#include <cstdint>
#include <span>

#include "hull/water_surface.hpp"
#include "stability/flooding/detail/flooding_trace.hpp"
#include "stability/flooding/levels/detail/final_levels.hpp"
#include "stability/flooding/network/detail/network.hpp"

namespace sombrelk {

/// Completes a step of `tijdstap` seconds for which `CF_network_flow` has been through every network. It moves the
/// volumes that the pipes carry, but no more than balances the pressures, and mixes the liquids. The contents get their
/// new weight, centre and specific gravity, also in their `cf_data` and their details at `hoekindex`. The levels in
/// those details are the caller's to find again before the next step, along with the ship's new `drijfstand`.
void CF_internal_quantity_limitation(const HYDLIB_MVO_type& mvo, std::span<CF_network_type* const> netwerken,
                                     const water_surface& drijfstand, CF_startpunt_teller_type& teller,
                                     std::int32_t hoekindex, double tijdstap, const flooding_trace& trace = {});

}  // namespace sombrelk
