#include "hull/models/prepared_solids.hpp"

#include <algorithm>
#include <utility>

#include "base/text/translation.hpp"
#include "base/time/time_stamps.hpp"
#include "brep/model/walks.hpp"
#include "compat/errors.hpp"
#include "hull/models/detail/part_descriptions.hpp"
#include "hull/shapes/detail/intersection.hpp"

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
  if (side == zijde_type::sb_only || side == zijde_type::ps_only) {
    if (volume_of(shape) > least_part_volume) parts.push_back({.shape = std::move(shape), .side = side});
    return parts;
  }
  side_shapes halves = divided_at_centre(shape);
  const double starboard = volume_of(halves.starboard);
  const double port = volume_of(halves.port);
  // Less than a cubic millimetre on one side is what rounding leaves beside the other side. When neither side holds
  // more, the two together are what the solid holds, however the centre plane halves it.
  const bool one_side_holds = std::max(starboard, port) > least_part_volume;
  const double least = one_side_holds || starboard + port <= least_part_volume ? least_part_volume : 0;
  if (starboard > least) parts.push_back({.shape = std::move(halves.starboard), .side = zijde_type::sb_only});
  if (port > least) parts.push_back({.shape = std::move(halves.port), .side = zijde_type::ps_only});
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
