#pragma once

#include "settings/record.hpp"
#include "stability/model/loading_condition.hpp"

namespace sombrelk {

/// Copies the calculation choices of `instellingen` into the model and lays out its heel angles, with the side of heel
/// for damage or for intact stability. Filling again after preparing a model that leaks switches cross-flooding on if
/// the settings choose it, and then adds every whole degree to the angles. Angles that do not fit are reported.
[[nodiscard]] filled_MVO HYDLIB_vul_MVO_met_Ruvoinstellingen(HYDLIB_MVO_type& model,
                                                             const Ruvoinstellingen_type& instellingen,
                                                             bool voor_lekberekening,
                                                             const HYDLIB_error_callback& melding);

}  // namespace sombrelk
