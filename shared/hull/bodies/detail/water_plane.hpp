#pragma once

#include "base/numbers/arithmetic.hpp"
#include "geom/plane.hpp"
#include "hull/water_surface.hpp"

namespace sombrelk {

/// A flat water surface, ready to integrate under.
struct water_plane {
  /// Without a reference length the surface does not slope.
  water_plane(const water_surface& surface, double reference_length) {
    const heel_rotation heel(surface.heel);
    const double slope = divide_or_zero(surface.trim, reference_length);
    gradient = {slope * heel.cos, heel.sin, -heel.cos, (surface.level - surface.trim / 2) * heel.cos};
  }

  /// How far a point lies under water, measured along `down`.
  double depth(const vector_type0& point) const { return plane_value(gradient, point); }

  /// The unit vector square to the x axis that points most nearly downwards.
  vector_type0 down() const { return vector_make(0, gradient.y, gradient.z); }

  vector_type0 gradient;  ///< the depth gained per metre along each axis, and in w the depth of the origin
};

}  // namespace sombrelk
