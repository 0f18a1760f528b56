/*
 * Relinks half-edges and removes loops that have lost their area, going through operators that
 * keep the links valid instead of setting pointers here. `make_successor` is the basic step, and
 * `kill_closed_edge` uses it to isolate both sides of an edge before merging them.
 */
#include "brep/euler/detail/zipping.hpp"

#include "brep/euler/edits.hpp"
#include "brep/euler/operators.hpp"

namespace sombrelk {
namespace {

/// Kills a loop of one vertex, and its face if that has no other.
void kill_vertex_loop(loop_type* loop) {
  face_type* face = loop->face;
  if (face->loops->next)
    move_loop_to_face(loop, face, loop_role::inner);
  else if (face_type* other = face->next ? face->next : face->prev)
    LKFMRH(other, face);
  else
    return;
  kill_lone_loop(loop);
}

}  // namespace

void make_successor(halfedge_type* h, halfedge_type* successor) {
  halfedge_type* present = h->next;
  if (present == successor) return;
  if (present->vertex == successor->vertex) {
    kill_edge(LMEV(present, successor, start_point(present))->halfedge->edge);
    return;
  }
  face_type* face = face_of(h);
  if (present->loop == successor->loop)
    LKFMRH(face, LMEF(present, successor));
  else
    LMEKR(present, successor);
  // In both cases one side of the new edge now stands before `present` and the other between `h`
  // and `successor`. Killing it merges the start of `successor` into that of `present`.
  LKEV(present->prev, successor->prev);
}

bool remove_sliver(loop_type* loop) {
  const bool face_stays = loop->face->loops->next != nullptr;
  halfedge_type* h = loop->first_halfedge;
  if (h->next == mate_halfedge(h)) {
    kill_edge(h->edge);
    kill_vertex_loop(loop);
    return face_stays;
  }
  // An edge that belongs to a line is the one to keep.
  if (h->edge->line() && !h->next->edge->line()) h = h->next;
  // `LKEF` merges away the face of `h`, so a loop that shares its face first gets one of its own.
  if (face_stays) LMFKRH(loop);
  LKEF(mate_halfedge(h), h);
  return face_stays;
}

void kill_closed_edge(edge_type* edge) {
  for (halfedge_type* h : {edge->he1, edge->he2}) make_successor(h, h);
  loop_type* left = edge->he1->loop;
  if (face_of(edge->he2)->loops->next) LMFKRH(edge->he2->loop);
  LKEF(edge->he1, edge->he2);
  kill_vertex_loop(left);
}

}  // namespace sombrelk
