/*
 * Answers each query by asking every part in turn and adding up the results, while the whole
 * volume and the bounds are gathered once, at construction.
 */
#include "hull/bodies/detail/composed_body.hpp"

namespace sombrelk {

composed_body::composed_body(std::vector<std::shared_ptr<const body>> parts) : parts_(std::move(parts)) {
  volume_moments whole;
  extent bounds;
  // Reads the member, as `parts` has been moved from; no part may be null.
  for (const auto& part : parts_) {
    whole += part->whole();
    bounds.include(part->bounds());
  }
  set_totals(whole, bounds);
}

void composed_body::for_each_point(const point_visitor& visit) const {
  for (const auto& part : parts_) part->for_each_point(visit);
}

volume_moments composed_body::cut_by(const water_plane& plane) const {
  volume_moments sum;
  for (const auto& part : parts_) sum += part->immersed(plane);
  return sum;
}

volume_moments composed_body::cut_by(const water_plane& plane, std::optional<waterplane_moments>& waterplane) const {
  // Known only when every part knows its own.
  volume_moments sum;
  // Without parts this stays: a known, empty sum.
  waterplane.emplace();
  std::optional<waterplane_moments> part_waterplane;
  for (const auto& part : parts_) {
    sum += part->immersed(plane, part_waterplane);
    // After one unknown part this test fails for all later ones, though their volumes still count.
    if (waterplane && part_waterplane) {
      *waterplane += *part_waterplane;
    } else {
      waterplane.reset();
    }
  }
  return sum;
}

volume_moments composed_body::cut_by(const wave_surface& wave) const {
  volume_moments sum;
  for (const auto& part : parts_) sum += part->immersed(wave);
  return sum;
}

}  // namespace sombrelk
