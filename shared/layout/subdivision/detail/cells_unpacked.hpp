#pragma once

// The cells that a regeneration's taking out gives back to the leaves, unpacked from their nodes' blocks side by side.

#include <cstddef>
#include <functional>
#include <vector>

#include "layout/subdivision/detail/tree.hpp"

namespace sombrelk {

/// `unpack(i)` of each cell in `packed` side by side, as if one after another: each cell draws its numbers in a
/// deferral of its own, given in the order of the cells once all are done. `left_unread[i]` is nonzero for a cell that
/// nothing reads, which `unpack` only numbers. Those are not deferred one by one: each stretch of them draws its
/// numbers at once, between the cells around it.
void BSP_unpack_side_by_side(const std::vector<const BSP_node_type*>& packed, const std::vector<char>& left_unread,
                             const std::function<void(std::size_t)>& unpack);

}  // namespace sombrelk
