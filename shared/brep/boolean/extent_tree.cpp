/*
 * Boxes vertices, edges and faces, tests pairs of boxes axis by axis, and finds the boxes near a
 * place without trying each one. The constructor makes one leaf per extent and `build` arranges
 * them in `nodes_`, parents first. `near` relies on that order and on each node's `end` to step
 * into a subtree or past it.
 */
#include "brep/boolean/detail/extent_tree.hpp"

#include <algorithm>

#include "brep/geometry/tolerances.hpp"
#include "brep/model/walks.hpp"

namespace sombrelk {
namespace {

/// The number of axes along which two extents have more than `least` metres in common.
int axes_with_overlap(const extent& a, const extent& b, double least) {
  const auto overlaps = [&](double vector_type0::*axis) {
    return std::min(a.high.*axis, b.high.*axis) - std::max(a.low.*axis, b.low.*axis) > least;
  };
  return overlaps(&vector_type0::x) + overlaps(&vector_type0::y) + overlaps(&vector_type0::z);
}

bool touch(const extent& a, const extent& b, double tolerance) { return axes_with_overlap(a, b, -tolerance) == 3; }

}  // namespace

extent extent_of(const edge_type* edge) {
  extent box = extent_of(edge->he1->vertex);
  box.include(edge->he2->vertex->point);
  return box;
}

extent extent_of(const face_type* face) {
  extent box;
  for (const halfedge_type* h : halfedges_of(face->outer_loop())) box.include(h->vertex->point);
  return box;
}

// Squares in one plane that overlap pass with two axes; if they share only an edge, one axis is
// left and they fail.
bool share_area(const extent& a, const extent& b, double tolerance) {
  return touch(a, b, tolerance) && axes_with_overlap(a, b, tolerance) >= 2;
}

extent_tree::extent_tree(const std::vector<extent>& extents) {
  std::vector<node> leaves;
  for (const extent& box : extents) leaves.push_back({box, static_cast<int>(leaves.size())});
  // A tree of n leaves has 2n - 1 nodes.
  nodes_.reserve(2 * leaves.size());
  if (!leaves.empty()) build(leaves.begin(), leaves.end());
}

// Three leaves split into one and two, which gives five nodes: the root ends at 5, its first leaf
// at 2, the inner node at 5. The range must not be empty.
void extent_tree::build(std::vector<node>::iterator first, std::vector<node>::iterator last) {
  const size_t top = nodes_.size();
  nodes_.push_back(*first);
  if (last - first > 1) {
    for (auto leaf = first; leaf != last; ++leaf) nodes_[top].box.include(leaf->box);
    const int axis = vector_dominant_axis(vector_subtract(nodes_[top].box.high, nodes_[top].box.low));
    const auto middle = first + (last - first) / 2;
    std::ranges::nth_element(first, middle, last, {},
                             [&](const node& leaf) { return leaf.box.low[axis] + leaf.box.high[axis]; });
    build(first, middle);
    build(middle, last);
  }
  nodes_[top].end = static_cast<int>(nodes_.size());
}

std::vector<int> extent_tree::near(const extent& place) const {
  constexpr double reach = 10 * small_feature_size;
  std::vector<int> found;
  for (int i = 0; i < std::ssize(nodes_);) {
    const node& at = nodes_[i];
    const bool touches = touch(at.box, place, reach);
    // Only a leaf ends right after itself; the index in an inner node is merely left over from its
    // first leaf.
    if (touches && at.end == i + 1) found.push_back(at.index);
    i = touches ? i + 1 : at.end;
  }
  // Leaves are met in the order of the tree, not of the input.
  std::ranges::sort(found);
  return found;
}

}  // namespace sombrelk
