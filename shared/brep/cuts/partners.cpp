#include "brep/cuts/detail/partners.hpp"

#include <algorithm>
#include <utility>

#include "base/numbers/heap_sort.hpp"
#include "brep/geometry/face_planes.hpp"
#include "brep/geometry/tolerances.hpp"
#include "brep/model/walks.hpp"
#include "brep/shapes/cleanup.hpp"

namespace sombrelk {
namespace {

bool goes_down(const halfedge_type* h) { return h == h->edge->he1; }

/// How far along the cut through its face a side of a null edge lies. The two sides in one corner are drawn apart a
/// little, so that they come in the right order where that corner touches another part of the face's boundary.
double position_along(const halfedge_type* h, const vector_type0& direction) {
  const double position = vector_dot_product(start_point(h), direction);
  if (start_point(h->prev) != start_point(h) && end_point(h->next) != start_point(h)) return position;
  return goes_down(h) ? position + on_plane_tolerance : position - on_plane_tolerance;
}

/// Each stretch of the cut that lies within a face begins at a side that goes down and ends at one that goes up. So the
/// first that goes down belongs to the first that goes up, and so on, even where two stretches touch.
bool pair_within_face(std::vector<halfedge_type*>& ends, const vector_type0& plane, partner_table& partners) {
  const vector_type0 direction = vector_normalise(vector_cross_product(plane, face_equation(face_of(ends.front()))));
  heap_sort(ends, [&](auto* a, auto* b) { return position_along(a, direction) < position_along(b, direction); });
  const auto rising = std::ranges::stable_partition(ends, goes_down);
  if (2 * rising.size() != ends.size()) return false;
  const auto in_one_corner = [&](size_t i) { return ends[i]->next == rising[i] || rising[i]->next == ends[i]; };
  // A stretch without length must join two different corners that touch.
  for (size_t i = 1; i < rising.size(); ++i)
    if ((in_one_corner(i - 1) || in_one_corner(i)) && halfedges_start_at_same_point(rising[i - 1], rising[i]))
      std::swap(rising[i - 1], rising[i]);
  for (size_t i = 0; i < rising.size(); ++i) {
    if (in_one_corner(i)) return false;
    partners[ends[i]] = rising[i];
    partners[rising[i]] = ends[i];
  }
  return true;
}

/// Rehearses the joins within a face. Each must divide a ring, or connect rings that nothing has connected yet.
bool joins_cross(const std::vector<halfedge_type*>& ends, const partner_table& partners) {
  std::unordered_map<const halfedge_type*, const halfedge_type*> onward;  // the next end in the ring
  std::unordered_map<const loop_type*, const loop_type*> group;
  for (const halfedge_type* end : ends) {
    const halfedge_type* h = end->next;
    while (!partners.contains(h)) h = h->next;
    onward[end] = h;
    group[end->loop] = end->loop;
  }
  for (const halfedge_type* end : ends) {
    if (!goes_down(end)) continue;
    const halfedge_type* partner = partners.at(end);
    const halfedge_type* h = onward[end];
    while (h != end && h != partner) h = onward[h];
    if (h != partner) {
      const loop_type* absorbed = group[partner->loop];
      if (absorbed == group[end->loop]) return true;
      std::ranges::replace(group | std::views::values, absorbed, group[end->loop]);
    }
    std::swap(onward[end], onward[partner]);
  }
  return false;
}

}  // namespace

std::optional<partner_table> find_partners(const std::vector<edge_type*>& null_edges, const vector_type0& plane) {
  std::unordered_map<const face_type*, std::vector<halfedge_type*>> ends_by_face;
  for (const edge_type* edge : null_edges)
    for (halfedge_type* h : {edge->he1, edge->he2}) ends_by_face[face_of(h)].push_back(h);
  partner_table partners;
  for (auto& [face, ends] : ends_by_face)
    if (!pair_within_face(ends, plane, partners) || (ends.size() > 2 && joins_cross(ends, partners))) return {};
  return partners;
}

}  // namespace sombrelk
