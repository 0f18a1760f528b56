#pragma once

namespace sombrelk {

/// The solid between three pairs of bounds in ship axes, each pair in either order. A box without thickness holds
/// nothing; one with a bound that is not finite has a volume that is not a number.
struct box_bounds {
  double x_from = 0;
  double x_to = 0;
  double y_from = 0;
  double y_to = 0;
  double z_from = 0;
  double z_to = 0;
};

}  // namespace sombrelk
