#include "hull/solvers/external_forces.hpp"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <numbers>

#include "geom/lu.hpp"
#include "geom/vector.hpp"

namespace sombrelk {
namespace {

std::atomic<external_forces_port*> installed_port;

// Metres. The forces come in single precision, which sets how closely their balance can be told.
constexpr double nudge = 0.01;
constexpr double close_enough = 1e-7;
constexpr double acceptable = 1e-3;

/// The horizontal balance in like units: a place is x, y and the arc that the yaw sweeps at the reference length; a
/// pull is the two forces and the yaw moment about the ship's origin over that length.
class horizontal_balance {
 public:
  struct state {
    vector_type0 place;
    vector_type0 pull;
    mooring_equilibrium found;
  };

  horizontal_balance(external_forces_port& forces, const water_surface& surface, double length)
      : forces_(forces), surface_(surface), length_(length), arc_per_degree_(length * std::numbers::pi / 180) {}

  state at(const horizontal_position& position) const {
    const external_load load = forces_.in_world(surface_, length_, position);
    const double turning = load.yaw_moment - (position.x * load.force_y - position.y * load.force_x);
    return {{position.x, position.y, position.yaw * arc_per_degree_},
            {load.force_x, load.force_y, turning / length_},
            {position, load}};
  }

  state moved(const state& from, const vector_type0& move) const {
    const vector_type0 place = vector_add(from.place, move);
    return at({place.z / arc_per_degree_, place.x, place.y});
  }

  /// The change of the pull per metre along each of the three axes.
  std::array<vector_type0, 3> stiffness(const state& here) const {
    std::array<vector_type0, 3> columns;
    for (int axis = 0; axis < 3; ++axis) {
      const state there = moved(here, vector_scale(vector_along_axis(axis), nudge));
      columns[axis] = vector_divide(vector_subtract(there.pull, here.pull), nudge);
    }
    return columns;
  }

 private:
  external_forces_port& forces_;
  water_surface surface_;
  double length_;
  double arc_per_degree_;
};

/// The least-squares move against `pull`. The damping holds it where slack or too few chains leave the ship free.
vector_type0 damped_move(const std::array<vector_type0, 3>& stiffness, const vector_type0& pull, double damping) {
  square_matrix normal(3);
  std::vector<double> descent(3);
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 3; ++column) {
      normal(row, column) = vector_dot_product(stiffness[row], stiffness[column]) + (row == column ? damping : 0);
    }
    descent[row] = -vector_dot_product(stiffness[row], pull);
  }
  const std::vector<double> move = lu_back_substitute(lu_decompose(normal), descent);
  return {move[0], move[1], move[2]};
}

}  // namespace

external_forces_port* install_external_forces(external_forces_port* port) { return installed_port.exchange(port); }

external_forces_port* active_external_forces() {
  external_forces_port* port = installed_port.load();
  return port && port->active() ? port : nullptr;
}

std::optional<mooring_equilibrium> find_mooring_equilibrium(external_forces_port& forces, const water_surface& surface,
                                                            double reference_length, const horizontal_position& start) {
  constexpr int most_steps = 200;
  constexpr double least_damping = 1e-9;  // shares of the stiffness squared
  constexpr double most_damping = 1e4;

  const horizontal_balance balance(forces, surface, reference_length);
  horizontal_balance::state here = balance.at(start);
  double damping = 1e-6;
  double stiffest = 0;
  for (int step = 0; step < most_steps && damping < most_damping; ++step) {
    const double pull = vector_length(here.pull);
    if (!(pull > close_enough * stiffest)) break;
    const auto stiffness = balance.stiffness(here);
    stiffest = vector_length(std::ranges::max(stiffness, {}, vector_length_squared));
    if (!(stiffest > 0)) break;

    for (; damping < most_damping; damping *= 10) {
      const auto there = balance.moved(here, damped_move(stiffness, here.pull, damping * stiffest * stiffest));
      if (vector_length(there.pull) < pull) {
        here = there;
        damping = std::max(damping / 10, least_damping);
        break;
      }
    }
  }
  if (!(vector_length(here.pull) <= acceptable * stiffest)) return std::nullopt;
  return here.found;
}

}  // namespace sombrelk
