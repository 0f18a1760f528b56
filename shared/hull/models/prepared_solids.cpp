#include "hull/models/prepared_solids.hpp"

#include <algorithm>
#include <utility>

#include "base/text/translation.hpp"
#include "base/time/time_stamps.hpp"
#include "brep/model/walks.hpp"
#include "compat/errors.hpp"
#include "hull/models/part_descriptions.hpp"
#include "hull/shapes/intersection.hpp"

namespace sombrelk {
namespace {

enclosed_space space_of(const solid_type& solid, zijde_type side) {
  const bool goes_to_port = side == zijde_type::ps_only && weighed(solid_volume_and_centroid(solid), 1).transverse >= 0;
  enclosed_space space;
  if (!goes_to_port) space.add(solid);
  if (goes_to_port || side == zijde_type::sb_and_ps) space.add_mirrored(solid);
  return space;
}

std::vector<part_description> parts_by_side(polyhedron shape, zijde_type side) {
  std::vector<part_description> parts;
  const auto add = [&](polyhedron&& piece, zijde_type piece_side) {
    if (volume_of(piece) > least_part_volume) parts.push_back({.shape = std::move(piece), .side = piece_side});
  };
  if (side == zijde_type::sb_only || side == zijde_type::ps_only) {
    add(std::move(shape), side);
  } else {
    side_shapes halves = divided_at_centre(shape);
    add(std::move(halves.starboard), zijde_type::sb_only);
    add(std::move(halves.port), zijde_type::ps_only);
  }
  return parts;
}

}  // namespace

integ_model integ_prepare_solid(const integ_model& limit, const solid_type& solid, zijde_type side,
                                preparation_level level, double factor) {
  require(static_cast<bool>(limit), "The handle names no integration model");
  const described_parts limit_parts = parts_of(limit);
  std::vector<part_description> parts =
      parts_by_side(intersection_of(joined_shape(limit_parts), space_of(solid, side)), side);
  // A surface that passes through itself could leave the cut open, which the bodies must not see.
  if (!std::ranges::all_of(parts, [](const part_description& part) { return is_closed(part.shape); }))
    throw recoverable_error(translate("The solid cannot be cut from the hull form: the cut does not close."));

  const FILETIME now = now_local_time_stamp();
  for (part_description& part : parts) {
    part.factor = factor;
    part.time = now;
    part.gives_sections = level != preparation_level::solids;
    part.gives_solid = level != preparation_level::sections;
    part.stations = stations_within(bounds_of(part.shape), limit_parts);
    for_each_vertex_point(&solid, [&](const vector_type0& corner) { part.stations.push_back(corner.x); });
  }
  return register_parts(std::move(parts), model_role::compartment);
}

}  // namespace sombrelk
