#pragma once

#include "stability/model/loading_condition.hpp"

namespace sombrelk {

/// Makes a filled model ready for its heel angles: connects the contents, divides the weight, and floats the ship
/// upright with its tanks as loaded. `MVO_geen_evenwicht` tells when it does not float. With `alleen_indien_nodig` a
/// model that was prepared before is left alone.
[[nodiscard]] prepared_MVO HYDLIB_prepareer_MVO(const filled_MVO& filled, bool alleen_indien_nodig,
                                                const HYDLIB_error_callback& melding);

}  // namespace sombrelk
