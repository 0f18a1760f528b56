#pragma once

#include <vector>

#include "brep/model/solid.hpp"

namespace sombrelk {

/// Whether two shells that are no cavities come so near that they might overlap or lie face to face.
bool shells_may_overlap(const solid_type* solid);

/// Empties a solid into one for each shell: the largest first, so that a cavity comes after the shell round it.
std::vector<owned_solid> take_shells_apart(solid_type* solid);

}  // namespace sombrelk
