#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <span>
#include <vector>

#include "hull/bodies/detail/centred_box.hpp"
#include "hull/bodies/facet_mesh.hpp"
#include "hull/shapes/detail/edges.hpp"

namespace sombrelk {

struct polyhedron_face {
  vector_type0 plane;  ///< with its unit normal outwards; all zeros for a face without area
  edge_list edges;     ///< closed, with the face on their left as seen from outside

  polyhedron_face reversed() const;
};

/// Flat faces whose edges all cancel. Nothing more is asked: a face may have holes or lie in pieces, and shells may
/// touch, overlap or be inside out, each counting with its sign. Cutting such a shape is mere bookkeeping of edges,
/// which no coincidence and no rounding can make fail.
struct polyhedron {
  std::vector<vector_type0> points;
  std::vector<polyhedron_face> faces;
};

/// Whether every edge is met by one that runs against it.
bool is_closed(const polyhedron& shape);

extent bounds_of(const polyhedron& shape);
double volume_of(const polyhedron& shape);

void remove_unused_points(polyhedron& shape);

polyhedron inside_out(polyhedron shape);

/// The mirror image in the centre plane, with its faces looking outwards.
polyhedron mirrored(polyhedron shape);

/// `shape` enlarged about the origin by a positive `scale`, and then shifted.
polyhedron moved(polyhedron shape, const vector_type0& shift, double scale = 1);

/// The faces as triangles, over the shape's points and, for a face with corners off its plane, their shadows on it.
facet_mesh facets_of(const polyhedron& shape);
polyhedron polyhedron_of(const facet_mesh& mesh);

/// Gathers faces. Points with the same coordinates become one, and two faces that are each other's back both go.
class polyhedron_builder {
 public:
  /// Corners that do not lie in one plane give a fan of triangles, which those of the polygon's back cancel.
  void add_polygon(std::span<const vector_type0> corners);
  void add(const polyhedron& shape);

  polyhedron take() &&;

 private:
  std::uint32_t number_of(const vector_type0& point);
  void add_face(const vector_type0& plane, edge_list edges);

  polyhedron shape_;
  std::map<std::array<double, 3>, std::uint32_t> numbers_;
};

/// `shape` together with its mirror image.
polyhedron on_both_sides(const polyhedron& shape);

/// The plane of a ring of corners, with the unit normal about which they run counter-clockwise; zeros without area.
vector_type0 plane_of_ring(std::span<const vector_type0> corners);

/// Whether the corners lie so near to their plane that they can be cut as one face.
bool is_flat(std::span<const vector_type0> corners);

}  // namespace sombrelk
