#pragma once

#include "stability/model/detail/loading_condition.hpp"

namespace sombrelk {

/// Finds what is the same at every angle, once the upright draught is known: the wind moment and the reference weight.
void prepare_righting_arms(HYDLIB_MVO_type& model);

/// Fills in the buoyancy, the weight and the righting arm of a record whose floating position has been searched.
void compute_righting_arm(HYDLIB_resultaat_per_hoek_type& record);

}  // namespace sombrelk
