#pragma once

// What the chains of the current ship do to it at a trial position.

#include <cstdint>

#include "hull/solvers/external_forces.hpp"
#include "stability/moorings/force_set.hpp"

namespace sombrelk {

/// One evaluation. Entry i belongs to force i, and holds zero vectors unless that acts.
struct EK_resultaat_per_hoek_type {
  using per_force = StaticArray<vector_type0, 0, max_external_forces>;

  per_force wereldkracht = per_force::filled(vector_zero());   ///< the force on the ship; entry 0 is the total
  per_force scheepskracht = per_force::filled(vector_zero());  ///< the same in ship axes
  per_force wereldpunt = per_force::filled(vector_zero());     ///< where it acts; entry 0 is the ship's origin
};

/// The resultant of the active forces on a ship that floats at `surface` and lies at `position`. Loads the set if need
/// be, and keeps the details in the slot of the heel. Safe from any thread.
external_load external_forces_in_world(const water_surface& surface, double reference_length,
                                       const horizontal_position& position);

/// The place of the first of the settings' 100 heel angles, in use or not, that covers `heel` to either side; else 101.
std::int32_t heel_angle_slot(float heel);

/// The last evaluation at a heel of this slot.
EK_resultaat_per_hoek_type external_forces_in_slot(std::int32_t slot);

/// Lets the chains act in every free-trim search from now on. A program calls it at its start.
void install_mooring_forces();

}  // namespace sombrelk
