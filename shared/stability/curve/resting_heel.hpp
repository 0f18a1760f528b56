#pragma once

#include <optional>

#include "stability/model/loading_condition.hpp"

namespace sombrelk {

/// Degrees within which the resting heel is found.
inline constexpr double resting_heel_tolerance = 0.001;

/// Where a calculated model comes to rest when it is let go upright, in degrees to starboard, by its exact righting
/// arm: the arm that the angles of the list have, calculated at whatever heel it is needed. Nothing when the ship
/// capsizes within the angles of its list, or finds no equilibrium on its way there.
///
/// A ship whose arm rights it upright rests upright; where the upright arm is nought, that means an arm that rights it
/// from the smallest heel on. Any other ship rolls to the side to which its upright arm turns it (one that is unstable
/// to both sides rolls to starboard), as far as the first heel where the arm passes through nought and rights it
/// beyond. Further arms are calculated wherever those of the list could hide such a crossing, and the crossing is
/// found to `resting_heel_tolerance`. The model's position (`MVO_diepgang`, `MVO_trim` and the rest that
/// `HYDLIB_set_floating_position_at_heel` sets) is then the one found at that very heel. The records of the model do
/// not change.
///
/// About the weakest axis, with cross-flooding, and where one angle carries something over to the next (water on deck,
/// pouring out, a ship that may hang) arms cannot be calculated on their own. The heel is then the one that
/// `HYDLIB_find_equilibrium_heel_and_trim` reads from the curve, and the position is interpolated.
std::optional<double> settle_at_resting_heel(const computed_MVO& computed);

}  // namespace sombrelk
