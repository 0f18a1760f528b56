#pragma once

// A slow second opinion on the righting arms, which shares no code and no method with the library: it cuts each box
// into cross-sections, and finds the floating position by halving.

#include "modules/sombrelk/request_text.hpp"

namespace sombrelk {

/// The righting arm at `heel` degrees to port, in fresh water, with the centre of buoyancy at the longitudinal position
/// of the weight. The pairs of each box must be sorted, and the body must lie within a few hundred metres.
double sliced_righting_arm(const box_request& request, double heel);

}  // namespace sombrelk
