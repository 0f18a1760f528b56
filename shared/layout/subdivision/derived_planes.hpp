#pragma once

// The physical planes of a subdivision built from planes that are not physical planes yet: one for every splitting
// node, with the planes that bound its face.

#include <array>
#include <memory>

#include "layout/planes/physical_planes.hpp"
#include "layout/subdivision/detail/tree.hpp"

namespace sombrelk {

/// Discards the planes of `planes`, derives new ones from the tree, and gives the extreme planes their fixed GUIDs.
void FV_planes_from_tree(BSP_node_type* root, FV_plane_list& planes);

/// Fills the empty list in the pre-order of the tree.
void FV_derive_planes_from_tree(BSP_node_type* root, FV_plane_list& planes);

/// A new plane, without ID, whose contour is traced through its graph against the current subdivision, by the corners
/// where it meets two faces of the extent box; with `points`, those are its definition points.
std::unique_ptr<FV_physical_plane_class> FV_new_plane_with_contour(const RV_reference_plane_equation_type& equation,
                                                                   const std::array<RV_point, 3>* points = nullptr);

/// Every end of a graph edge within the extent box where the plane meets two faces of the box is wanted.
void FV_flag_extreme_corners(FV_physical_plane_class& plane);

/// The corners where two planes that bound the plane's face meet are wanted, unless they lie beyond another such
/// plane; then the contour is traced and checked.
void FV_flag_boundary_face_corners(FV_physical_plane_class& plane);

}  // namespace sombrelk
