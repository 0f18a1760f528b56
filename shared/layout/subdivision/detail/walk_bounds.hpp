#pragma once

// The bounds of the subtrees of the subdivision that the walks of its planes pass over: boxes round what lies below
// each node, and for a few slanted normals the least and greatest product with it.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "geom/vector.hpp"
#include "layout/subdivision/detail/tree.hpp"

namespace sombrelk {

/// While one lives, the walks of the whole tree that `FV_boundary_contours` makes pass over the subtrees that lie
/// wholly off the plane walked: it keeps, for each node, the box round its subtree's face corners and leaf solids, as
/// they are when it is made. For many walks of a tree that does not change meanwhile, side by side; made and ended on
/// the thread that starts them, and one at a time.
///
/// A box is loose about a slanted plane: the cells that lie against it on either side reach across it in their boxes.
/// So for a few slanted normals, those of the planes to be walked, it keeps besides the least and the greatest product
/// of the normal with those points, which tell a plane of that very normal the least and the greatest of its values
/// there, as the walk computes them.
class tree_walk_bounds {
 public:
  /// Normals of a plane (unit, as the walks take them) that the bounds keep the products with.
  static constexpr std::size_t most_slants = 4;
  /// No slanted normal: the box alone.
  static constexpr int no_slant = -1;
  /// The place of a node without bounds.
  static constexpr std::size_t unbounded = static_cast<std::size_t>(-1);
  struct growing_tree {};

  /// `walked` are the unit planes to be walked; of the slanted normals among them, those of the most planes are kept,
  /// at most `most_slants`.
  explicit tree_walk_bounds(BSP_node_type* root, const std::vector<vector_type0>& walked = {});
  /// Bounds that hold while the tree grows below its leaves, if every new splitting node is noted: a split puts no
  /// more than its leaf's cell below it, so the box of a node as it was still holds what lies below it. A new node
  /// has the bounds of its own cell, which it is given when it is noted; below it, only the new nodes have any.
  tree_walk_bounds(BSP_node_type* root, const std::vector<vector_type0>& walked, growing_tree);
  /// Notes splitting nodes new to the tree since the bounds were made: each is bounded by its cell, which holds all
  /// that is put below it later. A plane walks a thin slice of the cells that the planes before it cut, and without
  /// these it would read every node below each new one that it reaches. On the thread that made the bounds, while no
  /// walk reads them.
  void note_new_nodes(const std::vector<BSP_node_type*>& nodes);
  ~tree_walk_bounds();
  tree_walk_bounds(const tree_walk_bounds&) = delete;
  tree_walk_bounds& operator=(const tree_walk_bounds&) = delete;

  /// The bounds that live now, if any.
  static const tree_walk_bounds* in_use();

  const BSP_node_type* root() const { return root_; }
  /// The number of nodes in the subtree at pre-order `index`, the positive subtree first.
  std::size_t size_below(std::size_t index) const { return boxes_[index].size; }
  /// Whether the tree may have grown since the bounds were made.
  bool growing() const { return growing_; }
  /// Whether the node is a splitting node new since.
  bool is_new(const BSP_node_type* node) const { return new_nodes_.contains(node); }
  /// The place of the bounds of a new node's cell.
  std::size_t place_of_new(const BSP_node_type* node) const;
  /// Whether the place is that of a new node.
  bool is_added(std::size_t index) const { return index != unbounded && index >= count_; }
  /// Which kept normal is that of the unit plane, bit for bit; `no_slant` for none.
  int slant_of(const vector_type0& unit) const;
  /// Whether everything in that subtree lies farther than `distance` (m) on one side of the plane of unit normal,
  /// whose normal is the kept one `slant`, or none.
  bool off_plane(std::size_t index, const vector_type0& unit, double distance, int slant) const;
  /// Whether nothing in that subtree lies farther than `within` (m) on one of the plane's sides.
  bool on_one_side(std::size_t index, const vector_type0& unit, double within, int slant) const;

 private:
  /// The box round the face corners and leaf solids of a subtree, and its number of nodes. Plain numbers, set on the
  /// workers, for a tree of many nodes.
  struct box {
    double low[3];
    double high[3];
    std::uint32_t size;
  };
  /// The least and the greatest product of a kept normal with the points of a subtree.
  struct span {
    double least;
    double greatest;
  };

  /// The own boxes and spans of the nodes in pre-order from `from` to `to`.
  void bound_own(const std::vector<const BSP_node_type*>& nodes, std::size_t from, std::size_t to);
  /// The box and the spans round the points that `points` gives to the function that it is called with.
  template <class Points>
  void bound_points(Points&& points, box& own, span* along) const;
  /// The box and the spans round the node's own points: its face's corners, or its leaf's solid.
  void bound_node(const BSP_node_type& node, box& own, span* along) const;
  /// The box and the spans round the vertices of the node's cell.
  void bound_cell(const BSP_node_type& node, box& own, span* along) const;
  const box& box_at(std::size_t index) const { return index < count_ ? boxes_[index] : added_boxes_[index - count_]; }
  const span* spans_at(std::size_t index) const {
    const std::size_t k = slants_.size();
    return index < count_ ? spans_.get() + index * k : added_spans_.data() + (index - count_) * k;
  }
  /// Widens the box and the spans at `into` by those at `index`.
  void widen(std::size_t into, std::size_t index);

  const BSP_node_type* root_;
  std::vector<vector_type0> slants_;
  std::unique_ptr<box[]> boxes_;
  /// For each node in pre-order, a span for each kept normal.
  std::unique_ptr<span[]> spans_;
  /// The number of nodes that the bounds were made for; the places after are those of new nodes' children.
  std::size_t count_ = 0;
  std::vector<box> added_boxes_;
  std::vector<span> added_spans_;
  /// The new nodes, each with the place of its cell's bounds: a table of open addressing by the node's address, its
  /// size a power of two and at most half full. Tens of thousands go in for each removal, one after the other on the
  /// thread that inserts the planes, and a map of nodes allocated for each of them.
  struct new_node_entry {
    const BSP_node_type* node;
    std::size_t place;
  };
  std::vector<new_node_entry> below_new_;
  std::size_t new_count_ = 0;
  std::size_t slot_of(const BSP_node_type* node) const;
  void enter_new(const BSP_node_type* node, std::size_t place);
  bool growing_ = false;
  /// The nodes outlive the bounds: a tree lets nodes go only once its walks are over.
  BSP_marked_nodes new_nodes_{BSP_node_mark::new_since_bounds};
};

}  // namespace sombrelk
