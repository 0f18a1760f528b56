/*
 * Grows boxes round edges and faces, counts the axes on which two boxes overlap, and searches many
 * boxes through a tree laid flat in one vector. Building halves the leaves by their centres and
 * puts each node before its own subtree. A search walks that vector once, front to back, and jumps
 * over the subtree of a box out of reach.
 */
#include "brep/boolean/extent.hpp"

#include <algorithm>

#include "brep/geometry/tolerances.hpp"
#include "brep/model/walks.hpp"

namespace sombrelk {

extent::extent(const edge_type* edge) : extent(edge->he1->vertex) { include(extent(edge->he2->vertex)); }

extent::extent(const face_type* face) {
  for (const halfedge_type* h : halfedges_of(face->outer_loop)) include(extent(h->vertex));
}

// An empty extent runs from plus to minus infinity, so the first box included sets both corners.
void extent::include(const extent& other) {
  low_ = {std::min(low_.x, other.low_.x), std::min(low_.y, other.low_.y), std::min(low_.z, other.low_.z)};
  high_ = {std::max(high_.x, other.high_.x), std::max(high_.y, other.high_.y), std::max(high_.z, other.high_.z)};
}

// A negative `least` allows a gap: at -0.001, spans 0 to 1 and 1.0005 to 2 count, as -0.0005 is
// more.
int extent::axes_with_overlap(const extent& other, double least) const {
  const auto overlaps = [&](double vector_type0::*axis) {
    return std::min(high_.*axis, other.high_.*axis) - std::max(low_.*axis, other.low_.*axis) > least;
  };
  return overlaps(&vector_type0::x) + overlaps(&vector_type0::y) + overlaps(&vector_type0::z);
}

extent_tree::extent_tree(const std::vector<extent>& extents) {
  std::vector<node> leaves;
  for (const extent& box : extents) leaves.push_back({box, static_cast<int>(leaves.size())});
  nodes_.reserve(2 * leaves.size());
  if (!leaves.empty()) build(leaves.begin(), leaves.end());
}

void extent_tree::build(std::vector<node>::iterator first, std::vector<node>::iterator last) {
  const size_t top = nodes_.size();
  nodes_.push_back(*first);
  if (last - first > 1) {
    for (auto leaf = first; leaf != last; ++leaf) nodes_[top].box.include(leaf->box);
    const int axis = nodes_[top].box.longest_axis();
    const auto middle = first + (last - first) / 2;
    // This reorders the leaves, which is why each carries its index in `extents`.
    std::ranges::nth_element(first, middle, last, {}, [&](const node& leaf) { return leaf.box.centre()[axis]; });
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
    const bool touches = at.box.touches(place, reach);
    if (touches && at.end == i + 1) found.push_back(at.index);
    i = touches ? i + 1 : at.end;
  }
  std::ranges::sort(found);
  return found;
}

}  // namespace sombrelk
