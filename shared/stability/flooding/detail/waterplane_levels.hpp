#pragma once

// Cross-flooding measures liquid levels square to the waterplane: a level is a height above the outside water.

#include <optional>

#include "geom/vector.hpp"

namespace sombrelk {

struct HYDLIB_VO_type;

/// The x at which levels and heights in the ship are converted into each other; half the reference length unless set.
inline std::optional<double> CF_referentie_x;

/// The waterplane of a floating position, as `integ_heel_transform` gives it.
struct waterplane {
  vector_type0 plane;
  double scale = 1;  ///< 1 for a unit normal
};

/// The height of a point above the water.
double LevelFromWL(const waterplane& water, const vector_type0& point);

/// The level of the point at height `z` on the centre plane at `CF_referentie_x`.
double HYDLIB_level_of_z(const waterplane& water, double z);

/// The converse.
double HYDLIB_z_of_level(const waterplane& water, double level);

/// The level of the lowest point of a content's compartment; 10000 if it has no shape.
double lowest_level_of(const HYDLIB_VO_type& content, const waterplane& water);

}  // namespace sombrelk
