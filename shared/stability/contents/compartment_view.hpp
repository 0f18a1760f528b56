#pragma once

#include <cstdint>
#include <vector>

#include "hull/models/model.hpp"
#include "settings/record/side.hpp"

namespace sombrelk {

struct subcompartment_view {
  integ_model integration_model;  ///< none when it has no geometry
  std::int32_t sign = 1;          ///< -1 for a part that is taken off
  double permeability_for_tank_volume = 0.98;
  double permeability_for_damage_stability = 0.95;
  zijde_type side = zijde_type::no_specific_side;  ///< as its shape was defined; the model is the whole body
};

/// All that the stability library knows of a compartment. Whoever fills it keeps it, and its integration models, alive
/// for as long as a content refers to it.
struct compartment_view {
  std::vector<subcompartment_view> subcompartments;
};

}  // namespace sombrelk
