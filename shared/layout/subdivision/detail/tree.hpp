#pragma once

// The subdivision of the ship's space: a binary tree whose inner nodes split their cell by a plane and whose leaves
// are convex spaces. The positive child holds the side that the plane's normal points to; a point on the plane belongs
// to the negative child. Nodes own their children and leaves their solids. Used from one thread at a time.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "base/threads/parallel_for.hpp"
#include "brep/shapes/packed_solid.hpp"
#include "geom/polygon.hpp"
#include "layout/planes/extended_reals.hpp"

namespace sombrelk {

class CP_subcompartment_class;
class FV_physical_plane_class;
struct BSP_pending_faces;

enum class BSP_soort_node : std::uint8_t { splitting_node, owned_leaf, free_leaf, outside_leaf };

/// A line a·u + b·v + c = 0 of a face, in its plane's coordinates, held as (a, b, c) in x, y and w. A ship's tree holds
/// a million of them: the side shares a word with the ancestor, whose address is even.
struct grens_lijn_type {
  struct coefficients {
    double x = 0;
    double y = 0;
    double w = 0;
  } line;

  grens_lijn_type() = default;
  grens_lijn_type(const coefficients& line_, std::int32_t side_, struct BSP_node_type* ancestor_)
      : line(line_), side_and_ancestor(reinterpret_cast<std::uintptr_t>(ancestor_) | (side_ < 0 ? 1 : 0)) {}

  /// +1: the face lies where a·u + b·v + c >= 0; else -1.
  std::int32_t side() const { return (side_and_ancestor & 1) != 0 ? -1 : 1; }
  /// The node whose plane gives the line; none for the frame.
  struct BSP_node_type* ancestor() const {
    return reinterpret_cast<struct BSP_node_type*>(side_and_ancestor & ~std::uintptr_t{1});
  }

 private:
  std::uintptr_t side_and_ancestor = 0;
};

/// A corner of a face, in ship coordinates: a ship's tree holds some four for each face, and nothing reads where they
/// lie in the plane's own coordinates, which its frame gives again.
struct grens_vertex_type {
  vector_type0 ship_point = vector_zero();
};

/// A side of a face, from corner `from` to corner `to` (1-based). The side of the ancestor's line that the face lies
/// on shares a word with the ancestor, as in `grens_lijn_type`.
struct grens_edge_type {
  std::int32_t from = 0;
  std::int32_t to = 0;

  grens_edge_type() = default;
  grens_edge_type(std::int32_t from_, std::int32_t to_, std::int32_t side_, struct BSP_node_type* ancestor_)
      : from(from_), to(to_), side_and_ancestor(reinterpret_cast<std::uintptr_t>(ancestor_) | (side_ < 0 ? 1 : 0)) {}

  /// +1 or -1, as the line's.
  std::int32_t side() const { return (side_and_ancestor & 1) != 0 ? -1 : 1; }
  /// The node whose plane carries the side; none for the frame.
  struct BSP_node_type* ancestor() const {
    return reinterpret_cast<struct BSP_node_type*>(side_and_ancestor & ~std::uintptr_t{1});
  }

