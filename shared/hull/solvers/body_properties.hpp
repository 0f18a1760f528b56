#pragma once

#include "hull/solvers/volume_function.hpp"

namespace sombrelk {

/// A body wholly under water.
struct full_immersion {
  volume_properties properties;
  double level = 0;  ///< of the inclined plane through its centre: a good start for a level search
};

/// Evaluates `function` once, with the whole body under water.
full_immersion integ_equilibrium_residual(const volume_function& function, double trim = 0, double heel = 0);

/// A body's volume with its waterplane, which is measured in its projection on the ship's base plane.
struct small_heel_properties : volume_properties {
  double waterplane_area = 0;          ///< m²: the change of volume per metre of level
  double waterplane_longitudinal = 0;  ///< x of its centre
  double waterplane_transverse = 0;    ///< y of its centre
  double transverse_inertia = 0;       ///< m⁴, about the fore-and-aft axis through its centre
  double longitudinal_inertia = 0;     ///< m⁴, about the athwartships axis through its centre
};

/// The properties at `surface`, from a layer of 0.01 m centred on its level, heel steps of ±0.2 degrees and a trim step
/// of 0.02 m each way.
small_heel_properties integ_small_heel_properties(const water_surface& surface, const volume_function& function);

}  // namespace sombrelk
