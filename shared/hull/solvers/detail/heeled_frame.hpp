#pragma once

#include "hull/water_surface.hpp"

namespace sombrelk {

/// A water surface at a known heel, told by how deep a pivot lies under it. Unlike level and trim, depth and slope stay
/// moderate as the heel nears 90 degrees, and more of either makes the body, or its fore end, wetter at every heel.
struct pivoted_surface {
  double depth = 0;  ///< metres, measured square to the ship's x axis
  double slope = 0;  ///< depth gained per metre forward: the tangent of the angle between x axis and surface
};

/// The slope at which a search gives up: the ship stands on its end, and nothing changes any more.
inline constexpr double steepest_slope = 1e6;

/// Converts between the two ways to tell a surface, for one heel and one pivot.
class heeled_frame {
 public:
  heeled_frame(double heel, double reference_length) : heel_(heel), rotation_(heel), length_(reference_length) {}

  /// The same frame about another point.
  heeled_frame about(double x, double y, double z) const {
    heeled_frame frame = *this;
    frame.lever_ = x - length_ / 2;
    frame.height_ = height_of(y, z);
    return frame;
  }

  /// The height of a point above the x axis, square to that axis in the heeled ship.
  double height_of(double y, double z) const { return z * rotation_.cos - y * rotation_.sin; }

  water_surface surface(const pivoted_surface& at) const {
    return {(at.depth + height_ - at.slope * lever_) / rotation_.cos, at.slope * length_ / rotation_.cos, heel_};
  }

  pivoted_surface pivoted(const water_surface& at) const {
    const double slope = at.trim * rotation_.cos / length_;
    return {at.level * rotation_.cos - height_ + slope * lever_, slope};
  }

 private:
  double heel_;
  heel_rotation rotation_;
  double length_;
  double lever_ = 0;  // of the pivot, forward of half the length
  double height_ = 0;
};

}  // namespace sombrelk
