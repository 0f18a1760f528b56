/*
 * Turns identity numbers into records and hands these to the Euler operators that work on
 * pointers. A solid is sought first, then a face in it, then a half-edge by the numbers of its two
 * vertices; lines and their chains are sought in the solid in the same way. Failing to find a
 * solid, face or half-edge ends in `brep_fatal`, so what follows a search may use its result
 * unchecked, while a line or chain may be null.
 */
#include "brep/journal/detail/by_number.hpp"

#include <fmt/format.h>

#include "base/text/translation.hpp"
#include "brep/model/detail/diagnostics.hpp"
#include "brep/model/solid_lists.hpp"
#include "brep/model/walks.hpp"
#include "compat/text/number_formats.hpp"

namespace sombrelk {
namespace {

// Walks the list from its head, so the first of several records with the same number wins, and the
// time taken grows with the list.
template <class Record>
Record* first_numbered(Record* head, int32_t number) {
  for (Record* record : records_from(head))
    if (record->number == number) return record;
  return nullptr;
}

face_type* face_by_number(int32_t solid, int32_t face) { return FIND_FACE(FIND_SOLID(solid), face); }

halfedge_type* halfedge_by_number(int32_t solid, int32_t face, numbered_halfedge h) {
  return find_halfedge_between_2_vertices(face_by_number(solid, face), h);
}

// The chain is sought within the line just found, so an unknown line leaves the chain null too.
// Flags of 6 set both `flag_as_first` and `flag_as_last`; the bit for a marked vertex is left to
// `MEV_by_number`.
line_place place_by_number(int32_t solid, const numbered_place& place) {
  line_type* line = find_line_by_number(FIND_SOLID(solid), place.line);
  return {line, find_line_chain_by_number(line, place.chain), place.orient_vertex_number,
          (place.flags & flag_as_first) != 0, (place.flags & flag_as_last) != 0};
}

}  // namespace

solid_type* FIND_SOLID(int32_t number) {
  if (solid_type* solid = find_solid_by_number(number)) return solid;
  brep_fatal(translate("FIND_SOLID: Solid ") + format_integer(number, 4) + translate(" not found"));
}

face_type* FIND_FACE(const solid_type* solid, int32_t number) {
  if (face_type* face = first_numbered(solid->faces, number)) return face;
  brep_fatal(translate("FIND_FACE: Face") + format_integer(number, 4) + translate(" not found"));
}

line_type* find_line_by_number(const solid_type* solid, int32_t number) {
  return number == 0 ? nullptr : first_numbered(solid->lines, number);
}

line_keten_type* find_line_chain_by_number(const line_type* line, int32_t number) {
  return line && number > 0 ? first_numbered(line->first_chain, number) : nullptr;
}

// Goes on after a match, through the holes as well, because a second match would make the pair
// ambiguous. Direction counts: when both sides of an edge between vertices 5 and 7 lie in this
// face, 5 to 7 finds one and 7 to 5 the other.
halfedge_type* find_halfedge_between_2_vertices(const face_type* face, numbered_halfedge numbers) {
  halfedge_type* found = nullptr;
  int count = 0;
  for (const loop_type* loop : loops_of(face)) {
    for (halfedge_type* h : halfedges_of(loop)) {
      if (h->vertex->number != numbers.from || h->next->vertex->number != numbers.to) continue;
      found = h;
      ++count;
    }
  }
  if (count == 1) return found;
  brep_fatal(translate(count == 0 ? "find_halfedge_between_2_vertices: halfedge not found "
                                  : "find_halfedge_between_2_vertices: halfedge not unique ") +
             fmt::format("{:3}{:7}{:7}{:7}", count, numbers.from, numbers.to, face->number));
}

void MKEMR(face_type* face, numbered_halfedge h) {
  halfedge_type* found = find_halfedge_between_2_vertices(face, h);
  // The edge is tested first, since without one there is no mate to compare. Both sides must be in
  // one loop, which taking the edge away then splits in two.
  if (!found->edge || found->loop != mate_halfedge(found)->loop) brep_fatal(translate("MKEMR: Loops are unequal !"));
  LKEMR(found, mate_halfedge(found));
}

void MEKR(face_type* face, numbered_halfedge ha, numbered_halfedge hb, const line_place& place) {
  // The new edge is to join the starts of the two half-edges, so these must be different vertices,
  // and on different loops.
  if (ha.from == hb.from) brep_fatal(translate("MEKR: Vertices V1 and V2 are equal !"));
  halfedge_type* a = find_halfedge_between_2_vertices(face, ha);
  halfedge_type* b = find_halfedge_between_2_vertices(face, hb);
  if (a->loop == b->loop) brep_fatal(translate("MEKR: V1 en V3 belong to the same loop !"));
  LMEKR(a, b, place);
}

face_type* MFKRH(face_type* face, numbered_halfedge h, intptr_t face_klasse) {
  loop_type* loop = find_halfedge_between_2_vertices(face, h)->loop;
  if (loop != face->outer_loop()) brep_fatal(translate("MFKRH: Loops are not the same !"));
  return LMFKRH(loop, face_klasse);
}

// The new solid has a single vertex, at the head of its list, and that one gets the mark.
owned_solid MVFS_by_number(const vector_type0& point, const solid_seed& seed, bool marked_vertex) {
  owned_solid solid = MVFS(point, seed);
  solid->vertices->side_flags = marked_vertex ? vertex_marked : 0;
  return solid;
}

void KVFS_by_number(int32_t solid) {
  solid_type* found = FIND_SOLID(solid);
  KVFS(found);
}

// The two half-edges may be in different faces. The new vertex's `side_flags` are set outright, to
// 0 when the mark is not asked for.
void MEV_by_number(int32_t solid, int32_t face1, numbered_halfedge he1, int32_t face2, numbered_halfedge he2,
                   int32_t vertex_number, const vector_type0& point, const numbered_place& place) {
  halfedge_type* first = halfedge_by_number(solid, face1, he1);
  halfedge_type* second = halfedge_by_number(solid, face2, he2);
  vertex_type* vertex = LMEV(first, second, point, place_by_number(solid, place), vertex_number);
  vertex->side_flags = place.flags & flag_marked_vertex ? vertex_marked : 0;
}

void KEV(int32_t solid, int32_t face, numbered_halfedge h) {
  halfedge_type* found = halfedge_by_number(solid, face, h);
  // The order matters: the mate starts at the vertex that is to go, the end of `h`, and comes
  // first.
  LKEV(mate_halfedge(found), found);
}

void MEF_by_number(int32_t solid, int32_t face, numbered_halfedge he1, numbered_halfedge he2, int32_t face_number,
                   intptr_t face_klasse, const numbered_place& place) {
  halfedge_type* first = halfedge_by_number(solid, face, he1);
  halfedge_type* second = halfedge_by_number(solid, face, he2);
  LMEF(first, second, face_klasse, place_by_number(solid, place), face_number);
}

void KEF(int32_t solid, int32_t face, numbered_halfedge h) {
  halfedge_type* found = halfedge_by_number(solid, face, h);
  // The half-edge in the face that is to go comes second, its mate in the neighbouring face first.
  LKEF(mate_halfedge(found), found);
}

void MKEMR_by_number(int32_t solid, int32_t face, numbered_halfedge h) { MKEMR(face_by_number(solid, face), h); }

void MEKR_by_number(int32_t solid, int32_t face, numbered_halfedge ha, numbered_halfedge hb,
                    const numbered_place& place) {
  MEKR(face_by_number(solid, face), ha, hb, place_by_number(solid, place));
}

void KFMRH_by_number(int32_t solid, int32_t target, int32_t face) {
  // Both faces are found before the operator runs, so an unknown number is fatal while the solid
  // is still unchanged.
  face_type* kept = face_by_number(solid, target);
  LKFMRH(kept, face_by_number(solid, face));
}

void MFKRH_by_number(int32_t solid, int32_t face, numbered_halfedge h, int32_t face_number, intptr_t face_klasse) {
  // The number is set once the face exists, in place of the one it was made with.
  MFKRH(face_by_number(solid, face), h, face_klasse)->number = face_number;
}

void move_loop_back_by_number(int32_t solid, int32_t from, int32_t to, numbered_halfedge h, loop_role role) {
  if (h.to == 0) brep_fatal(translate("Empty loops not yet impl."));
  // The half-edge serves just to point out its loop, so any one of that loop will do.
  loop_type* loop = halfedge_by_number(solid, from, h)->loop;
  move_loop_to_face(loop, face_by_number(solid, to), role);
}

void reverse_edge_by_number(int32_t solid, int32_t face, numbered_halfedge h) {
  // A half-edge without an edge is passed over silently here, whereas `MKEMR` treats it as fatal.
  if (edge_type* edge = halfedge_by_number(solid, face, h)->edge) reverse_edge(edge);
}

}  // namespace sombrelk
