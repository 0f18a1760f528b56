#pragma once

// A slow second opinion on the righting arms, which shares no code and no method with the library: it cuts each box
// into cross-sections, and finds the floating position by halving.

#include <optional>

#include "modules/sombrelk/request_text.hpp"

namespace sombrelk {

/// A floating position by that integration.
struct sliced_position {
  double heel;   ///< degrees to port
  double depth;  ///< of the water above the x axis, square to that axis
  double slope;  ///< of the water along the x axis
  double arm;
  bool floats;  ///< whether weight and buoyancy balance at all

  /// The height of the water above the base plane at (x, to port).
  double height_at(double x, double to_port) const;
};

/// The floating position at `heel` degrees to port, under the same conditions as `sliced_righting_arm`.
sliced_position sliced_floating_position(const box_request& request, double heel);

/// Where the body comes to rest when it is let go upright: where its arm first rises through nought, on the side to
/// which it turns, or upright where it is balanced and stable. Nothing when it capsizes, or does not float at one of
/// the angles of a reply. Its arms are looked at 0.1 degrees apart.
std::optional<sliced_position> sliced_resting_position(const box_request& request);

/// The righting arm at `heel` degrees to port, in fresh water, with the centre of buoyancy at the longitudinal position
/// of the weight. The pairs of each box must be sorted, and the body must lie within a few hundred metres.
double sliced_righting_arm(const box_request& request, double heel);

}  // namespace sombrelk
