#include "brep/cuts/detail/neighbourhood.hpp"

#include <optional>

#include "base/text/translation.hpp"
#include "brep/euler/operators.hpp"
#include "brep/geometry/detail/containment.hpp"
#include "brep/geometry/face_planes.hpp"
#include "brep/model/detail/diagnostics.hpp"
#include "brep/model/detail/hooks.hpp"
#include "brep/model/walks.hpp"
#include "compat/text/number_formats.hpp"

namespace sombrelk {
namespace {

/// The squared cross product of two edges below which their own normal is less certain than that of their face.
constexpr double least_sector_area = 1e-8;

vector_type0 along_edge(const halfedge_type* h) { return vector_subtract(end_point(h), start_point(h)); }
vector_type0 along_previous_edge(const halfedge_type* h) {
  return vector_subtract(start_point(h->prev), start_point(h));
}

/// A direction that divides the sector before `h` into two of less than 180 degrees; none if it is that already.
std::optional<vector_type0> bisector_of_wide_sector(const halfedge_type* h) {
  const vector_type0 forth = along_edge(h);
  const vector_type0 back = along_previous_edge(h);
  const vector_type0 turn = vector_cross_product(forth, back);
  const vector_type0 normal = face_equation(face_of(h));
  // Short edges make a small cross product at any angle, so a sharp corner must not pass for a straight one.
  if (vector_length_squared(turn) < no_direction_tolerance && vector_dot_product(forth, back) <= 0)
    return vector_cross_product(normal, forth);
  if (vector_dot_product(turn, normal) > 0) return {};
  return vector_scale(vector_add(forth, back), -1);
}

const neighbourhood_entry& entry_at(const plane_neighbourhood& entries, size_t index) {
  return entries[index % entries.size()];
}

int side_before(const plane_neighbourhood& entries, size_t index) {
  return entry_at(entries, index + entries.size() - 1).side;
}

/// Separates the directions from `first` up to `beyond` from the rest of their vertex.
edge_type* separate_run(const plane_neighbourhood& entries, size_t first, size_t beyond) {
  halfedge_type* head = entry_at(entries, first).halfedge;
  halfedge_type* tail = repair_before_LMEV(head, entry_at(entries, beyond).halfedge);
  report_halfedges_before_LMEV(head, tail);
  const vertex_type* vertex = LMEV(head, tail, start_point(head));
  if (diagnostics_on()) trace_line(translate("Nulledge inserted ") + format_integer(vertex->number, 6));

  edge_type* null_edge = head->prev->edge;
  // When all that lies below is the middle of one sector, no half-edge has moved: the new vertex is the part below.
  if (head == tail && beyond - first == entries.size() - 1 && entries.size() > 2) reverse_edge(null_edge);
  return null_edge;
}

}  // namespace

plane_neighbourhood get_plane_neighbourhood(const vertex_type* vertex, const vector_type0& plane) {
  plane_neighbourhood entries;
  for (halfedge_type* h : halfedges_around(vertex->halfedge)) {
    if (const auto bisector = bisector_of_wide_sector(h))
      entries.push_back({h, plane_side(plane, vector_add(vertex->point, *bisector))});
    entries.push_back({h, plane_side(plane, end_point(h))});
  }
  return entries;
}

vector_type0 sector_normal(const halfedge_type* h) {
  const vector_type0 face_normal = face_equation(face_of(h));
  const vector_type0 turn = vector_cross_product(along_edge(h), along_previous_edge(h));
  if (vector_length_squared(turn) <= least_sector_area) return face_normal;
  return vector_scale(vector_normalise(turn), vector_dot_product(turn, face_normal) < 0 ? -1 : 1);
}

void reclassify_plane_on_sectors(const vector_type0& plane, plane_neighbourhood& entries,
                                 const std::function<int(bool)>& decide) {
  const plane_neighbourhood before = entries;
  for (size_t i = 0; i < entries.size(); ++i) {
    if (before[i].side != ON || side_before(before, i) != ON) continue;
    entries[i].side = decide(vector_dot_product(plane, sector_normal(entries[i].halfedge)) > 0);
    (i == 0 ? entries.back() : entries[i - 1]).side = entries[i].side;
  }
}

void reclassify_plane_on_edges(plane_neighbourhood& entries, touching_edge rule) {
  for (size_t i = 0; i < entries.size(); ++i) {
    if (entries[i].side != ON) continue;
    const int before = side_before(entries, i);
    const int behind = entry_at(entries, i + 1).side;
    if (before == behind && rule == touching_edge::follows_neighbours)
      entries[i].side = before;
    else
      entries[i].side = before == BELOW && behind == BELOW ? ABOVE : BELOW;
  }
}

std::vector<edge_type*> insert_plane_null_edges(const plane_neighbourhood& entries) {
  std::vector<edge_type*> null_edges;
  for (size_t first = 1; first <= entries.size(); ++first) {
    if (entry_at(entries, first).side != ABOVE || side_before(entries, first) != BELOW) continue;
    size_t beyond = first + 1;
    while (entry_at(entries, beyond).side != BELOW) ++beyond;
    null_edges.push_back(separate_run(entries, first, beyond));
  }
  return null_edges;
}

halfedge_type* repair_before_LMEV(halfedge_type* head, halfedge_type* tail) {
  if (head->vertex == tail->vertex) return tail;
  for (halfedge_type* h : halfedges_around(head))
    if (h->next->vertex == tail->vertex) return h;
  trace_line("Pre-LMEV reparatie faalt ook");
  return head;
}

}  // namespace sombrelk
