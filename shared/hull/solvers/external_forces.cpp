#include "hull/solvers/external_forces.hpp"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <numbers>

#include "geom/lu.hpp"
#include "geom/vector.hpp"
#include "hull/solvers/detail/bracketing.hpp"

namespace sombrelk {
namespace {

std::atomic<external_forces_port*> installed_port;

// Metres. The forces may come in single precision, which sets how closely their balance can be told.
constexpr double nudge = 0.002;
constexpr double close_enough = 1e-6;
constexpr double acceptable = 1e-3;
constexpr double farthest_drift = 1e5;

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

  /// Lets the ship drift in the direction of `move` for as long as the pull helps it along, which for chains always
  /// releases energy. Nothing when it never stops.
  std::optional<state> drifted(const state& from, const vector_type0& move) const {
    const vector_type0 direction = vector_normalise(move);
    const auto after = [&](double distance) {
      return distance == 0 ? from : moved(from, vector_scale(direction, distance));
    };
    const auto resistance = [&](double distance) { return -vector_dot_product(after(distance).pull, direction); };
    const auto distance = find_rising_zero(resistance, {.first_step = std::min(vector_length(move), length_ / 4),
                                                        .highest = farthest_drift,
                                                        .tolerance = -resistance(0) / 4,
                                                        .resolution = close_enough});
    return distance ? std::optional(after(*distance)) : std::nullopt;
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

/// Newton's move against `pull`, with a spring added on every axis: a faint one where slack or too few chains leave the
/// ship free, a firmer one where Newton's method would climb to an unstable balance.
vector_type0 yielding_move(const std::array<vector_type0, 3>& stiffness, double stiffest, const vector_type0& pull) {
  for (const double spring : {1e-5, 1e-3, 1e-1, 10.0}) {
    square_matrix restoring(3);
    for (int row = 0; row < 3; ++row) {
      for (int column = 0; column < 3; ++column) restoring(row, column) = -stiffness[column][row];
      restoring(row, row) += spring * stiffest;
    }
    const lu_factors factors = lu_decompose(restoring);
    const std::vector<double> solution = lu_back_substitute(factors, {pull.x, pull.y, pull.z});
    const vector_type0 move{solution[0], solution[1], solution[2]};
    if (!factors.singular && vector_dot_product(move, pull) > 0) return move;
  }
  return vector_normalise(pull);
}

}  // namespace

external_forces_port* install_external_forces(external_forces_port* port) { return installed_port.exchange(port); }

external_forces_port* active_external_forces() {
  external_forces_port* port = installed_port.load();
  return port && port->active() ? port : nullptr;
}

std::optional<mooring_equilibrium> find_mooring_equilibrium(external_forces_port& forces, const water_surface& surface,
                                                            double reference_length, const horizontal_position& start) {
  constexpr int most_steps = 400;

  const horizontal_balance balance(forces, surface, reference_length);
  horizontal_balance::state here = balance.at(start);
  for (int step = 0; step < most_steps; ++step) {
    const double pull = vector_length(here.pull);
    if (pull == 0) return here.found;
    const auto stiffness = balance.stiffness(here);
    const double stiffest = vector_length(std::ranges::max(stiffness, {}, vector_length_squared));
    if (!std::isfinite(pull + stiffest)) break;
    if (pull <= close_enough * stiffest) return here.found;

    const auto there = balance.drifted(here, yielding_move(stiffness, stiffest, here.pull));
    if (there && vector_length(there->pull) < pull / 2) {
      here = *there;
      continue;
    }
    if (pull <= acceptable * stiffest) return here.found;
    // Where a chain comes taut the stiffness misleads, but yielding to the pull itself always leads on.
    if (there) here = *there;
    const auto further = balance.drifted(here, vector_scale(vector_normalise(here.pull), nudge));
    if (!further) break;
    here = *further;
  }
  return std::nullopt;
}

}  // namespace sombrelk