 private:
  std::uintptr_t side_and_ancestor = 0;
};

/// Leaf signatures: 96 bits in three words; bit 95 marks a valid one.
using BSP_leaf_signature = std::array<std::int32_t, 3>;
inline constexpr int signature_valid_bit = 95;

struct BSP_node_type {
  RV_reference_plane_equation_type plane;  ///< stamped when the node or its children's solids were last computed
  BSP_node_type* parent = nullptr;
  std::unique_ptr<BSP_node_type> positive_child;
  std::unique_ptr<BSP_node_type> negative_child;
  FV_physical_plane_class* physical_plane = nullptr;
  /// The cell's solid and the time it was made. A splitting node keeps its solid packed in `packed_cell` instead, once
  /// its children are cut from it: few read it again, and a ship's tree has tens of thousands of them.
  RV_solid_en_tijd_opslag_type space_solid;
  packed_solid packed_cell;
  CP_subcompartment_class* owner = nullptr;
  /// The part of the plane inside the cell, in plane coordinates, where it was made: for a face that its clips came
  /// near to closing, shared with the memory of faces (`face_memory`), which keeps it for the next regeneration, and
  /// for one kept while its ancestors moved. None for the rest, whose polygons nothing in a regeneration reads and
  /// which are made when they are read (`BSP_face_polygon`).
  std::shared_ptr<const Tpoly_polygon> face_polygon;
  /// The face's bounding lines are those of its first `line_ancestors` ancestors, then those of its frame that no
  /// ancestor gives: a ship's tree would hold a million of them, and they are made again from the ancestors' planes
  /// when they are wanted (`BSP_face_lines`). -1: they are those in `lines`, none before the face is made.
  std::int32_t line_ancestors = -1;
  /// Kept only when an ancestor's plane moved after the face was made, and the lines are no longer those of its
  /// planes; null otherwise, as for nearly every node of a ship's tree.
  std::unique_ptr<const std::vector<grens_lijn_type>> lines;
  BSP_node_type* twin = nullptr;
  std::vector<grens_vertex_type> face_vertices;  ///< the face contour, in order round it
  std::vector<grens_edge_type> face_edges;
  BSP_leaf_signature leaf_signature{};
  BSP_soort_node soort = BSP_soort_node::splitting_node;  ///< beside the signature, in the room it leaves
  bool flagged = false;
  /// The sets of `BSP_marked_nodes` that hold the node, in the room beside the signature too.
  std::uint8_t marks = 0;
  void* face_data = nullptr;

  bool is_leaf() const { return soort != BSP_soort_node::splitting_node; }

  /// Nodes take slots as the modeller's records do (`node_memory.cpp`): a regeneration makes tens of thousands while
  /// other threads let go of those taken out, and from the general heap the thread that made them waited on the
  /// others' frees.
  static void* operator new(std::size_t size);
  static void operator delete(void* memory, std::size_t size) noexcept;
};

/// The sets of nodes that a pass asks of tens of thousands of nodes.
enum class BSP_node_mark : std::uint8_t {
  going_out = 1,         ///< the nodes of the planes that the short way of a regeneration takes out
  put_back = 2,          ///< the splits that it put back
  new_since_bounds = 4,  ///< the splitting nodes new since the bounds of a growing tree were made
};

/// Nodes that bear a mark while they are in the set: whether a node is among them is read from the node alone, where a
/// look-up in a set of the nodes took as long as the work that asked. The nodes must outlive their place in the set,
/// and only one set of each mark holds nodes at a time. On one thread; many may read meanwhile.
class BSP_marked_nodes {
 public:
  explicit BSP_marked_nodes(BSP_node_mark mark) : mark_(static_cast<std::uint8_t>(mark)) {}
  ~BSP_marked_nodes() { clear(); }
  BSP_marked_nodes(const BSP_marked_nodes&) = delete;
  BSP_marked_nodes& operator=(const BSP_marked_nodes&) = delete;

  void insert(BSP_node_type* node) {
    if (contains(node)) return;
    node->marks |= mark_;
    nodes_.push_back(node);
  }
  bool contains(const BSP_node_type* node) const { return (node->marks & mark_) != 0; }
  /// The nodes lose the mark.
  void clear() {
    for (BSP_node_type* node : nodes_) node->marks &= static_cast<std::uint8_t>(~mark_);
    nodes_.clear();
  }

