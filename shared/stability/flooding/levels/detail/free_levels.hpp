#pragma once

// The levels of a group that have room to move, as a problem of minimisation: pressures as equal as the bounds allow,
// with no liquid made or lost.

#include <optional>
#include <span>
#include <vector>

#include "stability/flooding/detail/flooding_trace.hpp"
#include "stability/flooding/levels/detail/reservoir_group.hpp"

namespace sombrelk {

/// It refers to its group, which must outlive it.
struct free_levels {
  const CF_group_type& group;
  std::vector<group_reservoir*> vrij_niveau_reservoir;
  std::vector<double> niveaus;  ///< start values, and then results
  std::vector<double> ondergrenzen;
  std::vector<double> bovengrenzen;
  double volume = 0;  ///< what they must hold together, unless the group is open to the sea
  /// That of the sea at the lowest connection, if the group is open to it but no content stands for it.
  std::optional<double> sea_pressure;
};

/// All reservoirs of a group that is open to the sea, else those whose bounds lie more than 0.1 mm apart.
free_levels CF_select_free_levels(CF_group_type& group);

/// How far the pressures at the lowest connection stand apart. Fills `gradient` unless it is empty.
double CF_objective(const free_levels& problem, std::span<const double> levels, std::span<double> gradient = {});

/// Zero when the volume is kept or, in a group that is open to the sea, when all open contents stand at the waterline.
double CF_volume_constraint(const free_levels& problem, std::span<const double> levels,
                            std::span<double> gradient = {});

/// Solves one level directly, and more by NLopt's COBYLA. Should that fail, it says so on the console and leaves the
/// levels that it had reached.
void solve_free_levels(free_levels& problem, const flooding_trace& trace);

/// Makes the results the `LiquidLevel` of their reservoirs.
void CF_copy_free_levels_back(const free_levels& problem);

}  // namespace sombrelk
