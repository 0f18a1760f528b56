#pragma once

// Rebuilding the subdivision from the physical planes, the repair of the subcompartments that lost their spaces, and
// the assignment of free spaces to new subcompartments.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "layout/planes/physical_planes.hpp"
#include "layout/subdivision/detail/face_memory.hpp"
#include "layout/subdivision/detail/tree.hpp"

namespace sombrelk {

struct plane_walk;

class CP_compartment_class;

/// What the repair does with a subcompartment that lost its space.
enum class lost_space_repair : std::int32_t {
  keep = 0,        ///< it stays, without space
  remove = 1,      ///< it goes, and a compartment left without subcompartments goes too
  and_assign = 2,  ///< as `remove`, then free spaces are given to new subcompartments
};

/// Throws the tree away and inserts the planes again, each after those its contour rests on, where its contour says
/// it bounds spaces. With `repair`, the subcompartments find their spaces again afterwards. True when free spaces were
/// given to new subcompartments.
bool BSP_regenerate(std::unique_ptr<BSP_node_type>& root, FV_plane_list& planes, bool repair, lost_space_repair mode,
                    bool ask, FV_physical_plane_class* trigger);

/// Inserts one plane into the current tree, in every leaf where it bounds spaces; its `leaf_nodes` become the new
/// splitting nodes.
/// With `strict`, spaces that a coinciding plane claims already are left to it. With `levels`, the new nodes' levels
/// are counted from those noted by the insertions before this one, and are noted too: the insertions of one
/// regeneration split only leaves, so the nodes above keep their places from one to the next.
void BSP_insert_plane(std::unique_ptr<BSP_node_type>& root, FV_physical_plane_class& plane, bool with_face_contours,
                      bool strict, bool first, BSP_known_levels* levels = nullptr);

/// Takes out of the contour the vertices that add nothing to it: first those on a straight run that do not lie on
/// both neighbouring sides' planes, then those at the point of a neighbour. Then the contour is rebuilt strictly.
void FV_tidy_boundary_contour(BSP_node_type* root, FV_physical_plane_class& plane);

/// The tidy twice over, as a regeneration ends it: the second time the plane's traces are not found again, for the
/// tree is the one in which the first found them. With `walked`, the first takes what the plane's walk of the tree
/// found already.
void FV_tidy_boundary_contour_twice(BSP_node_type* root, FV_physical_plane_class& plane, plane_walk* walked = nullptr);

/// What a regeneration does to the contours at its end: each plane's is tidied twice over, on the worker pool. The
/// tree and the planes' splitting nodes must not change meanwhile. The same result as one plane after another.
void FV_tidy_boundary_contours(BSP_node_type* root, const std::vector<FV_physical_plane_class*>& planes);

/// Whether the two vertices name a plane in common.
bool FV_contour_vertices_share_plane(const FV_boundary_contour_vertex_class& a,
                                     const FV_boundary_contour_vertex_class& b);

/// Marks as wanted in the contour every vertex that the contour traced through the plane's graph does not hold.
void FV_flag_lost_contour_vertices(FV_physical_plane_class& plane);

/// The same for every plane, on the worker pool when it is free: each worker claims one plane at a time. The tree and
/// the plane list must not change meanwhile.
void FV_flag_lost_contour_vertices_all();

/// Gives every subcompartment of a derived shape its space again; see `lost_space_repair`. True when free spaces were
/// given.
bool CP_repair_lost_subcompartments(BSP_node_type* root, lost_space_repair mode, bool ask,
                                    FV_physical_plane_class* trigger);

/// Whether the repair's turns go on while the workers read the spaces' solids ahead of them; the test that holds the
/// turns to those taken once every solid is read switches it off.
inline bool CP_repair_turns_beside_reading = true;

/// Off only to compare with a repair whose turns write the classifications found ahead into the shapes themselves,
/// rather than leave them to be written side by side after the turns.
inline bool CP_place_spaces_aside = true;

/// Every leaf below `node` that the subcompartment owns becomes free.
void BSP_release_leaves_of(BSP_node_type* node, const CP_subcompartment_class& subcompartment);

/// Gives free spaces to new subcompartments: the split-off halves of owned spaces to new compartments after the
/// owners', the others to a compartment each. With a plane, only spaces with a face on it. True when any was given.
bool BSP_assign_free_spaces(FV_physical_plane_class* plane);

/// A free space as it stood before a change of the planes: the planes of its faces, and a point inside it.
struct BSP_free_space {
  std::vector<vector_type0> faces;
  vector_type0 inside;
  /// Whether the point lies within the space, off all its faces.
  bool holds(const vector_type0& point) const;
};

/// The free spaces of the tree, in the order of `BSP_for_each_node`.
std::vector<BSP_free_space> BSP_free_spaces();

/// Gives to new subcompartments, as `BSP_assign_free_spaces` without a plane does, the free spaces whose inner point
/// lies in none of `free_before`: the spaces that a change of the planes made out of owned ones or out of none. True
/// when any was given.
bool BSP_assign_spaces_made_since(const std::vector<BSP_free_space>& free_before);

/// Off only to compare with a run that classifies each space that a split gives away in its turn.
inline bool BSP_classify_split_spaces_ahead = true;
/// How many spaces the splits gave away with their classifications found ahead.
inline std::size_t BSP_split_spaces_classified_ahead = 0;

/// Gives one free leaf to a new subcompartment of `compartment`, or of a new compartment when it is null.
bool BSP_assign_space(BSP_node_type& node, CP_compartment_class* compartment, CP_subcompartment_class*& made,
                      FV_physical_plane_class* plane);

}  // namespace sombrelk
