#pragma once

namespace sombrelk {

/// A water surface in ship axes: x forward, y to starboard, z up, in metres. With L the reference length, a point is
/// wet when (level + (x/L - 0.5)·trim - z)·cos(heel) + y·sin(heel) > 0. From 90 degrees on, a higher level is drier.
struct water_surface {
  double level = 0;  ///< height on the centre line at half the reference length
  double trim = 0;   ///< draught forward minus draught aft
  double heel = 0;   ///< degrees, starboard down is positive
};

/// The sine and cosine of a heel angle.
struct heel_rotation {
  /// A right angle counts as just past the vertical, so that the cosine is never zero and a level keeps a meaning.
  explicit heel_rotation(double heel);

  double sin;
  double cos;
};

}  // namespace sombrelk
