#pragma once

// Which planes a change of the tree reaches: those whose traces could come into the cell or the face of a node that
// went in or goes out, and whose contours a tidy could then find elsewhere. The others keep what their walks found.

#include <cstddef>
#include <vector>

#include "geom/extent.hpp"
#include "layout/planes/physical_planes.hpp"
#include "layout/subdivision/detail/tree.hpp"

namespace sombrelk {

/// Nodes new to the tree, or about to leave it, each with the box round its cell's solid and its face, which tells
/// most planes at once that they do not come near it.
struct BSP_new_nodes {
  std::vector<BSP_node_type*> nodes;
  std::vector<extent> boxes;

  explicit BSP_new_nodes(std::vector<BSP_node_type*> made);

  /// Whether every point in the node's box lies off the plane of unit normal by more than its traces can reach.
  bool far_from(std::size_t i, const vector_type0& unit) const;
};

/// The planes of the list, in its order, that could see one of the nodes: a plane that had a section in a leaf among
/// `split`, sorted by address, or that reaches into the cell or the face of one of them. Looked for side by side. The
/// leaves of `split` and of the planes' sections are only compared, never read: some may have gone.
std::vector<FV_physical_plane_class*> BSP_planes_reaching(const FV_plane_list& planes, const BSP_new_nodes& made,
                                                          const std::vector<const BSP_node_type*>& split);

/// The same for the planes given, in their order.
std::vector<FV_physical_plane_class*> BSP_planes_reaching(const std::vector<FV_physical_plane_class*>& planes,
                                                          const BSP_new_nodes& made,
                                                          const std::vector<const BSP_node_type*>& split);

/// The planes of the list whose traces could reach into the cell or the face of one of the nodes, which head subtrees
/// apart from each other and have their face contours made: the walks of the others find what they found before.
std::vector<FV_physical_plane_class*> BSP_planes_reaching(std::vector<BSP_node_type*> nodes,
                                                          const FV_plane_list& planes);

}  // namespace sombrelk
