/*
 * Puts a form that a reader has accepted through the work that a hull undergoes: it is registered,
 * cut into a tank, made into solids, sectioned and floated.
 */
#pragma once

#include <cmath>

#include "brep/shapes/primitives.hpp"
#include "compat/errors.hpp"
#include "hull/models/detail/part_descriptions.hpp"
#include "hull/models/parts.hpp"
#include "hull/models/prepared_solids.hpp"
#include "hull/models/surface_section.hpp"

namespace sombrelk {

/// Whatever a reader accepts must be closed, and must bear being cut, sectioned and made a solid of.
inline void use_as_hull(part_description form) {
  require(is_closed(form.shape));
  const owned_model hull(register_parts({std::move(form)}, model_role::buoyant));
  const centred_box bounds(integ_model_extent(hull));
  hexahedron_corners corners = box_corners(bounds.centre, vector_add(bounds.centre, vector_make(500, 500, 500)));
  // Shears the block, so that the cut runs aslant through the hull: a corner 500 further to
  // starboard lies 125 higher.
  for (vector_type0& corner : corners) corner.z += corner.y / 4;

  const owned_model tank(integ_prepare_solid(hull, *make_hexahedron_solid(corners), zijde_type::sb_and_ps));
  for (const auto& part : parts_of(tank)) require(is_closed(part->shape));
  integ_body_solid(hull);
  integ_body_solid(tank);
  integ_for_each_section(tank, [](double, const Tpoly_polygon&) {});
  const water_surface inclined{bounds.centre.z, 1, 10};
  for (const integ_model* model : {&hull.get(), &tank.get()}) {
    const section_moments section = integ_surface_section(*model, inclined);
    // One sum serves for three checks, since a NaN or an infinity in one term leaves it not
    // finite.
    require(std::isfinite(section.area + section.longitudinal_square + section.transverse_square));
  }
}

}  // namespace sombrelk
