#pragma once

#include "brep/boolean/context.hpp"

namespace sombrelk {

/// Cleans up both operands, and gives them a common vertex wherever a vertex or an edge of one comes near a vertex or
/// an edge of the other. Their faces are flat afterwards.
void snap_operands(const setop_context& context);

/// Puts a new vertex into an edge, which then starts there. The part before it is the solid's newest edge.
vertex_type* split_operand_edge(edge_type* edge, const vector_type0& point);

}  // namespace sombrelk
