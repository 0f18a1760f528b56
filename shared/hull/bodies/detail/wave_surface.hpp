#pragma once

#include <array>
#include <cstdint>

#include "hull/bodies/detail/centred_box.hpp"
#include "hull/bodies/detail/water_plane.hpp"
#include "hull/bodies/facet_mesh.hpp"
#include "hull/volume_moments.hpp"

namespace sombrelk {

struct golfgegevens_type;

/// Whether `wave` is given, and has the height and length to be more than still water.
bool disturbs_the_surface(const golfgegevens_type& wave);

/// A static wave on a calm surface, cut into narrow strips along its crests that each have their own plane.
///
/// The wave stands on the calm water, so it does not heel with the ship. Places are measured from the ship's origin
/// along the wave's direction, which turns from forward (0 degrees) to starboard (90). A sine or a trochoid has its
/// mean at the calm surface; a parabola is A·s² + B·s + C above it at the place s.
class wave_surface {
 public:
  struct depth_range {
    double least;
    double most;
  };

  /// `wave` must disturb the surface.
  wave_surface(const water_plane& calm, const golfgegevens_type& wave);

  const water_plane& calm() const { return calm_; }

  /// Bounds on the depth of any point of `box`.
  depth_range depths_in(const centred_box& box) const;

  /// False for ripples so short beside `box` that they are taken to average out.
  bool resolves(const centred_box& box) const;

  /// The column of water that stands on a facet: positive if the facet looks down, negative if it looks up. Over a
  /// closed surface these add up to its wet part. The facet must lie in a box that the wave resolves.
  volume_moments water_above(const facet& corners) const;

 private:
  static constexpr int strips_per_wave = 128;

  /// The straight line that best fits the wave in one strip.
  struct strip_line {
    double middle;  ///< the height in the middle of the strip
    double rise;    ///< from its one edge to its other
  };

  /// Where a point lies, in strips from the crest.
  double strips_to(const vector_type0& point) const { return plane_value(along_, point); }
  strip_line line_in(std::int64_t strip) const;
  double parabola_at(double strips) const;

  water_plane calm_;
  bool is_parabola_;
  vector_type0 along_;
  std::array<double, 3> parabola_{};  // the coefficients of strips squared, of strips and of one
  std::array<strip_line, strips_per_wave> period_{};
  double highest_ = 0;  // no line of the period strays further from the calm surface
};

}  // namespace sombrelk
