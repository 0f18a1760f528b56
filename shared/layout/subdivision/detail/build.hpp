#pragma once

// Building and refreshing the subdivision: the world box cut by its six faces, the solids of the cells cut top-down,
// the face of every splitting node (the part of its plane inside its cell) with the lines that bound it, and the
// contours of those faces.

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "layout/planes/physical_planes.hpp"
#include "layout/subdivision/detail/face_memory.hpp"
#include "layout/subdivision/detail/tree.hpp"

namespace sombrelk {

/// Half the side of the square in plane coordinates from which every face is cut (m).
inline constexpr double face_frame_half_size = 1500;

/// Whether every face's polygon is made and kept with its face, as a reader would make it, rather than only where the
/// clips come near to closing the face: for the test that holds the two ways to each other.
inline bool BSP_face_polygons_made_with_their_cuts = false;

/// The initial subdivision of the extent box and its six physical planes; whatever the tree and list held goes.
void BSP_build_subdivision(std::unique_ptr<BSP_node_type>& root, FV_plane_list& planes);

/// The chain of six box faces, each with an outside leaf, ending in the free leaf that it returns.
BSP_node_type* BSP_make_world_box_tree(std::unique_ptr<BSP_node_type>& root);

/// The splitting nodes whose faces and bounding lines are still to be made, in the order that their splits came, and
/// when asked those whose children's solids are still to be cut.
struct BSP_pending_faces {
  struct face {
    BSP_node_type* node = nullptr;
    vector_type0 plane = vector_all_zero();
  };
  struct cut {
    BSP_node_type* node = nullptr;
    vector_type0 plane = vector_all_zero();
    std::int32_t level = 0;
  };
  std::vector<face> faces;
  /// Of the nodes above and of those split anew, made or pending: good while those keep their places.
  BSP_known_levels levels;
  /// Whether the cuts of a node's solid into its two leaves wait in `cuts`, to be made together. Whatever else draws
  /// the modeller's numbers or reads those leaves' solids first makes the cuts that wait.
  bool defer_cuts = false;
  std::vector<cut> cuts;
  /// How many owned leaves the split brought up to date. From the second on, the space of each owner is read from
  /// look-ups made by one walk of the tree, which keeps its shape while it is split, rather than walked for.
  int owned_leaves = 0;
  std::optional<BSP_leaf_lookup> owners;
};

/// Brings the solids, faces and bounding lines below `node` up to date. With `refresh` each node takes its plane from
/// its physical plane first and is recomputed only when that or its parent changed since; `force` recomputes all.
void BSP_split_recursive(BSP_node_type* node, bool refresh, bool force);
/// The same, but the faces are left to `faces`: splits of several subtrees may then have theirs made together.
void BSP_split_recursive(BSP_node_type* node, bool refresh, bool force, BSP_pending_faces& faces);
/// Makes the cuts left to `faces`, side by side, as if one after another in their order, and empties the list.
void BSP_make_pending_cuts(BSP_pending_faces& faces);
/// Makes the cuts, then the faces left to `faces`, side by side (each reads only its ancestors' planes), and empties
/// their lists; the paths stay known.
void BSP_make_pending_faces(BSP_pending_faces& faces);
/// `BSP_make_pending_faces`, then `BSP_face_contours_of_new_nodes` of `nodes`, but side by side where the nodes are
/// those of the faces, in their order, and their children leaves: the same faces and contours.
void BSP_make_pending_faces_and_contours(BSP_pending_faces& faces, const std::vector<BSP_node_type*>& nodes);

/// The bounding lines of the node's face: its ancestors', nearest first, then the frame's that no ancestor gives. The
/// frame's lines are the same in every face, and one goes only where an ancestor gives that very line.
std::vector<grens_lijn_type> BSP_face_lines(BSP_node_type& node);
/// The same in `lines`, whose room is used again.
void BSP_face_lines(BSP_node_type& node, std::vector<grens_lijn_type>& lines);

/// The face contour of every splitting node below `root`, from its bounding lines.
void BSP_plane_intersection_graph(BSP_node_type* root, bool with_contours);
/// The same below each of the nodes, which head subtrees apart from each other, on the worker pool.
void BSP_face_contours_of_new_nodes(const std::vector<BSP_node_type*>& nodes);
/// `BSP_plane_intersection_graph` with contours over the whole tree, its subtrees side by side: the same faces.
void BSP_face_contours_side_by_side(BSP_node_type* root);
/// The face contour of one node from its bounding lines; none for a leaf.
void BSP_make_face_contour(BSP_node_type& node);
/// `BSP_face_contours_side_by_side` in one loop on the worker pool with `work(0)` to `work(count - 1)`, the largest
/// first, of which the first few start before the faces:
/// the work makes the faces of the nodes for which `made_by_work` holds, and the loop those of the rest. Each face is
/// made from its node's lines and its ancestors' planes and written to its node alone.
void BSP_face_contours_beside(BSP_node_type* root, std::size_t count, const std::function<void(std::size_t)>& work,
                              const std::function<bool(const BSP_node_type&)>& made_by_work);

}  // namespace sombrelk
