#pragma once

#include <cstdint>
#include <vector>

#include "geom/sections.hpp"

namespace sombrelk {

/// Strings straight pieces in one plane, each with the region on its left, into the contours of that region.
class contour_graph {
 public:
  int32_t add_node(const vector_type0& point);
  const vector_type0& point(int32_t node) const { return nodes_[node].point; }

  /// A piece and its opposite cancel: the region lies on both sides of them, or on neither.
  void add_piece(int32_t from, int32_t to);

  /// Each contour has its first point again at the end. Where parts of the region touch each gets its own. `normal`
  /// points to the side from which left is meant.
  doorsnedes_type take_contours(const vector_type0& normal);

 private:
  struct node_type {
    vector_type0 point;
    std::vector<int32_t> exits;  ///< the nodes to which pieces lead
  };

  int32_t leftmost_exit(int32_t before, int32_t node, const vector_type0& normal) const;
  bool remove_piece(int32_t from, int32_t to);
  een_doorsnede_type take_contour(int32_t start, const vector_type0& normal);

  std::vector<node_type> nodes_;
};

}  // namespace sombrelk
