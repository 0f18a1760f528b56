#pragma once

#include <functional>
#include <optional>

#include "hull/bodies/detail/centred_box.hpp"
#include "hull/bodies/detail/water_plane.hpp"
#include "hull/volume_moments.hpp"

namespace sombrelk {

class wave_surface;

using point_visitor = std::function<void(const vector_type0&)>;

/// Something that displaces or holds water. A body never changes once it is made, and integrating it allocates nothing
/// and takes no lock. Each kind of body says how a surface cuts it; one wholly wet or dry is settled here.
class body {
 public:
  virtual ~body() = default;

  const volume_moments& whole() const { return whole_; }
  const extent& bounds() const { return bounds_; }

  /// The volume and moments of the part below `plane`.
  volume_moments immersed(const water_plane& plane) const {
    const double depth = plane.depth(box_.centre);
    const double reach = box_.reach(plane.gradient);
    if (depth >= reach) return whole_;
    if (depth <= -reach) return {};
    return cut_by(plane);
  }

  /// The same, and in `waterplane` the moments of its waterplane, or nothing when this kind of body cannot tell them.
  volume_moments immersed(const water_plane& plane, std::optional<waterplane_moments>& waterplane) const {
    const double depth = plane.depth(box_.centre);
    const double reach = box_.reach(plane.gradient);
    waterplane.emplace();
    if (depth >= reach) return whole_;
    if (depth <= -reach) return {};
    return cut_by(plane, waterplane);
  }

  /// The volume and moments of the part below `wave`.
  volume_moments immersed(const wave_surface& wave) const;

  /// Visits every corner point.
  virtual void for_each_point(const point_visitor& visit) const = 0;

 protected:
  /// Every constructor ends with this.
  void set_totals(const volume_moments& whole, const extent& bounds);

 private:
  virtual volume_moments cut_by(const water_plane& plane) const = 0;
  virtual volume_moments cut_by(const wave_surface& wave) const = 0;
  /// Only some kinds of body know their waterplane; the others leave it out.
  virtual volume_moments cut_by(const water_plane& plane, std::optional<waterplane_moments>& waterplane) const {
    waterplane.reset();
    return cut_by(plane);
  }

  centred_box box_;
  volume_moments whole_;
  extent bounds_;
};

}  // namespace sombrelk
