#include "brep/euler/zipping.hpp"

#include "brep/euler/edits.hpp"
#include "brep/euler/operators.hpp"

namespace sombrelk {
namespace {

/// Kills a loop that is the two sides of one edge, with that edge and its vertices.
void kill_isolated_edge(loop_type* loop) {
  kill_edge(loop->first_halfedge->edge);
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
  LKEV(present->prev, successor->prev);
}

bool remove_sliver(loop_type* loop) {
  const bool face_stays = loop->face->loops->next != nullptr;
  halfedge_type* h = loop->first_halfedge;
  if (h->next == mate_halfedge(h)) {
    kill_isolated_edge(loop);
    return face_stays;
  }
  // An edge that belongs to a line is the one to keep.
  if (h->edge->line && !h->next->edge->line) h = h->next;
  if (face_stays) LMFKRH(loop);
  LKEF(mate_halfedge(h), h);
  return face_stays;
}

}  // namespace sombrelk
