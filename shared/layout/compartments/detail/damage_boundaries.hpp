#pragma once

// The positions of the ship's subdivision as the generation of damage cases sees them: where transverse bulkheads
// stand, how far longitudinal bulkheads lie towards the damaged side, and the heights of decks, gathered from the
// shapes of the subcompartments.

#include <cstdint>
#include <functional>
#include <vector>

#include "layout/compartments/compartment.hpp"

namespace sombrelk {

/// Rising values, none two within 0.001 of each other.
struct DAM_position_list {
  std::vector<float> values;
};

/// Inserts `v` unless a value lies within 0.001 of it, or, without `keep_far`, it lies 501 m or more out.
void DAM_insert_position(DAM_position_list& list, float v, bool keep_far);

/// The ends of the ribs of each frustum of a shape: x, y and z, infinite ones as ±1500 and ±500.
struct DAM_frustum_ribs {
  std::int32_t number_of_ribs = 0;
  StaticArray<StaticArray<vector_type0, 1, 2>, 1, maximum_point_pairs> ends;
};

struct damage_boundary_run {
  float lower_bound = -1e10F;  ///< the lengthwise range of transverse positions of frustums
  float upper_bound = 1e10F;
  DAM_position_list transverse;
  DAM_position_list longitudinal;
  DAM_position_list decks;
  bool collect_longitudinal = true;
  bool collect_decks = true;
  bool damaged_side_port = false;
  bool both_sides = false;
  const CP_subcompartment_class* only = nullptr;  ///< when the run is restricted to one subcompartment
  std::function<bool(const CP_subcompartment_class&)> excluded;
  std::vector<DAM_frustum_ribs> ribs;  ///< of the shape handled last
};

/// The frustums of the shape, or of its pieces, into `run.ribs`.
void DAM_collect_frustum_ribs(damage_boundary_run& run, CP_subcompartment_shape_type& shape);

/// Adds the positions of one subcompartment to the run's lists.
void DAM_collect_boundary_positions(damage_boundary_run& run, CP_subcompartment_class& subcompartment);

}  // namespace sombrelk
