/*
 * Lets several bodies, fixed at construction, be used as a single one.
 */
#pragma once

#include <memory>
#include <vector>

#include "hull/bodies/body.hpp"

namespace sombrelk {

/// The sum of its parts: what overlaps counts twice.
class composed_body final : public body {
 public:
  explicit composed_body(std::vector<std::shared_ptr<const body>> parts);

  void for_each_point(const point_visitor& visit) const override;

 private:
  volume_moments cut_by(const water_plane& plane) const override;
  volume_moments cut_by(const wave_surface& wave) const override;
  volume_moments cut_by(const water_plane& plane, std::optional<waterplane_moments>& waterplane) const override;

  // Not changed after construction, since the totals are taken from them only there; shared
  // ownership keeps each part alive as long as this body.
  std::vector<std::shared_ptr<const body>> parts_;
};

}  // namespace sombrelk
