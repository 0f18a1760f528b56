#pragma once

#include "brep/model/solid.hpp"

namespace sombrelk {

/// Snaps coordinates to a grid of `step` metres where the faces stay flat, and makes faces that are all but square to
/// an axis exactly so. Each vertex is then put on the planes of those of its faces that are flat within `planarity`
/// metres. The planes of the faces are cached afterwards. Does nothing for null.
void round_solid_geometry(solid_type* solid, double step, double planarity);

}  // namespace sombrelk
