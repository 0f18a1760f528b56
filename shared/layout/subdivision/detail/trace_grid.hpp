#pragma once

// The traces of a plane near a point, found through a grid over the plane instead of a pass over every trace.

#include <array>
#include <cstddef>
#include <initializer_list>
#include <vector>

#include "geom/vector.hpp"
#include "layout/planes/physical_planes.hpp"

namespace sombrelk {

/// The box round each trace of a plane, widened by twice the distance asked about, and a grid over the two widest axes
/// of the boxes that lists in each cell the boxes reaching into it. The grid's lines follow the boxes' middles, as many
/// boxes between two lines as between any other two, for the traces crowd where the spaces are small. A cell is found
/// by counting the lines at or below a coordinate, which keeps the order of coordinates, so a box that holds a point
/// reaches into the point's cell: the grid finds every trace that a pass over all of them finds.
class trace_grid {
 public:
  /// Holds a copy of what it reads of the plane.
  trace_grid(const FV_physical_plane_class& plane, double within);

  /// Whether a trace of the plane runs within the distance of the point. The traces numbered `likely` (from 0, in the
  /// order of the plane's) are tried first, those beyond the last ignored: the answer is the same whichever are given.
  bool near_a_trace(const vector_type0& point, std::initializer_list<std::size_t> likely = {}) const;

 private:
  /// A trace's box and ends, side by side: the traces are read in no order.
  struct trace {
    std::array<double, 6> box;  ///< least and greatest x, y and z
    vector_type0 a;
    vector_type0 b;
  };

  bool far(std::size_t k, const vector_type0& p) const;
  bool near(std::size_t k, const vector_type0& p) const;
  std::size_t cell(std::size_t i, double x) const;

  double within_;
  std::vector<trace> traces_;
  std::array<double, 6> all_{};  ///< the box round all of them
  std::array<std::size_t, 2> axes_{0, 1};
  std::array<std::vector<double>, 2> lines_;
  std::vector<std::size_t> first_;    ///< the boxes of cell c are `in_cell_[first_[c]]` up to `in_cell_[first_[c + 1]]`
  std::vector<std::size_t> in_cell_;  ///< in the order of the traces
  bool by_cells_ = false;             ///< false for boxes that are not all finite: they are passed over one by one
};

}  // namespace sombrelk
