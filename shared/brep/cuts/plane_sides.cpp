/*
 * Notes in the flags of each vertex on which side of a plane it lies, and then splits edges at the
 * plane. Cutting goes by the noted sides alone, so the vertices must be classified first, with the
 * same plane.
 */
#include "brep/cuts/plane_sides.hpp"

#include "brep/euler/edits.hpp"
#include "brep/geometry/segments.hpp"
#include "brep/model/detail/hooks.hpp"
#include "brep/model/walks.hpp"

namespace sombrelk {
namespace {

void note_side(vertex_type* vertex, int side) {
  // Only the mark outlives a new classification. BELOW has no flag of its own: it is the absence
  // of the other two.
  vertex->side_flags &= vertex_marked;
  if (side != BELOW) vertex->side_flags |= side == ON ? vertex_on_plane : vertex_on_positive_side;
}

}  // namespace

bool classify_vertices_by_plane(solid_type* solid, const vector_type0& plane, double tolerance) {
  if (auto* hooks = geometry_hooks()) hooks->classifying_vertices(plane, solid);
  bool meets = false;
  for (vertex_type* vertex : vertices_of(solid)) {
    const int side = side_by_value(plane, vertex->point, tolerance);
    note_side(vertex, side);
    meets |= side == ON || side != noted_side(solid->vertices);
  }
  return meets;
}

vector_type0 edge_crossing(const edge_type* edge, const vector_type0& plane) {
  const vector_type0& start = start_point(edge->he1);
  const vector_type0& end = start_point(edge->he2);
  auto* hooks = geometry_hooks();
  return hooks ? hooks->edge_cut_point(start, end, plane) : plane_crossing(start, end, plane);
}

std::vector<vertex_type*> cut_edge_at_plane(edge_type* edge, const vector_type0& plane) {
  std::vector<vertex_type*> in_plane;
  for (vertex_type* end : {edge->he1->vertex, edge->he2->vertex})
    if (noted_side(end) == ON) in_plane.push_back(end);
  // Negative only with one end ABOVE and the other BELOW. The new vertex is noted as ON, so
  // neither half is split again.
  if (noted_side(edge->he1->vertex) * noted_side(edge->he2->vertex) < 0) {
    in_plane.push_back(split_edge(edge->he1, edge_crossing(edge, plane), same_line_as(edge)));
    note_side(in_plane.back(), ON);
  }
  return in_plane;
}

}  // namespace sombrelk
