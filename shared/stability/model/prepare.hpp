#pragma once

#include "stability/model/loading_condition.hpp"

namespace sombrelk {

/// Makes a filled model ready for its heel angles: connects the contents, divides the weight, and floats the ship
/// upright with its tanks as loaded. `MVO_geen_evenwicht` tells when it does not float. With `alleen_indien_nodig` a
/// model that was prepared before is left alone.
void HYDLIB_prepareer_MVO(HYDLIB_MVO_type& model, bool alleen_indien_nodig, const HYDLIB_error_callback& melding);

}  // namespace sombrelk
