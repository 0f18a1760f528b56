/*
 * Changes a solid in place by moving its vertices, reversing its loops or both. Cached face planes
 * are kept in step: dropped when points move, turned round when only the loops do. Mirroring and
 * inverting tell the hooks once the solid is finished.
 */
#include "brep/shapes/transform.hpp"

#include <utility>
#include <vector>

#include "brep/model/detail/hooks.hpp"
#include "brep/model/walks.hpp"
#include "geom/plane.hpp"

namespace sombrelk {
namespace {

/// A half-edge with the edge and the side of it that it is about to take.
struct new_side {
  halfedge_type* h;
  edge_type* edge;
  bool as_he1;
};

/// Each half-edge keeps its vertex and turns to run back along the edge before it.
void reverse_all_loops(solid_type* solid) {
  std::vector<new_side> sides;
  // All sides are gathered before any link is swapped, since the swaps change the `next` read
  // here. If he1 runs from A to B, the half-edge after it starts at B; reversed, it runs from B to
  // A and so becomes he2 of that edge.
  for (const edge_type* edge : edges_of(solid))
    for (const halfedge_type* before : {edge->he1, edge->he2})
      sides.push_back({before->next, before->edge, before == edge->he2});
  for (const auto& [h, edge, as_he1] : sides) {
    std::swap(h->next, h->prev);
    h->edge = edge;
    (as_he1 ? edge->he1 : edge->he2) = h;
  }
}

void drop_cached_planes(solid_type* solid) {
  for (face_type* face : faces_of(solid)) face->forget_plane();
}

}  // namespace

void mirror_solid(solid_type* solid) {
  if (!solid) return;
  for (vertex_type* vertex : vertices_of(solid)) vertex->point.y = -vertex->point.y;
  // The reflection alone would leave the faces looking inwards.
  reverse_all_loops(solid);
  drop_cached_planes(solid);
  if (auto* hooks = geometry_hooks()) hooks->solid_mirrored(solid);
}

void invert_solid(solid_type* solid) {
  reverse_all_loops(solid);
  for (face_type* face : faces_of(solid))
    if (face->plane()) *face->extras().plane = plane_reversed(*face->plane());
  if (auto* hooks = geometry_hooks()) hooks->solid_inverted(solid);
}

void transform_solid(solid_type* solid, const matrix_4x4& matrix, const line_transformer& transform_line) {
  const auto transform = [&](vector_type0& point) {
    point = vector_times_matrix(point, matrix);
    point = vector_divide(point, point.w);
    point.w = 1;
  };
  for (vertex_type* vertex : vertices_of(solid)) transform(vertex->point);
  drop_cached_planes(solid);
  if (transform_line)
    for (line_type* line : lines_of(solid)) transform_line(line, transform);
}

}  // namespace sombrelk
