#pragma once

#include <cstdint>

#include "stability/model/loading_condition.hpp"

namespace sombrelk {

/// What is calculated at each angle besides its position and righting arm.
enum class angle_extras : std::uint8_t {
  dynamic_levers,  ///< `dynamische_arm`, the area under the curve from the static heel
  none,            ///< `dynamische_arm` keeps whatever it held
};

/// Calculates every heel angle of a prepared model, with the `extras` asked for, on several threads where that pays.
/// The results do not depend on their number. Without an upright equilibrium it sets `MVO_geen_evenwicht`, marks every
/// other angle as failed, and does no more.
///
/// An angle that fails has `geen_evenwicht`, `failed_draught` and `failed_righting_arm`.
[[nodiscard]] computed_MVO HYDLIB_bereken_hydrostatica_voor_alle_hellingshoeken(
    const prepared_MVO& prepared, const HYDLIB_error_callback& melding,
    angle_extras extras = angle_extras::dynamic_levers);

}  // namespace sombrelk
