#pragma once

#include "brep/boolean/detail/context.hpp"

namespace sombrelk {

/// Cleans up both operands, and gives them a common vertex wherever a vertex or an edge of one comes near a vertex or
/// an edge of the other. Their faces are flat afterwards. Adds to `unexplained_change` what the clean-up before the
/// snapping did to their volumes.
void snap_operands(setop_context& context);

}  // namespace sombrelk
