#pragma once

#include "brep/model/solid.hpp"

namespace sombrelk {

/// Turns the tag lines that a cut has left into ordinary lines with a plane, named "Boundary 4.1", "Boundary 4.2" and
/// so on if the highest group so far was 3. Those without edges are deleted. Does nothing for null.
void finish_boundary_lines(solid_type* solid);

}  // namespace sombrelk
