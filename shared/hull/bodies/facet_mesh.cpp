#include "hull/bodies/facet_mesh.hpp"

#include <algorithm>
#include <stdexcept>
#include <utility>
#include <vector>

#include "brep/model/walks.hpp"
#include "brep/shapes/primitives.hpp"
#include "hull/bodies/facet_body.hpp"

namespace sombrelk {

facet_mesh facets_of(const solid_type& solid) {
  facet_mesh mesh;
  // The vertices by address, each with its place in the list, the first place of one listed twice: a solid has some
  // tens of them, and searching them sorted is quicker than a map of nodes allocated one by one.
  thread_local std::vector<std::pair<const vertex_type*, std::uint32_t>> indices;
  indices.clear();
  for (const vertex_type* vertex : vertices_of(&solid)) {
    indices.emplace_back(vertex, static_cast<std::uint32_t>(mesh.points.size()));
    mesh.points.push_back(vertex->point);
  }
  std::ranges::sort(indices);
  const auto index_of = [](const vertex_type* vertex) {
    const auto found =
        std::ranges::lower_bound(indices, vertex, {}, &std::pair<const vertex_type*, std::uint32_t>::first);
    if (found == indices.end() || found->first != vertex)
      throw std::out_of_range("a vertex that is not in the solid's list");
    return found->second;
  };
  for (const face_type* face : faces_of(&solid)) {
    for (const loop_type* loop : loops_of(face)) {
      const halfedge_type* first = loop->first_halfedge;
      for (const halfedge_type* side : halfedges_of(loop)) {
        if (side == first || side->next == first) continue;
        mesh.triangles.push_back({index_of(first->vertex), index_of(side->vertex), index_of(side->next->vertex)});
      }
    }
  }
  return mesh;
}

const facet_mesh& unit_cube() {
  static const facet_mesh cube = facets_of(*make_hexahedron_solid(box_corners(vector_zero(), vector_make(1, 1, 1))));
  return cube;
}

volume_moments solid_volume_and_centroid(const solid_type& solid) { return facet_body::whole_of(facets_of(solid)); }

}  // namespace sombrelk
