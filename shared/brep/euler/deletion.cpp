#include "brep/euler/detail/deletion.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <utility>

#include "base/program/internal_error.hpp"
#include "base/text/translation.hpp"
#include "brep/euler/edits.hpp"
#include "brep/journal/detail/journal.hpp"
#include "brep/model/detail/diagnostics.hpp"
#include "brep/model/detail/linked_list.hpp"
#include "brep/model/solid_lists.hpp"
#include "brep/model/validity.hpp"
#include "brep/model/walks.hpp"
#include "compat/text/number_formats.hpp"

namespace sombrelk {
namespace {

/// Leaves what `MVFS` makes, by steps that a journal can undo.
void dismantle(solid_type* solid) {
  for (line_type* line : lines_of(solid)) {
    while (line->first_edge) kill_edge(line->first_edge);
    LKILL_LINE(line);
  }
  while (solid->edges) kill_edge(solid->edges);
  for (const face_type* face : faces_of(solid))
    for (loop_type* loop : loops_of(face))
      if (loop != face->outer_loop()) kill_lone_loop(loop);
  while (solid->faces && solid->faces->next) {
    loop_type* loop = solid->faces->next->loops;
    LKFMRH(solid->faces, loop->face);
    kill_lone_loop(loop);
  }
}

/// Goes by the lists alone, so that it does not matter how the records refer to each other.
void release_contents(solid_type* solid) {
  for (line_type* line : lines_of(solid)) {
    line->first_edge = nullptr;
    LKILL_LINE(line);
  }
  for (face_type* face : faces_of(solid)) {
    for (loop_type* loop : loops_of(face)) {
      std::ranges::for_each(halfedges_of(loop), release_record<halfedge_type>);
      release_record(loop);
    }
    face->loops = nullptr;
    face->outer_loop_place = -1;
    release_face(face);
  }
  std::ranges::for_each(edges_of(solid), release_record<edge_type>);
  std::ranges::for_each(vertices_of(solid), release_record<vertex_type>);
  solid->faces = nullptr;
  solid->edges = nullptr;
  solid->vertices = nullptr;
}

void trace_repeated_vertex(const solid_type* solid, const vector_type0& point) {
  trace_line(fmt::format(
      "In de buurt van coordinaten {}, {} en {} is er een inconsistentie in het model van het solidnummer {} die "
      "wellicht tot problemen kan leiden.",
      format_fixed(point.x, 4, 3), format_fixed(point.y, 4, 3), format_fixed(point.z, 4, 3), solid->number));
}

}  // namespace

halfedge_type* DEL_HALFEDGE(halfedge_type* h) {
  if (!h->edge) {
    release_record(h);
    return nullptr;
  }
  if (h->next == h) {
    h->edge = nullptr;
    return h->vertex->halfedge = h;
  }
  halfedge_type* before = h->prev;
  before->next = h->next;
  h->next->prev = before;
  release_record(h);
  return before;
}

void DEL_FACE(face_type* face, solid_type* solid) {
  if (face->outer_loop() || face->loops)
    brep_fatal(translate("DEL_FACE") + format_integer(face->number, 3) + translate(": Pointers <> NIL"));
  unlink_record(solid->faces, face);
  release_face(face);
}

void DEL_LOOP(loop_type* loop) {
  if (loop->first_halfedge) brep_fatal(translate("DEL_LOOP: Pointer <> NIL"));
  unlink_loop(loop);
  release_record(loop);
}

void DEL_VERTEX(vertex_type* vertex, solid_type* solid) {
  unlink_record(solid->vertices, vertex);
  release_record(vertex);
}

void DEL_EDGE(edge_type* edge, solid_type* solid, vertex_type* vertex_kept) {
  if (edge->he1 || edge->he2) brep_fatal(translate("DEL_EDGE: Pointers <> NIL"));
  unlink_record(solid->edges, edge);
  if (line_type* line = edge->line()) {
    take_edge_out_of_line(edge);
    if (!line->first_edge) line->end_vertex = vertex_kept;
  }
  release_record(edge);
}

void DEL_SOLID(solid_type*& solid) {
  if (!solid) return;
  if (diagnostics_on() && solid->kind == solid_kind::hull &&
      (topology_defect(solid) || !check_outer_loop_vertices(solid)))
    internal_error("Inconsistent BREP, " + solid->name + " deleted.");
  if (journal_active() && !topology_defect(solid))
    dismantle(solid);
  else
    release_contents(solid);
  KVFS(solid);
}

bool check_outer_loop_vertices(const solid_type* solid) {
  bool consistent = true;
  for (const face_type* face : faces_of(solid)) {
    for (const halfedge_type* h : halfedges_of(face->outer_loop())) {
      for (const halfedge_type* later = h->next; later != face->outer_loop()->first_halfedge; later = later->next) {
        if (later->vertex != h->vertex) continue;
        consistent = false;
        trace_repeated_vertex(solid, start_point(h));
      }
    }
  }
  return consistent;
}

}  // namespace sombrelk
