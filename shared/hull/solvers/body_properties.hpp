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
/// of 0.02 m each way. Their error grows as the body shrinks, and where a tilt reaches a deck or a bottom: the
/// overloads below are exact where the body tells more.
small_heel_properties integ_small_heel_properties(const water_surface& surface, const volume_function& function);

/// The same, with the waterplane, its centre and both its inertias from the waterplane that `function` tells, exact at
/// any scale: meshes, hulls of frames and boxes tell it. Where the function tells none, as on a wave, or one without
/// area, they come from the layer and the steps.
small_heel_properties integ_small_heel_properties(const water_surface& surface,
                                                  const waterplane_volume_function& function);

/// The same, with the waterplane, its centre and both its inertias from the section that `section` gives, exact at any
/// scale. Only a section without area, such as the lowest point of a body, leaves them to the layer and the steps.
small_heel_properties integ_small_heel_properties(const water_surface& surface, const volume_function& function,
                                                  const section_function& section);

}  // namespace sombrelk
