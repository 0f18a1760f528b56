#pragma once

#include "stability/model/loading_condition.hpp"

namespace sombrelk {

/// Sets `MVO_diepgang`, `MVO_trim` and the rest of the model's position at a heel (starboard positive), linearly
/// between the angles on either side. A heel outside the calculated angles gives the upright position.
void HYDLIB_set_floating_position_at_heel(const computed_MVO& computed, float helling);

/// The same, from a record that was calculated at the heel itself. Its angle and arms have the signs of
/// `HYDLIB_resultaat_in_lijst`, and the contents' details of its `index` are those at that heel.
void set_floating_position_from_record(const computed_MVO& computed, const HYDLIB_resultaat_per_hoek_type& at_heel);

}  // namespace sombrelk
