#pragma once

#include <vector>

#include "brep/boolean/detail/extent_tree.hpp"
#include "brep/model/solid.hpp"

namespace sombrelk {

/// The space within a solid as it was when this was made. Unlike `point_in_solid` it always decides, also for points
/// that are very near the surface; for a point on the surface it may go either way.
class solid_interior {
 public:
  explicit solid_interior(const solid_type* solid);

  /// How many times the surface encloses the point: 1 inside a sound solid, and 0 outside it.
  int winding_number(const vector_type0& point) const;
  bool contains(const vector_type0& point) const { return winding_number(point) > 0; }

 private:
  /// A face, with its edges as their shadows along the ray that is cast.
  struct outline {
    vector_type0 plane;
    std::vector<std::pair<vector_type0, vector_type0>> edges;

    /// +1 if the ray passes through the face the way it looks, -1 if against it, else 0.
    int winding_round(const vector_type0& shadow) const;
  };

  std::vector<outline> faces_;
  extent_tree shadows_;
};

}  // namespace sombrelk
