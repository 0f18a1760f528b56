#pragma once

// The physical planes of a subdivision built from planes that are not physical planes yet: one for every splitting
// node, with the planes that bound its face.

#include <memory>

#include "layout/planes/detail/physical_planes.hpp"
#include "layout/subdivision/detail/tree.hpp"

namespace sombrelk {

/// Discards the planes of `planes`, derives new ones from the tree, and gives the extreme planes their fixed GUIDs.
void FV_planes_from_tree(BSP_node_type* root, FV_plane_list& planes);

/// Fills the empty list in the pre-order of the tree.
void FV_derive_planes_from_tree(BSP_node_type* root, FV_plane_list& planes);

/// A new plane, without ID, whose contour is the part of the plane inside the extent box.
std::unique_ptr<FV_physical_plane_class> FV_new_plane_with_contour(const RV_reference_plane_equation_type& equation);

}  // namespace sombrelk
