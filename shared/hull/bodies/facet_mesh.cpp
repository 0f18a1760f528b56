#include "hull/bodies/facet_mesh.hpp"

#include <unordered_map>

#include "brep/model/walks.hpp"
#include "brep/shapes/primitives.hpp"
#include "hull/bodies/facet_body.hpp"

namespace sombrelk {

facet_mesh facets_of(const solid_type& solid) {
  facet_mesh mesh;
  std::unordered_map<const vertex_type*, std::uint32_t> indices;
  for (const vertex_type* vertex : vertices_of(&solid)) {
    indices.emplace(vertex, static_cast<std::uint32_t>(mesh.points.size()));
    mesh.points.push_back(vertex->point);
  }
  for (const face_type* face : faces_of(&solid)) {
    for (const loop_type* loop : loops_of(face)) {
      const halfedge_type* first = loop->first_halfedge;
      for (const halfedge_type* side : halfedges_of(loop)) {
        if (side == first || side->next == first) continue;
        mesh.triangles.push_back({indices.at(first->vertex), indices.at(side->vertex), indices.at(side->next->vertex)});
      }
    }
  }
  return mesh;
}

const facet_mesh& unit_cube() {
  static const facet_mesh cube = facets_of(*make_hexahedron_solid(box_corners(vector_zero(), vector_make(1, 1, 1))));
  return cube;
}

volume_moments solid_volume_and_centroid(const solid_type& solid) { return facet_body(facets_of(solid)).whole(); }

}  // namespace sombrelk
