#pragma once

// The layout optimisation: the movable physical planes are shifted along their normals until the constraints that
// they and the compartments carry are met as well as they can be, while each plane stays near where the designer put
// it. The same routines tell the evaluation window the value of a constraint and whether it is met.
//
// Everything here works on the one layout model of the process, on the thread that calls it, one call at a time.

#include <cstdint>
#include <functional>
#include <limits>
#include <span>
#include <vector>

#include "layout/constraints/constraint_list.hpp"
#include "layout/planes/physical_planes.hpp"

namespace sombrelk {

/// At most this many planes take part, and at most this many constraints are considered.
inline constexpr std::size_t optimisation_capacity = 100;

/// A value is taken to meet a limit within this margin, in the constraint's own unit (m, m² or m³).
inline constexpr double constraint_tolerance = 0.01;

/// What the last collection found.
struct optimisation_state {
  struct plane_entry {
    FV_physical_plane_class* plane;
    std::int32_t ID;  ///< the plane's, to tell it from another plane made later at the same address
  };
  std::vector<plane_entry> planes;
  std::vector<double> x;                 ///< a position for each plane (m along its normal), which the minimiser varies
  std::vector<float> x0;                 ///< the positions when the planes were collected
  std::vector<std::int32_t> considered;  ///< the IDs of the constraints that the optimisation evaluates
  double best_fitness = std::numeric_limits<double>::quiet_NaN();
  bool converged = false;
};
inline optimisation_state layout_optimisation;

enum class optimisation_collection : std::int32_t { planes_and_constraints = 0, planes = 1, constraints = 2 };

/// Collects the planes that can move (inside the ship, not fixed), in list order, and then the constraints attached to
/// those planes and to the compartments. A collection of constraints alone takes the planes of the last one. More than
/// 100 planes: a message, and the first 100 take part.
void collect_optimisation_data(optimisation_collection what);

/// The position of a physical plane: the signed offset of its absolute equation along its normal (m).
double plane_position_of(FV_physical_plane_class& plane);

/// The current value of a constraint: for a position that of the last collected plane carrying it, for an area and a
/// volume the sums over the layout; 0 for an amount and for what nothing carries.
float constraint_value(std::int32_t ID);
/// Whether the value meets the constraint within `constraint_tolerance`. NaN never does; a constraint without a type
/// (or no longer in the list) sets no limit and so is always met.
bool constraint_satisfied(double value, std::int32_t ID);
/// The penalty of a value against the limits of a constraint type: 0 within them and growing with the square of the
/// distance beyond; for outside limits 30 in the middle of the interval, 15 at its ends and just above 1 outside.
double constraint_penalty(std::int32_t type, double lower, double upper, double value);
/// The summed area of the contours of every physical plane that carries the constraint (m²).
float constraint_area(std::int32_t ID);
/// The summed volume at a filling of 100% of every compartment that carries the constraint (m³).
float constraint_volume(std::int32_t ID);

/// The objective of the optimisation: moves the collected planes to `x` and adds up their squared displacements and
/// the weighted penalties of the constraints.
double layout_fitness(std::span<const double> x);

/// Optimises the positions of the movable planes against the constraints, leaves the planes at the best positions
/// found and calls `finished`. Without a movable plane or without an attached constraint nothing changes and
/// `finished` is not called. The check against unrealistically large measures is off meanwhile.
void optimise_layout(const std::function<void()>& finished);

}  // namespace sombrelk
