#pragma once

// What carries the ship at a trial position. `record` names the model and the angle whose details the contents use.

#include <vector>

#include "hull/solvers/volume_function.hpp"
#include "stability/model/detail/angle_result.hpp"

namespace sombrelk {

struct hull_factor {
  float draught;
  float factor;
};

/// Factors on the hull's volume by ascending draught, for the models that ask for them. Like the settings it belongs to
/// the process and is written between calculations only.
inline std::vector<hull_factor> hull_factor_table;

/// The buoyancy of the hull and of the added buoyant volumes. The centre is that of their volume.
volume_properties HYDLIB_buoyancy_with_added_volumes(const water_surface& surface,
                                                     const HYDLIB_resultaat_per_hoek_type& record);

/// The same less the contents that count as lost buoyancy. The volume stays whole unless a content asks for the net
/// one.
volume_properties HYDLIB_net_buoyancy(const water_surface& surface, const HYDLIB_resultaat_per_hoek_type& record);

/// The net buoyancy as a search asks for it: this also marks a running free-trim search as unfinished.
volume_properties HYDLIB_drijfvermogen_bij_positie(const water_surface& surface,
                                                   HYDLIB_resultaat_per_hoek_type& record);

/// The above as a function for the solvers. `record` must outlive it.
volume_function buoyancy_of(HYDLIB_resultaat_per_hoek_type& record);

/// The same, with the hull's waterplane where the hull alone carries the ship.
waterplane_volume_function buoyancy_and_waterplane_of(HYDLIB_resultaat_per_hoek_type& record);

/// Searches the draught at which the net buoyancy is `weight`, at the trim and heel of `start`.
floating_position float_at_fixed_trim(double weight, const water_surface& start,
                                      HYDLIB_resultaat_per_hoek_type& record);

}  // namespace sombrelk
