#pragma once

#include "hull/solvers/level_and_trim.hpp"
#include "stability/model/detail/loading_condition.hpp"

namespace sombrelk {

/// From the given weight and the contents that move or leak, finds the intact weight and the fixed weight with their
/// centres and free-surface corrections.
void HYDLIB_bepaal_gewichten(HYDLIB_MVO_type& model, const HYDLIB_error_callback& melding);

/// Sets the weight, LCG and TCG with which the ship and its contents float at the upright draught and trim, and divides
/// the weights anew.
void HYDLIB_gewicht_uit_diepgang(HYDLIB_MVO_type& model, const HYDLIB_error_callback& melding);

/// `MVO_vast_gewicht` with its centre.
ship_weight fixed_weight(const HYDLIB_MVO_type& model);

/// What the net buoyancy carries before anything shifts: the fixed weight and the intact contents as loaded.
ship_weight carried_weight(const HYDLIB_MVO_type& model);

}  // namespace sombrelk
