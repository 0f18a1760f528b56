#pragma once

#include "hull/solvers/volume_function.hpp"

namespace sombrelk {

/// Searches the level at which `function` gives `target`, at the trim and heel of `start` and from its level, by at
/// most 251 evaluations in limited Newton steps. `tolerance` is relative to the target; the default is
/// `integ_default_tolerance`. A failed search gives the best level that it saw.
floating_position integ_find_floating_position(double target, const water_surface& start,
                                               const level_function& function, double tolerance = default_tolerance);

/// The same search with the default tolerance, by bracketing: it fails only when no level gives `target`.
floating_position integ_floating_position(double target, const water_surface& start, const level_function& function);

}  // namespace sombrelk
