#pragma once

// Whether a damaged compartment floods, and what it holds on the way to the final stage. An intermediate stage builds
// on the details that the final stage left, so calculate that first. At an angle that it never reached, as when the
// ship sinks upright, the compartment is taken to fill up.

#include <cstdint>

#include "hull/water_surface.hpp"
#include "stability/model/detail/loading_condition.hpp"
#include "stability/model/detail/weight_moments.hpp"

namespace sombrelk {

struct stage_liquid {
  double volume;
  double density;
};

/// The mixture of its own liquid and outside water that a content holds at its stage.
stage_liquid HYDLIB_stage_volume_and_density(const HYDLIB_VO_type& content, std::int32_t angle_index);

/// Whether water reaches the critical point of a content of a model that floats at `sea`. Intermediate stages with a
/// common level take over the answer of the final stage.
bool HYDLIB_critical_point_immersed(const HYDLIB_VO_type& content, const water_surface& sea, std::int32_t angle_index);

/// Spreads `stage_weight` over the compartments that flood at the angle of `record`, to one common level.
weight_moments flood_to_common_level(double stage_weight, const water_surface& sea,
                                     const HYDLIB_resultaat_per_hoek_type& record);

}  // namespace sombrelk
