#pragma once

#include "brep/boolean/detail/context.hpp"

namespace sombrelk {

/// Where a face of one operand lies within 0.1 mm of a face of the other, brings both into one plane, and keeps the
/// faces round them flat where it can. Snapping only the vertices and edges that meet would crumple the two faces.
void snap_to_common_planes(const per_operand<solid_type*>& solids, const per_operand<bool>& fixed);

}  // namespace sombrelk
