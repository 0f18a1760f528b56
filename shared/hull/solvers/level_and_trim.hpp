#pragma once

#include "hull/solvers/external_forces.hpp"
#include "hull/solvers/volume_function.hpp"

namespace sombrelk {

/// A weight in tonnes with its centre of gravity in ship axes.
struct ship_weight {
  double weight = 0;
  double lcg = 0;
  double tcg = 0;
  double vcg = 0;
};

/// What balances the trim.
enum class trim_balance {
  constant_lcb,  ///< LCB = LCG in ship axes; the TCG and VCG play no part
  with_vcg,      ///< B - G is perpendicular to the ship's x axis projected on the water surface
};

struct free_trim_options {
  trim_balance balance = trim_balance::constant_lcb;
  double tolerance = default_tolerance;  ///< relative; the default is all that single precision can hold
  bool with_external_forces = true;      ///< whether active external forces act on this body
};

struct free_trim_position : floating_position {
  mooring_equilibrium mooring;  ///< all zero unless external forces are active
};

/// Searches the level and trim at which the body of `function` carries `load`, at the heel of `start` and from its
/// level and trim, which may be anywhere. It fails only when there is no such position or an input is not finite, and
/// then hands the start values back.
///
/// Active external forces are brought to their horizontal equilibrium, and their vertical force and trim moment join
/// the balance. As the heel is imposed, their heeling moment is only handed back.
free_trim_position integ_find_level_and_trim(const ship_weight& load, const water_surface& start,
                                             const volume_function& function, const free_trim_options& options = {});

/// The same for a function that tells its waterplane: where it does at the start, and the load is balanced by the LCB
/// alone, the search takes the stiffness from there instead of measuring it.
free_trim_position integ_find_level_and_trim(const ship_weight& load, const water_surface& start,
                                             const waterplane_volume_function& function,
                                             const free_trim_options& options = {});

}  // namespace sombrelk
