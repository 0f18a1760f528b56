#pragma once

#include <functional>
#include <optional>

#include "hull/volume_moments.hpp"
#include "hull/water_surface.hpp"

namespace sombrelk {

/// What a body displaces or holds below a surface. The solvers know a body by this function alone and keep no state,
/// so the function may itself search, and any number of threads may solve at once. A function that rounds to single
/// precision is solved too, but in more evaluations than one that keeps doubles.
using volume_function = std::function<volume_properties(const water_surface&)>;

/// The same, and when `waterplane` is given, in it the moments of the waterplane of that volume, or nothing when the
/// function cannot tell them. The solvers that have them need fewer evaluations.
using waterplane_volume_function =
    std::function<volume_properties(const water_surface&, std::optional<waterplane_moments>* waterplane)>;

/// The section of what the same body displaces or holds by the flat `surface` itself.
using section_function = std::function<section_moments(const water_surface&)>;

/// One quantity below a surface, a volume or a weight, that grows as the body gets wetter.
using level_function = std::function<double(const water_surface&)>;

/// The tolerance that leaves the choice to the solver.
inline constexpr double default_tolerance = 0;

constexpr bool is_default_tolerance(double tolerance) { return !(tolerance > 1e-10); }

/// Where a search ended. The function's last evaluation need not have been there.
struct floating_position {
  double level = 0;
  double trim = 0;
  bool failed = false;
};

}  // namespace sombrelk
