#pragma once

#include "hull/water_surface.hpp"
#include "stability/model/detail/loading_condition.hpp"
#include "stability/model/detail/weight_moments.hpp"

namespace sombrelk {

/// The pass in which the flooded compartments count at the model's present stage.
content_pass flooding_pass(const HYDLIB_MVO_type& model);

/// Brings the contents that count in `pass` to a ship that floats at `sea`, and gives their weight. Each one's level,
/// volume and centre go to its details for the angle of `record`; the level is where its next search starts.
weight_moments HYDLIB_weight_of_contents(const water_surface& sea, const HYDLIB_resultaat_per_hoek_type& record,
                                         content_pass pass);

}  // namespace sombrelk
