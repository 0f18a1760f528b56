#pragma once

#include <vector>

#include "hull/shapes/detail/polyhedron.hpp"

namespace sombrelk {

/// The space within closed shells, which may overlap and may be inside out.
class enclosed_space {
 public:
  /// A face, or what some planes have left of it. Only where it lies matters, so its holes are not kept.
  struct boundary {
    vector_type0 plane;
    std::vector<vector_type0> outline;
  };

  /// Adds a solid as it lies, or its reflection in the centre plane.
  void add(const solid_type& solid) { add(solid, 1); }
  void add_mirrored(const solid_type& solid) { add(solid, -1); }

  /// The largest first.
  const std::vector<boundary>& boundaries() const { return boundaries_; }

  /// Either answer may come for a point on the boundary.
  bool contains(const vector_type0& point) const;

 private:
  /// Facets that follow each other in a solid, and so as a rule lie together.
  struct batch {
    std::vector<facet> facets;
    extent shadow;
  };

  void add(const solid_type& solid, double y_sign);

  std::vector<boundary> boundaries_;
  std::vector<batch> batches_;
};

/// What lies in both `shape` and `space`.
polyhedron intersection_of(const polyhedron& shape, const enclosed_space& space);

struct side_shapes {
  polyhedron port;
  polyhedron starboard;
};

/// The parts of `shape` on the two sides of the centre plane.
side_shapes divided_at_centre(const polyhedron& shape);

}  // namespace sombrelk
