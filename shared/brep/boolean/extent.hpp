#pragma once

// Boxes along the axes, to pass over what cannot meet. A twisted compartment has thousands of faces.

#include <limits>
#include <vector>

#include "brep/model/solid.hpp"

namespace sombrelk {

/// Empty at first.
class extent {
 public:
  extent() = default;
  explicit extent(const vector_type0& point) : low_(point), high_(point) {}
  explicit extent(const vertex_type* vertex) : extent(vertex->point) {}
  explicit extent(const edge_type* edge);
  explicit extent(const face_type* face);

  void include(const extent& other);

  vector_type0 centre() const { return point_between(low_, high_, 0.5); }
  int longest_axis() const { return vector_dominant_axis(vector_subtract(high_, low_)); }

  /// Whether they meet, give or take `tolerance` metres; and whether they do so in more than a line.
  bool touches(const extent& other, double tolerance) const { return axes_with_overlap(other, -tolerance) == 3; }
  bool shares_area_with(const extent& other, double tolerance) const {
    return touches(other, tolerance) && axes_with_overlap(other, tolerance) >= 2;
  }

 private:
  static constexpr double endless = std::numeric_limits<double>::infinity();

  int axes_with_overlap(const extent& other, double least) const;

  vector_type0 low_{endless, endless, endless};
  vector_type0 high_{-endless, -endless, -endless};
};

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
      extents.emplace_back(record);
    }
    tree_ = extent_tree(extents);
  }

  /// In the order of their list.
  template <class Other>
  std::vector<Record*> near(const Other* other) const {
    std::vector<Record*> found;
    for (const int index : tree_.near(extent(other))) found.push_back(records_[index]);
    return found;
  }

 private:
  std::vector<Record*> records_;
  extent_tree tree_;
};

}  // namespace sombrelk
