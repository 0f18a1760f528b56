/*
 * Converts between points, heights and levels relative to a waterplane, and finds the lowest level
 * of a content's shape.
 */
#include "stability/flooding/detail/waterplane_levels.hpp"

#include <algorithm>

#include "base/numbers/arithmetic.hpp"
#include "geom/plane.hpp"
#include "hull/models/current_ship.hpp"
#include "hull/models/integration.hpp"
#include "stability/contents/detail/content.hpp"

namespace sombrelk {
namespace {

// Starting value for a minimum, returned as it is when no part has a model.
constexpr double level_without_shape = 10000;

double reference_x() { return CF_referentie_x.value_or(integ_reference_length() / 2); }

}  // namespace

double LevelFromWL(const waterplane& water, const vector_type0& point) { return plane_value(water.plane, point); }

double HYDLIB_level_of_z(const waterplane& water, double z) {
  return LevelFromWL(water, vector_make(reference_x(), 0, z));
}

// Reverses `HYDLIB_level_of_z` on the same vertical line, after bringing the level to the scale of
// the plane. With an upright unit normal, scale 1 and level -5 at z 0, level 2 gives z 7.
double HYDLIB_z_of_level(const waterplane& water, double level) {
  const double scaled_level = divide_or_zero(level * vector_length_squared(water.plane), water.scale);
  return divide_or_zero(scaled_level - HYDLIB_level_of_z(water, 0), water.plane.z);
}

// Follows the waterplane, so the lowest point found changes with heel and trim.
double lowest_level_of(const HYDLIB_VO_type& content, const waterplane& water) {
  double lowest = level_without_shape;
  for (const subcompartment_view& part : content.subcompartments()) {
    if (!part.integration_model) continue;
    integ_visit_parts_default(part.integration_model,
                              [&](const vector_type0& point) { lowest = std::min(lowest, LevelFromWL(water, point)); });
  }
  return lowest;
}

}  // namespace sombrelk
