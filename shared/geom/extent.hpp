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

  /// Whether the whole box lies farther than `distance` on one side of the plane (a unit normal and its constant): the
  /// least and the greatest value of the plane over the box are those at two of its corners. An empty box does.
  bool lies_off(const vector_type0& unit_plane, double distance) const {
    if (empty()) return true;
    double least = unit_plane.w;
    double greatest = unit_plane.w;
    for (int k = 0; k < 3; ++k) {
      const double n = unit_plane[k];
      least += n * (n > 0 ? low[k] : high[k]);
      greatest += n * (n > 0 ? high[k] : low[k]);
    }
    return least > distance || greatest < -distance;
  }
};

}  // namespace sombrelk
