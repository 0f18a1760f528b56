#pragma once

// What each operator writes in the journal, if there is one.

#include "brep/journal/detail/journal.hpp"
#include "brep/model/records.hpp"

namespace sombrelk {

// To be called after the operation.
void record_MVFS(const solid_type* solid);
void record_LMEV(const halfedge_type* to_new_vertex);
void record_LMEF(const halfedge_type* in_new_face);
/// `bridge` is the side of the new edge that starts on the ring which is to keep the loop.
void record_LMEKR(const halfedge_type* bridge);

// To be called before it.
void record_KVFS(const solid_type* solid);
void record_LKEV(const halfedge_type* h1, const halfedge_type* h2);
void record_LKEF(const halfedge_type* a, const halfedge_type* b);
void record_LKEMR(const halfedge_type* h1, const halfedge_type* h2);
void record_LKFMRH(const face_type* target, const face_type* face);
void record_LMFKRH(const loop_type* loop, const face_type* made);
void record_loop_move(const loop_type* loop, const face_type* target, loop_role role);

void record_line_change(journal_opcode undo, const line_type* line, const line_keten_type* chain = nullptr);

}  // namespace sombrelk
