#pragma once

// The level and the volume of one content, each from the other. Levels are heights above the outside water.

#include "hull/volume_moments.hpp"
#include "hull/water_surface.hpp"
#include "stability/contents/detail/content.hpp"
#include "stability/flooding/detail/waterplane_levels.hpp"

namespace sombrelk {

/// How the ship floats during a step.
struct CF_floating_position_type {
  explicit CF_floating_position_type(const water_surface& outside);

  /// The liquid surface at a level.
  water_surface surface_at(double level) const;

  water_surface surface;
  waterplane water;
};

/// Sets the content's lowest and highest level at this position, and its full volume with the centre of that. The
/// other routines here need them.
void measure_level_limits(HYDLIB_VO_type& content, const CF_floating_position_type& position);

struct content_level {
  double limited;    ///< between the content's lowest and highest
  double unlimited;  ///< the same, but -1000 when it is empty and 1000 when it is full
};

/// The level at which the content holds `volume`. The search starts at level `near`.
content_level CF_level_for_volume(const HYDLIB_VO_type& content, const CF_floating_position_type& position,
                                  double volume, double near);

struct liquid_volume {
  double volume = 0;
  vector_type0 centre = vector_zero();
};

liquid_volume CF_volume_at_level(const HYDLIB_VO_type& content, const CF_floating_position_type& position,
                                 double level);

/// The same from the content's `cf_data`, which keeps the last answer. If `gestapt`, for the level that lies its
/// `niveau_stap` further: a millimetre towards the middle of its allowed levels.
liquid_volume CF_cached_volume_at_level(HYDLIB_VO_type& content, const CF_floating_position_type& position,
                                        double level, bool gestapt = false);

/// What the content holds below a surface in ship axes, weighed in its own specific gravity.
volume_properties CF_volume_and_weight_at_level(const HYDLIB_VO_type& content, const water_surface& surface);

}  // namespace sombrelk
