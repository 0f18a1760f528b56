#pragma once

#include <vector>

#include "geom/polygon.hpp"
#include "hull/shapes/detail/polyhedron.hpp"

namespace sombrelk {

/// The section of any number of polyhedra by one plane, in the (u, v) of the plane's `transformation_matrix`.
class plane_section {
 public:
  /// The plane must have a normal.
  explicit plane_section(const vector_type0& plane);

  /// A shape that is inside out is taken away from the others.
  void add(const polyhedron& shape);

  /// Whether a face lies in the plane. Only then do the next two differ.
  bool is_step() const { return is_step_; }

  Tpoly_polygon just_below() const { return region_within(below_); }
  Tpoly_polygon just_above() const { return region_within(above_); }

 private:
  struct loop {
    Tpoly_vertex_list contour;
    bool is_hole;
  };

  void add_loops(const edge_list& rim, const std::vector<vector_type0>& points, std::vector<loop>& loops) const;
  /// Where there are more outlines round a point than holes.
  static Tpoly_polygon region_within(const std::vector<loop>& loops);

  vector_type0 plane_;
  std::vector<loop> below_;
  std::vector<loop> above_;
  bool is_step_ = false;
};

}  // namespace sombrelk
