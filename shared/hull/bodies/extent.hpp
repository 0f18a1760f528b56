#pragma once

#include <algorithm>
#include <limits>

#include "geom/vector.hpp"

namespace sombrelk {

/// The lowest and the highest corner of the box around some points; at first around none.
struct extent {
  static constexpr double unbounded = std::numeric_limits<double>::infinity();

  vector_type0 low = vector_make(unbounded, unbounded, unbounded);
  vector_type0 high = vector_make(-unbounded, -unbounded, -unbounded);

  bool empty() const { return low.x > high.x; }

  void include(const extent& other) {
    low = vector_make(std::min(low.x, other.low.x), std::min(low.y, other.low.y), std::min(low.z, other.low.z));
    high = vector_make(std::max(high.x, other.high.x), std::max(high.y, other.high.y), std::max(high.z, other.high.z));
  }

  void include(const vector_type0& point) { include({point, point}); }
};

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
