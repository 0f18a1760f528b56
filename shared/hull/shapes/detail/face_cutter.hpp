#pragma once

#include <vector>

#include "hull/shapes/detail/polyhedron.hpp"

namespace sombrelk {

/// On which sides of a plane something has points.
struct plane_reach {
  bool below = false;
  bool on = false;
  bool above = false;

  void include(const vector_type0& plane, const vector_type0& point);

  bool crosses() const { return below && above; }
  bool touches() const { return on || crosses(); }
  bool lies_in() const { return !below && !above; }
};

/// Cuts the faces of one polyhedron by planes with unit normals. Faces that share an edge get the same point in it.
class face_cutter {
 public:
  explicit face_cutter(std::vector<vector_type0> points) : points_(std::move(points)) {}

  const std::vector<vector_type0>& points() const { return points_; }

  plane_reach reach_of(const polyhedron_face& face, const vector_type0& plane) const;

  /// Gives a face the points that the cuts of its neighbours have put into its edges.
  void update(polyhedron_face& face) const { divisions_.apply(face.edges); }

  /// Leaves an updated face that crosses the plane with its part below, and gives the part above.
  polyhedron_face cut_off_above(polyhedron_face& face, const vector_type0& plane);

  /// The edges of an updated face that lie in the plane.
  edge_list edges_in(const polyhedron_face& face, const vector_type0& plane) const;

 private:
  std::uint32_t add_crossing(const directed_edge& edge, const vector_type0& plane);
  edge_list closing_edges(const edge_list& open, const vector_type0& plane) const;

  std::vector<vector_type0> points_;
  edge_divisions divisions_;
};

}  // namespace sombrelk
