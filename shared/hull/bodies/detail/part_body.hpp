#pragma once

#include <mutex>
#include <optional>
#include <vector>

#include "compat/program/file_time.hpp"
#include "hull/bodies/facet_body.hpp"
#include "hull/files/frames.hpp"
#include "hull/shapes/detail/polyhedron.hpp"
#include "settings/record/side.hpp"

namespace sombrelk {

/// What a simple part is, besides a volume.
struct part_description {
  polyhedron shape;
  double factor = 1;  ///< on its volume
  zijde_type side = zijde_type::sb_and_ps;
  std::vector<double> stations;                ///< the x of its sections, in any order
  std::optional<hydfile_spanten_type> frames;  ///< that it was made of
  FILETIME time;
  bool gives_sections = true;
  bool gives_solid = true;
};

/// A hull form, or a solid cut by one: a polyhedron that can be cut again.
class part_body final : public body {
 public:
  explicit part_body(part_description description);

  const part_description& description() const { return description_; }

  /// Whether it gives a solid, and the modeller can hold its shape. The first to ask waits while that is tried.
  bool has_solid() const;

  void for_each_point(const point_visitor& visit) const override { facets_.for_each_point(visit); }

 private:
  volume_moments cut_by(const water_plane& plane) const override { return facets_.immersed(plane); }
  volume_moments cut_by(const wave_surface& wave) const override { return facets_.immersed(wave); }
  volume_moments cut_by(const water_plane& plane, std::optional<waterplane_moments>& waterplane) const override {
    return facets_.immersed(plane, waterplane);
  }

  part_description description_;
  facet_body facets_;
  mutable std::once_flag solid_tried_;
  mutable bool has_solid_ = false;
};

}  // namespace sombrelk
