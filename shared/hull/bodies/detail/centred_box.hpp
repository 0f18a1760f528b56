#pragma once

#include <cmath>

#include "geom/extent.hpp"

namespace sombrelk {

/// A box along the ship axes in the form that is quickest to hold against a plane.
struct centred_box {
  centred_box() = default;
  /// An empty extent gives the origin.
  explicit centred_box(const extent& bounds) {
    if (bounds.empty()) return;
    centre = point_between(bounds.low, bounds.high, 0.5);
    half = vector_scale(vector_subtract(bounds.high, bounds.low), 0.5);
  }

  /// The most by which `direction`·p differs within the box from its value at the centre.
  double reach(const vector_type0& direction) const {
    return std::abs(direction.x) * half.x + std::abs(direction.y) * half.y + std::abs(direction.z) * half.z;
  }

  vector_type0 centre;
  vector_type0 half;  ///< half the length, breadth and height
};

}  // namespace sombrelk
