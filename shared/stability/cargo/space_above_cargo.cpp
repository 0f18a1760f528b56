#include "stability/cargo/detail/space_above_cargo.hpp"

#include <algorithm>
#include <cmath>

#include "brep/shapes/primitives.hpp"
#include "geom/plane.hpp"
#include "hull/models/prepared_solids.hpp"
#include "stability/contents/detail/content_volume.hpp"
#include "stability/model/detail/loading_condition.hpp"

namespace sombrelk {
namespace {

// Surfaces that differ by no more than these degrees of heel and metres of trim are parallel.
constexpr double parallel_heel = 0.05;
constexpr double parallel_trim = 0.001;
/// Metres by which the cutting block stays clear of the hopper on all sides but one.
constexpr double block_clearance = 1;

/// A block that stands square on `plane`, whose normal has unit length, and holds all of the hopper on its positive
/// side. Unlike one with upright edges and a level top, it keeps its shape however steep the plane is. None when the
/// hopper lies wholly on the other side.
owned_solid block_on(const vector_type0& plane, const HYDLIB_VO_afschenk_parameters_type& hopper) {
  const vector_type0 low = vector_make(hopper.hopper_x1, hopper.hopper_y1, hopper.hopper_z1);
  const vector_type0 high = vector_make(hopper.hopper_x2, hopper.hopper_y2, hopper.hopper_z2);
  const vector_type0 centre = point_between(low, high, 0.5);
  const double reach = point_distance(centre, high) + block_clearance;
  const double floor = std::max(-plane_value(plane, centre), -reach);
  if (low.x > high.x || !(floor < reach - block_clearance)) return {};

  const vector_type0 u = in_plane_unit_vectors(plane).u;
  const vector_type0 v = vector_cross_product(plane, u);
  hexahedron_corners corners = box_corners(vector_make(-reach, -reach, floor), vector_make(reach, reach, reach));
  for (vector_type0& corner : corners) {
    const vector_type0 along = vector_add(vector_scale(u, corner.x), vector_scale(v, corner.y));
    corner = vector_add(centre, vector_add(along, vector_scale(plane, corner.z)));
  }
  return make_hexahedron_solid(corners);
}

}  // namespace

std::vector<hopper_part> HYDLIB_make_hopper_parts(const HYDLIB_VO_type& content, const water_surface& cargo_surface,
                                                  side_of_cargo_surface side,
                                                  const HYDLIB_resultaat_per_hoek_type& record) {
  std::vector<hopper_part> parts;
  if (!content.afschenken) return parts;
  const vector_type0 plane = integ_heel_transform(cargo_surface);
  const owned_solid block =
      block_on(side == side_of_cargo_surface::above ? plane : plane_reversed(plane), *content.afschenk_parameters);
  if (!block) return parts;

  for (const HYDLIB_hopperdeel_type& piece : content.afschenk_parameters->hopperdelen) {
    if (!piece.integration_model) continue;
    owned_model cut(integ_prepare_solid(piece.integration_model, *block));
    if (!cut.get()) continue;
    if (parts.size() == Maximum_aantal_hopperdelen) {
      keep_message(record, "Maximum_aantal_hopperdelen too small in Ruvo/Hydlib", HYDLIB_message_kind::input_error);
      break;
    }
    parts.push_back({std::move(cut), piece.factor});
  }
  return parts;
}

space_above_cargo::space_above_cargo(const HYDLIB_VO_type& content, const water_surface& cargo_surface,
                                     const volume_moments& cargo, const water_surface& sea,
                                     const HYDLIB_resultaat_per_hoek_type& record)
    : content_(content), cargo_(cargo) {
  if (std::abs(cargo_surface.heel - sea.heel) > parallel_heel ||
      std::abs(cargo_surface.trim - sea.trim) > parallel_trim) {
    parts_ = HYDLIB_make_hopper_parts(content, cargo_surface, side_of_cargo_surface::above, record);
  }
}

volume_moments space_above_cargo::HYDLIB_hopper_volume_below_level(const water_surface& water) const {
  volume_moments sums;
  if (parts_) {
    for (const hopper_part& part : *parts_) integ_sum_part_properties(part.integration_model, part.factor, water, sums);
  } else {
    sums = HYDLIB_integrate_VO(water, content_);
    sums += -1 * cargo_;
  }
  return sums.volume > 0 ? sums : volume_moments{};
}

}  // namespace sombrelk
