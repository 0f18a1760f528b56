#pragma once

// A subdivision whose planes are taken from the faces of solids, until every space holds one piece of one solid and
// is owned by the subcompartment of that piece.

#include <functional>
#include <memory>
#include <vector>

#include "layout/subdivision/detail/tree.hpp"

namespace sombrelk {

/// A solid and the subcompartment that it belongs to.
struct owned_piece {
  owned_solid solid;
  CP_subcompartment_class* owner = nullptr;
};

/// Picks, for a space that pieces fill which no face plane separates, the index (from 0) of the piece that fills it.
using piece_choice = std::function<std::size_t(const std::vector<owned_piece>&)>;

/// Builds the subdivision from the solids, which it takes over: pieces that end in a leaf belong to the tree until its
/// cells' solids are cut afresh, the others are discarded.
void BSP_build_from_solids(std::vector<owned_piece> solids, std::unique_ptr<BSP_node_type>& root,
                           const piece_choice& choose);

}  // namespace sombrelk