 private:
  std::uint8_t mark_;
  std::vector<BSP_node_type*> nodes_;
};

/// Null when there is no subdivision.
inline std::unique_ptr<BSP_node_type> BSP_tree_root;

/// Counts the changes of a tree's shape, planes and solids: a regeneration that builds on the tree that the one
/// before it left knows by it that nothing else changed that tree meanwhile.
inline std::uint64_t BSP_tree_changes = 0;

/// The slot of the node's parent, or the root, that holds the node.
std::unique_ptr<BSP_node_type>& BSP_slot_of(BSP_node_type* node, std::unique_ptr<BSP_node_type>& root);

/// Pre-order, the positive subtree first.
void BSP_for_each_node(BSP_node_type* node, const std::function<void(BSP_node_type&)>& visit);
/// The same, but the children of a node are visited only when the callback answered true for it.
void BSP_for_each_node_while(BSP_node_type* node, const std::function<bool(BSP_node_type&)>& visit);
/// What `gather` makes of each node, in the order of `BSP_for_each_node`, for the nodes for which it makes anything.
/// The subtrees below the top of the tree are gone through side by side, so `gather` must only read the tree.
template <typename T>
std::vector<T> BSP_gather_in_order(BSP_node_type* node, const std::function<std::optional<T>(BSP_node_type&)>& gather);
/// -1 for none and for a leaf; the root has level 0.
std::int32_t BSP_node_level(const BSP_node_type* node);

/// The leaf that holds the point: the positive child only when its distance is greater than 0. Null for none.
BSP_node_type* BSP_descend_to_leaf(BSP_node_type* node, const vector_type0& point);
/// The space of a subcompartment: a leaf it owns, else the leaf of its stored signature, else that of its
/// identification point.
BSP_node_type* BSP_leaf_containing_point(BSP_node_type* node, const CP_subcompartment_class& subcompartment);
void BSP_assign_leaf_signatures(bool set_valid, bool copy_to_owners);

/// While one lives, `BSP_leaf_containing_point` looks owners and signatures up in maps made by one walk of the tree,
/// instead of walking it for each subcompartment: for the walks over all subcompartments. A leaf that takes an owner
/// says so with `BSP_give_leaf_to`; a change of the tree's shape or of its signatures ends the look-ups, and the walks
/// are made again. One made while another lives shares its maps; on the thread that uses the tree only.
class BSP_leaf_lookup {
 public:
  BSP_leaf_lookup();
  ~BSP_leaf_lookup();
  BSP_leaf_lookup(const BSP_leaf_lookup&) = delete;
  BSP_leaf_lookup& operator=(const BSP_leaf_lookup&) = delete;
};
/// While the look-ups hold for the tree from `node`: the one leaf that the subcompartment owns, or null for none.
/// Nothing when they cannot tell, and the tree must be walked.
std::optional<BSP_node_type*> BSP_only_owned_leaf(BSP_node_type* node, const CP_subcompartment_class& owner);
/// What `BSP_leaf_containing_point` would give now, found by reading the look-ups and the tree alone, which many
/// threads may do at once while nothing changes them. Nothing when it cannot be told so: the look-ups do not hold, or
/// the identification point still waits to be resolved.
std::optional<BSP_node_type*> BSP_leaf_found_by_reading(BSP_node_type* node,
                                                        const CP_subcompartment_class& subcompartment);
/// Makes the leaf the owned space of the subcompartment.
void BSP_give_leaf_to(BSP_node_type& leaf, CP_subcompartment_class& owner);
/// The tree changed its shape or its signatures: the look-ups walk it again.
void BSP_forget_leaf_lookup();
bool BSP_signature_bit(const BSP_leaf_signature& signature, int bit);

/// A copy of plane, kind, face data and owner, recursively; nothing computed is copied.
std::unique_ptr<BSP_node_type> BSP_copy_subtree(const BSP_node_type& node);
void BSP_release_tree(std::unique_ptr<BSP_node_type>& node);
BSP_node_type* BSP_lowest_common_ancestor(BSP_node_type* a, BSP_node_type* b);

/// Normal (a, b, c) and absolute d, with the position class of the plane against the extent box.
void BSP_set_node_plane(BSP_node_type& node, const vector_type0& plane);
/// The absolute equation of the node's plane.
vector_type0 BSP_node_equation(BSP_node_type& node);

/// Puts a new splitting node with `plane` in the place of the node in `slot`: the node becomes its positive child and
/// a copy of it the negative one, twins of each other. The copy keeps an owner, the node gives it up. The solids are
/// split again from the new node's parent. Returns the new node. With `faces` the faces below the new node are left
/// to it, to be made with those of other insertions.
BSP_node_type* BSP_insert_plane_at_node(std::unique_ptr<BSP_node_type>& slot, const vector_type0& plane,
                                        bool update_graph, BSP_pending_faces* faces = nullptr);

/// A plane as the splitting nodes that it makes hold it, made once for the thousands of leaves that one plane splits:
/// the node plane of `BSP_set_node_plane`, and whether the plane passes inside the extent box.
struct BSP_splitting_plane {
  explicit BSP_splitting_plane(const vector_type0& plane);
  vector_type0 equation;
  RV_reference_plane_equation_type node_plane;
  bool inside_extents = false;
};

/// `BSP_insert_plane_at_node` with the plane made ready; the extent box must be as it was when it was made.
BSP_node_type* BSP_insert_plane_at_node(std::unique_ptr<BSP_node_type>& slot, const BSP_splitting_plane& plane,
                                        bool update_graph, BSP_pending_faces* faces = nullptr);

/// Whether the node has its cell's solid, whole or packed.
bool BSP_has_cell_solid(const BSP_node_type& node);
/// A copy of the cell's solid, as `clone_solid` makes it; null without one.
owned_solid BSP_clone_cell_solid(const BSP_node_type& node);
/// Packs the cell's solid of a splitting node, whose records go; one that cannot be packed stays whole.
void BSP_pack_cell_solid(BSP_node_type& node);

/// Calls `visit` with each vertex's point of the cell's solid, whole or packed, in the order of its list.
template <class Visit>
void BSP_for_each_cell_point(const BSP_node_type& node, Visit&& visit) {
  if (const solid_type* solid = node.space_solid.solid.get()) {
    for (const vertex_type* v = solid->vertices; v; v = v->next) visit(v->point);
  } else if (node.packed_cell) {
    const std::int32_t n = node.packed_cell.vertex_count();
    for (std::int32_t i = 0; i < n; ++i) visit(node.packed_cell.point(i));
  }
}

/// The solid that fills the extent box, named "Maximum solid".
owned_solid BSP_maximum_solid();

/// The same plane within `tolerance` (m) and a quarter of a degree, whichever way the normals point.
bool BSP_planes_equal(const vector_type0& q, vector_type0 p, double tolerance);

std::int32_t BSP_number_of_face_edges(const BSP_node_type& node);
/// The node's face polygon, in its plane's coordinates: the one kept, or else made from the ancestors that its lines
/// come from, as clipping them when the face was made would give it, to the bit. Empty for a node without a face.
/// Many threads may ask at once while the tree does not change.
Tpoly_polygon BSP_face_polygon(const BSP_node_type& node);

namespace detail {
/// The top of the tree in the order of `BSP_for_each_node`: each entry a node of the top, or the root of a subtree
/// below it (`whole`), which stands for all the nodes of that subtree in their order.
struct BSP_top_entry {
  BSP_node_type* node = nullptr;
  bool whole = false;
};
std::vector<BSP_top_entry> BSP_top_of_tree(BSP_node_type* node);
void BSP_run_on_subtrees(std::size_t count, const std::function<void(std::size_t)>& body);
}  // namespace detail

template <typename T>
std::vector<T> BSP_gather_in_order(BSP_node_type* node, const std::function<std::optional<T>(BSP_node_type&)>& gather) {
  const std::vector<detail::BSP_top_entry> top = detail::BSP_top_of_tree(node);
  std::vector<std::vector<T>> parts(top.size());
  detail::BSP_run_on_subtrees(top.size(), [&](std::size_t i) {
    if (!top[i].whole) {
      if (std::optional<T> made = gather(*top[i].node)) parts[i].push_back(std::move(*made));
      return;
    }
    std::vector<BSP_node_type*> pending{top[i].node};
    while (!pending.empty()) {
      BSP_node_type* n = pending.back();
      pending.pop_back();
      if (std::optional<T> made = gather(*n)) parts[i].push_back(std::move(*made));
      if (n->negative_child) pending.push_back(n->negative_child.get());
      if (n->positive_child) pending.push_back(n->positive_child.get());
    }
  });
  return joined_in_order(std::move(parts));
}

}  // namespace sombrelk
