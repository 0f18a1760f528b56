/*
 * Implements the Euler operators, which make and kill vertices, edges, loops and faces in such
 * steps that the solid stays coherent. Each checks its half-edges, relinks the rings with
 * `add_halfedge` and `splice`, repairs the pointers to a first half-edge, puts a new edge into its
 * line and resets the state of the faces it touched. Each also writes a journal record. The
 * killing operators do that before they change what the record needs, the making ones mostly when
 * the result is complete. Records are deleted only once nothing refers to them, since the `DEL_`
 * functions treat leftover pointers as fatal.
 */
#include "brep/euler/operators.hpp"

#include <utility>

#include "base/program/internal_error.hpp"
#include "base/system/developer_mode.hpp"
#include "base/text/translation.hpp"
#include "brep/euler/detail/deletion.hpp"
#include "brep/journal/detail/undo_records.hpp"
#include "brep/model/detail/diagnostics.hpp"
#include "brep/model/solid_lists.hpp"
#include "brep/model/walks.hpp"
#include "compat/errors.hpp"

namespace sombrelk {
namespace {

std::string default_name(solid_kind kind) {
  switch (kind) {
    case solid_kind::hull:
      return translate("Hull");
    case solid_kind::sectional_area_curve:
      return translate("SAC");
    case solid_kind::projection_lines:
      return translate("Projection lines");
  }
  return {};
}

int32_t initial_properties(const solid_seed& seed) {
  constexpr int32_t flagged = 3, no_hull = 4, hull = 8;
  // Depends on the order of the enumeration: kinds beyond `hull` get 4, the others 8, or 8 | 3 =
  // 11 with the flag.
  return seed.kind > solid_kind::hull ? no_hull : hull | (seed.properties_flag ? flagged : 0);
}

/// Gives `edge` a side that starts at `vertex` and stands before `where`. A lone half-edge becomes that side itself.
halfedge_type* add_halfedge(edge_type* edge, halfedge_type* edge_type::*side, vertex_type* vertex,
                            halfedge_type* where) {
  halfedge_type* h = where;
  // A half-edge without an edge stands for a lone vertex. When both sides are added at the same
  // lone half-edge, the first call uses it up and the second finds an edge there and allocates.
  if (where->edge) {
    h = allocate_record<halfedge_type>();
    *h = {.loop = where->loop, .next = where, .prev = where->prev};
    h->prev->next = where->prev = h;
  } else {
    where->vertex->halfedge = where;
  }
  h->edge = edge;
  h->vertex = vertex;
  return edge->*side = h;
}

/// Exchanges what comes before `a` and `b`: one ring falls into two, and two rings become one.
void splice(halfedge_type* a, halfedge_type* b) {
  // The `next` links go first, as they are reached through the old `prev` links. A ring a, x, b, y
  // becomes a, x and b, y; doing it again restores it.
  std::swap(a->prev->next, b->prev->next);
  std::swap(a->prev, b->prev);
}

void set_loop_of_ring(halfedge_type* first, loop_type* loop) {
  // Follows the ring as it is at the moment. Callers that join rings therefore call this before
  // `splice`, and those that divide one call it after.
  for (halfedge_type* h : records_from(first)) h->loop = loop;
}

/// Removes a half-edge that has an edge, and keeps its loop's first half-edge valid.
void remove_from_loop(halfedge_type* h, halfedge_type* replacement) {
  loop_type* loop = h->loop;
  if (loop->first_halfedge == h && h->next != h) loop->first_halfedge = replacement;
  DEL_HALFEDGE(h);
}

void delete_bare_edge(edge_type* edge, solid_type* solid, vertex_type* vertex_kept) {
  edge->he1 = edge->he2 = nullptr;
  DEL_EDGE(edge, solid, vertex_kept);
}

void delete_bare_loop(loop_type* loop) {
  loop->first_halfedge = nullptr;
  DEL_LOOP(loop);
}

/// Moves all loops of the face of `b` but its own to the face of `a`.
void hand_over_other_loops(const halfedge_type* a, const halfedge_type* b) {
  // When the face of `a` fills a hole in that of `b`, the outer boundary of the two together is that of `b`'s face.
  const loop_type* surrounding = a->loop == face_of(a)->outer_loop() ? face_of(b)->outer_loop() : nullptr;
  for (loop_type* loop : loops_of(face_of(b)))
    if (loop != b->loop) move_loop_to_face(loop, face_of(a), loop == surrounding ? loop_role::outer : loop_role::inner);
}

void merge_faces(halfedge_type* a, halfedge_type* b) {
  face_type* kept = face_of(a);
  face_type* killed = face_of(b);
  require(kept != killed, "LKEF: the edge has one face on both sides");
  hand_over_other_loops(a, b);
  record_LKEF(a, b);

  edge_type* edge = a->edge;
  vertex_type* start = a->vertex;
  loop_type* killed_loop = b->loop;
  // The start of `b` is the end of `a`, so `after_a` starts at the vertex of `b`, and `after_b` at
  // that of `a`. Hence the crossed choice below.
  set_loop_of_ring(b, a->loop);
  // A half-edge that is a ring by itself has no successor to take over its vertex.
  halfedge_type* after_a = a->next != a ? a->next : b->next;
  halfedge_type* after_b = b->next != b ? b->next : a->next;
  for (const halfedge_type* h : {a, b})
    if (h->vertex->halfedge == h) h->vertex->halfedge = h == a ? after_b : after_a;
  splice(a, b);
  DEL_HALFEDGE(b);
  remove_from_loop(a, after_a);

  delete_bare_edge(edge, kept->solid, start);
  delete_bare_loop(killed_loop);
  DEL_FACE(killed, kept->solid);
  reset_face_state(kept);
}

}  // namespace

owned_solid MVFS(const vector_type0& point, const solid_seed& seed) {
  owned_solid solid = create_solid(seed.list, seed.solid_number);
  solid->kind = seed.kind;
  solid->name = seed.name.empty() ? default_name(seed.kind) : std::string(seed.name);
  solid->properties = initial_properties(seed);

  face_type* face = new_face(solid.get(), seed.face_number);
  face->face_klasse = seed.face_klasse;
  loop_type* loop = new_loop(face);
  vertex_type* vertex = new_vertex(solid.get(), seed.vertex_number);
  vertex->point = point;
  // A lone half-edge has no edge and is its own neighbour, which gives the first operator a place
  // to work at.
  auto* lone = allocate_record<halfedge_type>();
  *lone = {.vertex = vertex, .loop = loop, .next = lone, .prev = lone};
  loop->first_halfedge = vertex->halfedge = lone;
  record_MVFS(solid.get());
  return solid;
}

void KVFS(solid_type*& solid) {
  // The contents may have been released already, and then only the solid itself is left to remove.
  // Otherwise it must be down to what `MVFS` makes, and goes from the inside out.
  if (solid->faces && solid->vertices) {
    record_KVFS(solid);
    face_type* face = solid->faces;
    DEL_HALFEDGE(face->loops->first_halfedge);
    DEL_VERTEX(solid->vertices, solid);
    delete_bare_loop(face->loops);
    DEL_FACE(face, solid);
  }
  remove_solid(std::exchange(solid, nullptr));
}

vertex_type* LMEV(halfedge_type* he1, halfedge_type* he2, const vector_type0& point, const line_place& place,
                  int32_t vertex_number) {
  solid_type* solid = solid_of(he1);
  edge_type* edge = new_edge(solid);
  vertex_type* old_vertex = he2->vertex;
  vertex_type* vertex = new_vertex(solid, vertex_number);
  vertex->point = point;

  // Moves the half-edges from `he1` up to, but not including, `he2`. With p, q and r round a
  // vertex, p and r as arguments move p and q, while p and p move nothing and give a dangling
  // edge. If `he2` is not met, the round comes back to a half-edge already moved, and the check
  // fails.
  for (halfedge_type* h = he1; h != he2; h = next_around_vertex(h)) {
    require(h->vertex == old_vertex, "LMEV: the half-edges start at different vertices");
    h->vertex = vertex;
  }
  const halfedge_type* to_new_vertex = add_halfedge(edge, &edge_type::he2, old_vertex, he1);
  vertex->halfedge = add_halfedge(edge, &edge_type::he1, vertex, he2);
  // The old one may have moved to the new vertex; `he2` has certainly stayed.
  old_vertex->halfedge = he2;

  place_edge_in_line(edge, place);
  reset_face_state(face_of(he1));
  reset_face_state(face_of(he2));
  record_LMEV(to_new_vertex);
  return vertex;
}

void LKEV(halfedge_type* h1, halfedge_type* h2) {
  solid_type* solid = solid_of(h1);
  edge_type* edge = h1->edge;
  vertex_type* killed = h1->vertex;
  vertex_type* kept = h2->vertex;
  require(killed != kept, "LKEV: the edge starts and ends at one vertex");
  record_LKEV(h1, h2);
  reset_face_state(face_of(h1));
  reset_face_state(face_of(h2));

  // `h2` ends at the killed vertex, so its successor starts there. All others round that vertex go
  // over to the kept one.
  for (halfedge_type* h = h2->next; h != h1; h = next_around_vertex(h)) h->vertex = kept;
  // If `h2` directly follows `h1`, the kept vertex has no other edge, and the replacements are
  // taken from the far side, lest they be the half-edge that goes next. If the edge is the last of
  // the loop, `h2` stays as the lone half-edge.
  const bool kept_dangles = h1->next == h2;
  if (kept->halfedge == h2) kept->halfedge = kept_dangles ? h2->next : h1->next;
  remove_from_loop(h1, kept_dangles ? h1->prev : h1->next);
  remove_from_loop(h2, kept_dangles ? h2->next : h2->prev);

  delete_bare_edge(edge, solid, kept);
  DEL_VERTEX(killed, solid);
}

face_type* LMEF(halfedge_type* he1, halfedge_type* he2, intptr_t face_klasse, const line_place& place,
                int32_t face_number) {
  loop_type* old_loop = he1->loop;
  require(he2->loop == old_loop, "LMEF: the half-edges lie in different loops");
  face_type* old_face = old_loop->face;
  old_face->forget_plane();
  face_type* face = new_face(old_face->solid, face_number);
  face->face_klasse = face_klasse;
  loop_type* loop = new_loop(face);
  edge_type* edge = new_edge(face->solid);

  // Ring p, q, r, s with p and r as arguments first becomes `he2`, p, q, `he1`, r, s. The splice
  // then parts `he2`, p, q, which bounds the new face, from `he1`, r, s, which stays with the old
  // one. Equal arguments give a face of one closed edge.
  loop->first_halfedge = add_halfedge(edge, &edge_type::he2, he2->vertex, he1);
  old_loop->first_halfedge = add_halfedge(edge, &edge_type::he1, he1->vertex, he2);
  splice(edge->he1, edge->he2);
  set_loop_of_ring(loop->first_halfedge, loop);

  place_edge_in_line(edge, place);
  reset_face_state(old_face);
  record_LMEF(loop->first_halfedge);
  return face;
}

void LKEF(halfedge_type* a, halfedge_type* b) {
  if (a->edge != b->edge && is_developer_user()) internal_error("Aanname in LKEF van BREP onjuist, #=1");
  require(a->edge == b->edge, "LKEF: the half-edges belong to different edges");
  const bool has_other_faces = solid_of(a)->faces->next != nullptr;
  // Two loops mean that the face of `b` merges into that of `a`. Within one loop a vertex goes
  // instead: the end of `a` if two steps from `a` lead back to its start, else the start of `a`.
  if (has_other_faces && a->loop != b->loop)
    merge_faces(a, b);
  else if (has_other_faces && a->next->next->vertex == a->vertex)
    LKEV(b, a);
  else
    LKEV(a, b);
}

loop_type* LKEMR(halfedge_type* h1, halfedge_type* h2) {
  if (h1->edge != h2->edge) brep_fatal("LKEMR: Halfedges do not belong to the same edge");
  record_LKEMR(h1, h2);
  edge_type* edge = h1->edge;
  vertex_type* start = h1->vertex;
  loop_type* old_loop = h1->loop;
  face_type* face = old_loop->face;
  loop_type* loop = new_loop(face);

  // Afterwards the ring of `h1` holds what followed `h2`, and the reverse. So the old loop keeps
  // the part at the start of `h1`, and the new one gets the part at the start of `h2`.
  splice(h1->next, h2->next);
  set_loop_of_ring(h2, loop);
  old_loop->first_halfedge = DEL_HALFEDGE(h1);
  loop->first_halfedge = DEL_HALFEDGE(h2);
  halfedge_type* old_first = old_loop->first_halfedge;
  halfedge_type* first = loop->first_halfedge;
  // The deleted half-edges may have been those of their vertices, so these get others. A vertex
  // left alone gets null, which `find_halfedge_of_vertex_in_face` reckons with.
  for (halfedge_type* h :
       {mate_halfedge(old_first), mate_halfedge(first), old_first, first, old_first->next, first->next})
    h->vertex->halfedge = h->edge ? h : nullptr;

  delete_bare_edge(edge, face->solid, start);
  reset_face_state(face);
  return loop;
}

edge_type* LMEKR(halfedge_type* ha, halfedge_type* hb, const line_place& place) {
  loop_type* killed = hb->loop;
  face_type* face = face_of(ha);
  require(killed != ha->loop && killed->face == face, "LMEKR: the half-edges do not lie in two loops of one face");
  // Must be known before the loop is deleted; the joined loop then takes over as the outer one.
  const bool was_outer = killed == face->outer_loop();
  edge_type* edge = new_edge(face->solid);
  set_loop_of_ring(hb, ha->loop);

  halfedge_type* to_b = add_halfedge(edge, &edge_type::he1, ha->vertex, ha);
  halfedge_type* to_a = add_halfedge(edge, &edge_type::he2, hb->vertex, hb);
  splice(ha, hb);
  delete_bare_loop(killed);
  if (was_outer) make_outer_loop(ha->loop);

  place_edge_in_line(edge, place);
  reset_face_state(face);
  record_LMEKR(was_outer ? to_a : to_b);
  return edge;
}

void LKFMRH(face_type* target, face_type* face) {
  record_LKFMRH(target, face);
  loop_type* loop = face->loops;
  // Only one loop is moved. If the face has more, `DEL_FACE` finds them and is fatal.
  unlink_loop(loop);
  link_loop(loop, target, loop_role::inner);
  DEL_FACE(face, face->solid);
  reset_face_state(target);
}

face_type* LMFKRH(loop_type* loop, intptr_t face_klasse) {
  face_type* old_face = loop->face;
  face_type* face = new_face(old_face->solid);
  face->face_klasse = face_klasse;
  record_LMFKRH(loop, face);
  unlink_loop(loop);
  link_loop(loop, face, loop_role::outer);
  reset_face_state(old_face);
  return face;
}

void move_loop_to_face(loop_type* loop, face_type* face, loop_role role) {
  record_loop_move(loop, face, role);
  // The face that loses the loop is reset first, while the loop still refers to it.
  reset_face_state(loop->face);
  unlink_loop(loop);
  link_loop(loop, face, role);
  reset_face_state(face);
}

}  // namespace sombrelk
