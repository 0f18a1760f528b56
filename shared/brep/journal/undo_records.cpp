/*
 * Appends to the journal the records that undo a change to the model: a make is answered by its
 * kill, and a kill by a make that carries what the kill destroys. Replay reads the journal from
 * last to first, so where one change needs several records, the one to be carried out last is
 * appended first. The functions for kills and loop moves read the pointers as they stand
 * beforehand, so they must run before the change. With the journal inactive, nothing is appended
 * and no number is drawn.
 */
#include "brep/journal/detail/undo_records.hpp"

#include "brep/journal/detail/by_number.hpp"
#include "brep/model/solid_lists.hpp"

namespace sombrelk {
namespace {

int32_t start_number(const halfedge_type* h) { return h->vertex->number; }
int32_t end_number(const halfedge_type* h) { return h->next->vertex->number; }

/// The number of the vertex at which `h` ends, once `killed` has been merged into `kept`.
int32_t end_number_after_merge(const halfedge_type* h, const vertex_type* killed, const vertex_type* kept) {
  return h->next->vertex == killed ? kept->number : end_number(h);
}

kind_tagged_record_type record_on(journal_opcode opcode, const face_type* face) {
  return {.opcode = opcode, .a1 = face->solid->number, .a2 = face->number};
}

/// A record that names a half-edge as lying in `face`.
kind_tagged_record_type record_on(journal_opcode opcode, const face_type* face, const halfedge_type* h) {
  kind_tagged_record_type record = record_on(opcode, face);
  record.b1 = start_number(h);
  record.b2 = end_number(h);
  return record;
}

/// Notes how an edge runs and where it stands in its line.
void note_line_place(kind_tagged_record_type& record, int32_t& line, int32_t& chain, const edge_type* edge) {
  // The caller chooses the two fields, because `MEKR` keeps line and chain in b5 and b6, where
  // `MEV` and `MEF` keep them in b6 and b7.
  line = edge->line() ? edge->line()->number : no_number;
  chain = edge->chain() ? edge->chain()->number : no_number;
  // Or-ed in, so that a vertex flag already set in b8 survives. An edge alone in its line gets
  // both flags.
  record.b8 |= (edge->prev_in_line() ? 0 : flag_as_first) | (edge->next_in_line() ? 0 : flag_as_last);
  record.b9 = start_number(edge->he1);
}

/// Appends the move of `loop`, which by then lies in `from`, to `to`.
void append_loop_move(const loop_type* loop, const face_type* from, const face_type* to, loop_role role) {
  const halfedge_type* h = loop->first_halfedge;
  // With half-edges 5 to 0 and 0 to 7, the second is taken, and the record names 0 and 7.
  if (end_number(h) == 0) h = h->next;  // an end number of 0 would stand for an empty loop
  kind_tagged_record_type record = record_on(journal_opcode::move_loop, from);
  record.b1 = to->number;
  record.b2 = start_number(h);
  record.b3 = end_number(h);
  // Replay takes any value but 0 as the outer role.
  record.b4 = role == loop_role::outer;
  journal_append(record);
}

/// Appends what gives the face its present outer loop back.
void append_outer_loop_repair(const face_type* face) {
  append_loop_move(face->outer_loop(), face, face, loop_role::outer);
}

/// `MEV` leaves its vertex at least one edge. To move them all, `split` is replayed while the vertex has a strut.
void append_split_of_all_edges(kind_tagged_record_type split) {
  // The strut's end needs a number that no other vertex has, since the split and the `KEV` find
  // the strut by it; the vertex counter moves on even if the change is never undone.
  const int32_t tip = next_number(no_number, numbering.vertices);
  const kind_tagged_record_type make_strut{.opcode = journal_opcode::MEV,
                                           .a1 = split.a1,
                                           .a2 = split.a2,
                                           .b1 = split.a2,
                                           .b2 = split.b2,
                                           .b3 = split.b3,
                                           .b4 = split.b3,
                                           .b5 = tip,
                                           .b9 = no_number};
  // The split now keeps the strut at the old vertex, and every other edge there can move to the
  // new one.
  split.b4 = tip;
  // Appended in reverse: replay makes the strut, splits the vertex, then kills the strut.
  journal_append({.opcode = journal_opcode::KEV, .a1 = split.a1, .a2 = split.a2, .b1 = split.b2, .b2 = tip});
  journal_append(split);
  journal_append(make_strut);
}

// Reads the role that the loop has now, so it must be asked before the loop moves.
loop_role role_of(const loop_type* loop) {
  return loop == loop->face->outer_loop() ? loop_role::outer : loop_role::inner;
}

}  // namespace

void record_MVFS(const solid_type* solid) {
  if (journal_active()) journal_append({.opcode = journal_opcode::KVFS, .a1 = solid->number});
}

// Runs once the edge stands: the half-edge has to end at the new vertex, so that its two numbers
// name the edge to kill.
void record_LMEV(const halfedge_type* to_new_vertex) {
  if (journal_active()) journal_append(record_on(journal_opcode::KEV, face_of(to_new_vertex), to_new_vertex));
}

void record_LMEF(const halfedge_type* in_new_face) {
  if (journal_active()) journal_append(record_on(journal_opcode::KEF, face_of(in_new_face), in_new_face));
}

void record_LMEKR(const halfedge_type* bridge) {
  if (journal_active()) journal_append(record_on(journal_opcode::KEMR, face_of(bridge), bridge));
}

void record_KVFS(const solid_type* solid) {
  if (!journal_active()) return;
  // Appended before the `MVFS` record, so that replay finds the solid remade when it restores the
  // attributes.
  journal_append({.opcode = journal_opcode::restore_attributes,
                  .a1 = solid->number,
                  .a2 = solid->properties,
                  .point = {.x = solid->attribute_flag ? double{attribute_pattern} : 0},
                  .a3 = attribute_in_point,
                  .name = solid->name.str()});
  // One face and one vertex are all that is recorded, so the solid must already be reduced to what
  // `MVFS` makes.
  const vertex_type* vertex = solid->vertices;
  kind_tagged_record_type record = record_on(journal_opcode::MVFS, solid->faces);
  record.point = vertex->point;
  record.a3 = solid->faces->face_klasse;
  record.b1 = vertex->number;
  record.b2 = position_in_solid_list(solid);
  record.b3 = static_cast<int32_t>(solid->kind);
  record.b4 = static_cast<unsigned char>(solid->tag_char);
  record.b9 = vertex->side_flags & vertex_marked;
  journal_append(record);
}

void record_LKEV(const halfedge_type* h1, const halfedge_type* h2) {
  if (!journal_active()) return;
  const vertex_type* killed = h1->vertex;
  const vertex_type* kept = h2->vertex;
  // The half-edge that will start at the kept vertex when the new edge is put back before it. If
  // `h1` turns straight back into `h2`, nothing else hangs on the kept vertex, and the walk goes
  // on past `h2`.
  const halfedge_type* first_to_stay = h1->next == h2 ? h2->next : h1->next;
  // If `h2` turns straight back into `h1`, the killed vertex dangles: no edge moves, and both
  // names fall on the same half-edge.
  const halfedge_type* first_to_move = h2->next == h1 ? first_to_stay : h2->next;
  const bool leaves_lone_vertex = first_to_stay == h1;

  kind_tagged_record_type record = record_on(journal_opcode::MEV, face_of(first_to_move));
  record.point = killed->point;
  record.b1 = face_of(first_to_stay)->number;
  record.b2 = kept->number;
  // Say 9 is merged into 4, with 9 to 7 after `h2` and 4 to 6 after `h1`: b2 is 4, b3 is 7, b4 is
  // 6 and b5 is 9. A lone vertex is named 4 to 4.
  record.b3 = leaves_lone_vertex ? kept->number : end_number_after_merge(first_to_move, killed, kept);
  record.b4 = leaves_lone_vertex ? kept->number : end_number_after_merge(first_to_stay, killed, kept);
  record.b5 = killed->number;
  record.b8 = killed->side_flags & vertex_marked ? flag_marked_vertex : 0;
  note_line_place(record, record.b6, record.b7, h1->edge);
  // Here all the edges are at the killed vertex and none would stay at the kept one, which a
  // single `MEV` cannot restore.
  if (h1->next == h2 && !leaves_lone_vertex)
    append_split_of_all_edges(record);
  else
    journal_append(record);
}

void record_LKEF(const halfedge_type* a, const halfedge_type* b) {
  if (!journal_active()) return;
  // The edge is remade between the starts of `b->next` and `a->next`: for `a` from 2 to 5 these
  // are 2 and 5. Where `b` is a loop of its own, its successor dies with it, so `a->next` serves
  // for both ends.
  kind_tagged_record_type record = record_on(journal_opcode::MEF, face_of(a), b->next == b ? a->next : b->next);
  record.a3 = face_of(b)->face_klasse;
  record.b3 = start_number(a->next);
  record.b4 = end_number(a->next);
  record.b5 = face_of(b)->number;
  note_line_place(record, record.b6, record.b7, a->edge);
  journal_append(record);
}

void record_LKEMR(const halfedge_type* h1, const halfedge_type* h2) {
  if (!journal_active()) return;
  // An end that dangles is left as a lone half-edge, which ends where it starts.
  kind_tagged_record_type record = record_on(journal_opcode::MEKR, face_of(h1));
  record.b1 = start_number(h1);
  // With `h1` from 3 to 8 and 3 to 4 after `h2`, this end is named 3 to 4; if `h1` itself follows
  // `h2`, it is 3 to 3.
  record.b2 = h2->next == h1 ? start_number(h1) : end_number(h2->next);
  record.b3 = start_number(h2);
  record.b4 = h1->next == h2 ? start_number(h2) : end_number(h1->next);
  note_line_place(record, record.b5, record.b6, h1->edge);
  journal_append(record);
}

void record_LKFMRH(const face_type* target, const face_type* face) {
  if (!journal_active()) return;
  // `MFKRH` only takes an outer loop, so the loop is made that first. Replay reads these from last to first.
  if (target->outer_loop() != target->loops) append_outer_loop_repair(target);
  // The loop is named as lying in `target`, where it will be by the time of the undo, though it
  // still lies in `face` here.
  kind_tagged_record_type record = record_on(journal_opcode::MFKRH, target, face->loops->first_halfedge);
  record.a3 = face->face_klasse;
  record.b3 = face->number;
  journal_append(record);
  append_loop_move(face->loops, target, target, loop_role::outer);
}

void record_LMFKRH(const loop_type* loop, const face_type* made) {
  if (!journal_active()) return;
  // `KFMRH` brings the loop back and this record, replayed after it, makes it the outer one again.
  // `loop->face` must still be the face it leaves.
  if (role_of(loop) == loop_role::outer) append_outer_loop_repair(loop->face);
  kind_tagged_record_type record = record_on(journal_opcode::KFMRH, loop->face);
  record.b1 = made->number;
  journal_append(record);
}

void record_loop_move(const loop_type* loop, const face_type* target, loop_role role) {
  if (!journal_active()) return;
  // Replayed after the loop has gone back, this returns the outer role to the loop that `target`
  // has now.
  if (role == loop_role::outer && target->outer_loop()) append_outer_loop_repair(target);
  append_loop_move(loop, target, loop->face, role_of(loop));
}

// The caller picks the opcode that undoes its change; a null `chain` is recorded as `no_number`.
void record_line_change(journal_opcode undo, const line_type* line, const line_keten_type* chain) {
  if (!journal_active()) return;
  journal_append({.opcode = undo,
                  .a1 = line->solid->number,
                  .a2 = line->number,
                  .point = line->plane,
                  .a3 = chain ? chain->number : no_number,
                  .name = line->name});
}

}  // namespace sombrelk
