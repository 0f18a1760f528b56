#pragma once

// How the surface of a hopper's cargo inclines, and where the hopper overflows.

#include "hull/water_surface.hpp"
#include "stability/contents/detail/content.hpp"

namespace sombrelk {

/// The part of a heel or trim that the surface of the content follows. That is all of it, unless it can pour out.
double HYDLIB_effective_cargo_angle(const HYDLIB_VO_type& content, double angle);

/// Orders the levels of one heel from dry to wet: upwards, but from 90 degrees on the other way.
struct drier_at {
  double heel;
  bool operator()(double a, double b) const { return heel_rotation(heel).cos > 0 ? a < b : b < a; }
};

enum class overflow_direction {
  outflow,  ///< what the hopper holds leaves it
  inflow,   ///< the outside water comes in
};

/// The driest level at which a surface of this trim and heel reaches an overflow point of a prepared hopper, or an
/// opening that counts. Short of 90 degrees it is 1e20 without any, and -1000 for the inflow of a hopper that is
/// open to the sea.
double HYDLIB_overflow_level(const HYDLIB_VO_type& content, double trim, double heel, overflow_direction direction);

}  // namespace sombrelk
