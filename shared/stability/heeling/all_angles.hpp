#pragma once

#include "stability/model/loading_condition.hpp"

namespace sombrelk {

/// Calculates every heel angle of a prepared model with its dynamic lever, on several threads where that pays. The
/// results do not depend on their number. Without an upright equilibrium it sets `MVO_geen_evenwicht`, marks every
/// other angle as failed, and does no more.
///
/// An angle that fails has `geen_evenwicht`, `failed_draught` and `failed_righting_arm`.
void HYDLIB_bereken_hydrostatica_voor_alle_hellingshoeken(HYDLIB_MVO_type& model, const HYDLIB_error_callback& melding);

}  // namespace sombrelk
