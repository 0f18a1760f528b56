#pragma once

#include "stability/model/loading_condition.hpp"

namespace sombrelk {

/// Gives every angle the area under the positive part of its side's curve, from the static heel on: what
/// `HYDLIB_dynamische_arm` gives above the zero line, at a fraction of the cost. Without a static heel they are all 0.
void compute_dynamic_levers(const computed_MVO& computed);

}  // namespace sombrelk
