#pragma once

#include "stability/model/loading_condition.hpp"

namespace sombrelk {

/// Sets `MVO_diepgang`, `MVO_trim` and the rest of the model's position at a heel (starboard positive), linearly
/// between the angles on either side. A heel outside the calculated angles gives the upright position.
void HYDLIB_set_floating_position_at_heel(HYDLIB_MVO_type& model, float helling);

}  // namespace sombrelk
