#pragma once

// The results of a model as one curve over signed angles, starboard positive, whichever sides were calculated.

#include <cstdint>
#include <optional>

#include "stability/model/detail/loading_condition.hpp"

namespace sombrelk {

enum class sea_state { still_water, wave_crest, wave_trough };

/// The record with its angle and its arms negated, and marked as of `side` if one is given.
HYDLIB_resultaat_per_hoek_type HYDLIB_spiegel_resultaat(HYDLIB_resultaat_per_hoek_type record,
                                                        std::optional<heel_side> side);

/// Place 1 to `MVO_aantal_hoeken_beide_zijden` of the curve, from port to starboard. A side that was not calculated is
/// the mirror image of the other, corrected for the arm that the ship has upright.
HYDLIB_resultaat_per_hoek_type HYDLIB_resultaat_beide_zijden(const HYDLIB_MVO_type& model, std::int32_t place,
                                                             sea_state sea);

/// The same in still water.
HYDLIB_resultaat_per_hoek_type HYDLIB_resultaat_in_lijst(const HYDLIB_MVO_type& model, std::int32_t place);

/// Angle `number` of one side, unsigned, where 1 is the upright. If only one side was calculated it is that side.
HYDLIB_resultaat_per_hoek_type HYDLIB_resultaat_op_zijde(const HYDLIB_MVO_type& model, std::int32_t number,
                                                         heel_side side);

}  // namespace sombrelk
