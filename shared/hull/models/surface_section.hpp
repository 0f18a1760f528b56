#pragma once

#include "hull/models/model.hpp"
#include "hull/volume_moments.hpp"
#include "hull/water_surface.hpp"

namespace sombrelk {

/// The section of `model` by the flat `surface`, over this thread's `integ_reference_length`: the moments of its
/// projection on the ship's base plane, each part with its factor as its volume has it. It is the section just below
/// the surface, the surface of a liquid that has risen to it: a face that lies in the surface counts where the part
/// lies below it, and a part that only rests on the surface has none. Any number of threads may ask at once.
section_moments integ_surface_section(const integ_model& model, const water_surface& surface);

}  // namespace sombrelk
