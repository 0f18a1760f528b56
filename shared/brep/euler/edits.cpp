/*
 * Turns requests in terms of a vertex, a face or an edge into calls of the Euler operators. The
 * additions at a vertex first look for its half-edge in the face, and fail if there is none; the
 * killing functions choose an operator by how the two sides of the edge lie in their loops.
 * Nothing is kept between calls. Only the split within a line writes line links itself, after the
 * operator has made the edge.
 */
#include "brep/euler/edits.hpp"

#include <utility>

#include "brep/geometry/face_planes.hpp"
#include "brep/geometry/point_in_face.hpp"
#include "brep/model/walks.hpp"
#include "compat/errors.hpp"

namespace sombrelk {
namespace {

halfedge_type* corner_at(const vertex_type* vertex, const face_type* face) {
  halfedge_type* h = find_halfedge_of_vertex_in_face(vertex, face);
  require(h != nullptr, "the vertex does not lie in the face");
  return h;
}

}  // namespace

halfedge_type* find_halfedge_of_vertex_in_face(const vertex_type* vertex, const face_type* face) {
  halfedge_type* found = nullptr;
  for (halfedge_type* h : halfedges_around(vertex->halfedge))
    if (face_of(h) == face) found = h;
  // A vertex that has a half-edge has been searched in full by now. One without, as `LKEMR` leaves
  // it, is the only vertex of its loop, so the first half-edges suffice.
  if (vertex->halfedge) return found;
  for (const loop_type* loop : loops_of(face))
    if (loop->first_halfedge->vertex == vertex) return loop->first_halfedge;
  return nullptr;
}

face_type* find_common_face_of_vertices(const vertex_type* first, const vertex_type* second) {
  for (const halfedge_type* h : halfedges_around(first->halfedge)) {
    if (face_of(h)->face_klasse == deck_face_klasse) continue;
    for (const halfedge_type* other : halfedges_around(second->halfedge))
      if (other->loop == h->loop) return face_of(h);
  }
  return nullptr;
}

vertex_type* make_strut_at_vertex(face_type* face, vertex_type* vertex, const vector_type0& point, line_type* line,
                                  line_keten_type* chain, int32_t orient_vertex_number) {
  halfedge_type* h = corner_at(vertex, face);
  return LMEV(h, h, point, {line, chain, orient_vertex_number, line && !line->first_edge, true});
}

vertex_type* split_edge(halfedge_type* h, const vector_type0& point, const line_place& place) {
  if (next_around_vertex(h) != h) return LMEV(h, next_around_vertex(h), point, place);
  // `LMEV` cannot move the only edge of a vertex, so that gets a second one for the while.
  const vertex_type* prop = LMEV(h, h, start_point(h));
  vertex_type* vertex = split_edge(h, point, place);
  kill_edge(prop->halfedge->edge);
  return vertex;
}

vertex_type* split_edge_in_line(halfedge_type* h, const vector_type0& point) {
  vertex_type* vertex = split_edge(h, point);
  edge_type* edge = h->edge;
  if (!edge->line()) return vertex;

  // The place is known, and could not be found from the vertices where the line has a gap or touches itself.
  edge_type* made = h->prev->edge;
  // `LMEV` makes the new edge run from the new vertex to the old one. When E of a line A, E, B is
  // split at its `he1`, the order becomes A, made, E, B and the new edge must be turned; at its
  // `he2` it becomes A, E, made, B and the direction is right.
  const bool goes_first = h == edge->he1;
  if (goes_first) reverse_edge(made);
  edge_extras& extras = made->extras();
  extras.line = edge->line();
  extras.chain = edge->chain();
  extras.prev_in_line = goes_first ? edge->prev_in_line() : edge;
  extras.next_in_line = goes_first ? edge : edge->next_in_line();
  (extras.prev_in_line ? extras.prev_in_line->extras().next_in_line : extras.line->first_edge) = made;
  if (extras.next_in_line) extras.next_in_line->extras().prev_in_line = made;
  return vertex;
}

vertex_type* split_edge_at_vertex(face_type* face, vertex_type* vertex, const vector_type0& point,
                                  const line_place& place) {
  return split_edge(corner_at(vertex, face), point, place);
}

face_type* join_vertices_in_face(face_type* face, vertex_type* first, vertex_type* second, intptr_t face_klasse,
                                 const line_place& place) {
  return LMEF(corner_at(first, face), corner_at(second, face), face_klasse, place);
}

void redistribute_inner_loops(face_type* old_face, face_type* split_off) {
  if (!old_face->loops->next) return;
  const vector_type0 normal = compute_face_plane(split_off);
  // Without a normal there is no telling what lies inside, so the loops stay.
  if (vector_length_squared(normal) == 0) return;
  for (loop_type* loop : loops_of(old_face))
    if (loop != old_face->outer_loop() && loop_lies_in_loop(loop, split_off->outer_loop(), normal))
      move_loop_to_face(loop, split_off, loop_role::inner);
}

void kill_edge(edge_type* edge) {
  halfedge_type* h1 = edge->he1;
  halfedge_type* h2 = edge->he2;
  // Where one side directly follows the other, the vertex between them dangles and goes. If
  // neither does, the edge is a bridge, and its loop falls in two.
  if (h1->loop == h2->loop) {
    if (h2->next == h1)
      LKEV(h1, h2);
    else if (h1->next == h2)
      LKEV(h2, h1);
    else
      LKEMR(h1, h2);
    return;
  }
  if (face_of(h1) == face_of(h2)) {
    // `LKEF` needs two faces, so one of the loops first gets its own. The swap keeps the outer
    // loop from being the one that leaves.
    if (h2->loop == face_of(h2)->outer_loop()) std::swap(h1, h2);
    LMFKRH(h2->loop);
  }
  LKEF(h1, h2);
}

void kill_lone_loop(loop_type* loop) {
  const edge_type* bridge = LMEKR(loop->face->outer_loop()->first_halfedge, loop->first_halfedge);
  // `he2` of the bridge starts at the lone vertex, so that is the vertex killed.
  LKEV(bridge->he2, bridge->he1);
}

}  // namespace sombrelk
