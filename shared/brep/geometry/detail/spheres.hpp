#pragma once

#include "brep/model/solid.hpp"

namespace sombrelk {

enum class sphere_action { make, drop };

struct sphere_levels {
  bool faces = false;
  bool edges = false;
  bool solid = false;
};

/// Makes or drops the bounding spheres of the given levels. That of a face never shrinks. Does nothing for null.
void update_bounding_spheres(solid_type* solid, sphere_action action, sphere_levels levels);

/// The sphere that the solid would get.
space_type bounding_sphere(const solid_type* solid);

/// False only when both spheres exist and lie apart.
inline bool spheres_may_touch(const space_type* a, const space_type* b) {
  if (!a || !b) return true;
  const double reach = a->radius + b->radius;
  return point_distance_squared(a->centre, b->centre) <= reach * reach;
}

}  // namespace sombrelk
