#pragma once

#include <vector>

#include "brep/model/solid.hpp"

namespace sombrelk {

/// The space within a solid as it was when this was made. Unlike `point_in_solid` it always decides, also for points
/// that are very near the surface; for a point on the surface it may go either way.
class solid_interior {
 public:
  explicit solid_interior(const solid_type* solid);

  bool contains(const vector_type0& point) const;

 private:
  /// A point as seen along the ray that is cast.
  struct shadow {
    double u, v;
  };
  struct outline {
    vector_type0 plane;
    shadow low, high;
    std::vector<std::pair<shadow, shadow>> edges;

    /// +1 if the ray passes through the face the way it looks, -1 if against it, else 0.
    int winding_round(const shadow& point) const;
  };

  static shadow shadow_of(const vector_type0& point);

  std::vector<outline> faces_;
};

}  // namespace sombrelk
