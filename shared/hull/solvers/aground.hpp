#pragma once

#include "hull/solvers/volume_function.hpp"

namespace sombrelk {

/// The point of the ship that touches the bottom, in ship axes.
struct ground_point {
  double water_depth = 0;  ///< from the point to the surface, along the ship's z axis
  double x = 0;
  double y = 0;
  double z = 0;
};

struct aground_position : floating_position {
  double ground_reaction = 0;  ///< tonnes, upwards
};

/// Searches the position in which buoyancy and the reaction at `ground` together carry `weight` at `lcg`, at the heel
/// of `start` and from its trim. It fails, handing the start values back, when no trim balances or when the ground
/// would have to pull, which a negative reaction then tells.
aground_position integ_find_floating_position_aground(const ground_point& ground, double weight, double lcg,
                                                      const water_surface& start, const volume_function& function);

}  // namespace sombrelk
