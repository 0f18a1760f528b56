#pragma once

// Boxes along the axes, to pass over what cannot meet. A twisted compartment has thousands of faces.

#include <vector>

#include "brep/model/solid.hpp"
#include "geom/extent.hpp"

namespace sombrelk {

inline extent extent_of(const vertex_type* vertex) { return {vertex->point, vertex->point}; }
extent extent_of(const edge_type* edge);
extent extent_of(const face_type* face);

/// Whether two extents meet in more than a line, give or take `tolerance` metres.
bool share_area(const extent& a, const extent& b, double tolerance);

/// Finds, among many extents, those near a given one.
class extent_tree {
 public:
  extent_tree() = default;
  explicit extent_tree(const std::vector<extent>& extents);

  /// The indices, ascending, of those within a millimetre: much more than anything is moved by snapping.
  std::vector<int> near(const extent& place) const;

 private:
  struct node {
    extent box;
    int index;  ///< for a leaf
    int end;    ///< the nodes under this one come directly after it, up to here
  };

  void build(std::vector<node>::iterator first, std::vector<node>::iterator last);

  std::vector<node> nodes_;
};

/// The vertices, edges or faces of a solid, as they are now, to be found by place.
template <class Record>
class record_index {
 public:
  explicit record_index(Record* first) {
    std::vector<extent> extents;
    for (Record* record = first; record; record = record->next) {
      records_.push_back(record);
      extents.push_back(extent_of(record));
    }
    tree_ = extent_tree(extents);
  }

  /// In the order of their list.
  template <class Other>
  std::vector<Record*> near(const Other* other) const {
    std::vector<Record*> found;
    for (const int index : tree_.near(extent_of(other))) found.push_back(records_[index]);
    return found;
  }

 private:
  std::vector<Record*> records_;
  extent_tree tree_;
};

}  // namespace sombrelk
