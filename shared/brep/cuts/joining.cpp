#include "brep/cuts/detail/joining.hpp"

#include <algorithm>

#include "brep/euler/edits.hpp"
#include "brep/geometry/detail/point_order.hpp"
#include "brep/geometry/face_planes.hpp"

namespace sombrelk {
namespace {

constexpr double length_to_breadth = 20;
/// Square metres: parts of a ring whose areas differ by less cannot be told apart.
constexpr double area_noise = 1e-12;

line_place place_for_join(solid_type* solid, line_recording lines) {
  if (lines == line_recording::off) return {};
  line_type* line = new_line(solid, tag_line_name);
  line->flag_1 = true;
  return {line, new_line_chain(line)};
}

face_type* split_face(halfedge_type* from, halfedge_type* to, intptr_t face_klasse, line_recording lines) {
  const face_type* face = face_of(from);
  face_type* made = LMEF(from, to, face_klasse, place_for_join(face->solid, lines));
  made->solid_serial = face->solid_serial;
  return made;
}

/// Whether the part of an inner loop from `from` up to `to` is the one that stays a hole when a chord closes it.
bool remains_hole(const halfedge_type* from, const halfedge_type* to) {
  const face_type* face = face_of(from);
  if (from->loop == face->outer_loop()) return false;
  const vector_type0 normal = face_equation(face);
  const double area = vector_dot_product(sub_polygon_normal(from, to), normal);
  const double area_of_rest = vector_dot_product(sub_polygon_normal(to, from), normal);
  return area < area_of_rest - area_noise;
}

/// Makes the edge from the end of `h2` to the start of `h1`. Gives the face that this splits off, if any.
face_type* make_first_join(halfedge_type* h1, halfedge_type* h2, line_recording lines) {
  if (h1->loop != h2->loop) {
    LMEKR(h1, h2->next, place_for_join(solid_of(h1), lines));
    return nullptr;
  }
  if (h1->prev->prev == h2) return nullptr;
  const intptr_t face_klasse = face_of(h1)->face_klasse;
  return remains_hole(h1, h2->next) ? split_face(h2->next, h1, face_klasse, lines)
                                    : split_face(h1, h2->next, face_klasse, lines);
}

}  // namespace

void sort_null_edges(std::span<edge_type*> null_edges, null_edge_order order) {
  sort_by_vector_key(null_edges, [&](const edge_type* edge) {
    vector_type0 point = start_point(edge->he1);
    if (order == null_edge_order::x_scaled) point.x /= length_to_breadth;
    return point;
  });
}

bool halfedges_are_neighbours(const halfedge_type* h1, const halfedge_type* h2) {
  return face_of(h1) == face_of(h2) && (h1 == h1->edge->he1) != (h2 == h2->edge->he1);
}

bool face_in_list(std::span<halfedge_type* const> loose_ends, const halfedge_type* h) {
  return std::ranges::find(loose_ends, h) != loose_ends.end();
}

void join_halfedges(halfedge_type* h1, halfedge_type* h2, line_recording lines) {
  face_type* face = face_of(h1);
  face_type* split_off = make_first_join(h1, h2, lines);
  if (h1->next->next == h2) return;
  split_face(h2, h1->next, 0, lines);
  if (split_off) redistribute_inner_loops(face, split_off);
}

void cut_null_edge(halfedge_type* h, std::vector<face_type*>& null_faces) {
  const edge_type* edge = h->edge;
  if (edge->he1->loop != edge->he2->loop) return LKEF(edge->he1, edge->he2);
  null_faces.push_back(face_of(h));
  LKEMR(edge->he1, edge->he2);
}

}  // namespace sombrelk
