#include "brep/euler/detail/deletion.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <optional>
#include <span>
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

/// A step-by-step walk of one of a solid's lists, which ends at a null or where it comes round to its first record.
template <class Record>
class list_cursor {
 public:
  void start(Record* first) { first_ = at_ = first; }
  bool ended() const { return !at_; }
  /// The record at the cursor, which it passes: the record may go at once.
  Record* pass() {
    Record* const record = at_;
    Record* const following = next_record(record);
    at_ = following == first_ ? nullptr : following;
    return record;
  }

 private:
  Record* first_ = nullptr;
  Record* at_ = nullptr;
};

/// What `release_contents` lets go, one record of each list at a time: the faces with their loops and half-edges, the
/// edges and the vertices are chains of their own, and a step along one need not wait for a step along another.
class contents_release {
 public:
  explicit contents_release(solid_type* solid) {
    faces_.start(solid->faces);
    edges_.start(solid->edges);
    vertices_.start(solid->vertices);
  }

  /// Releases the next record of each chain; false when none was left.
  bool step() {
    bool released = step_faces();
    if (!edges_.ended()) {
      release_record(edges_.pass());
      released = true;
    }
    if (!vertices_.ended()) {
      release_record(vertices_.pass());
      released = true;
    }
    return released;
  }

 private:
  /// A half-edge, or the loop whose half-edges have gone, or the face whose loops have, in the order of
  /// `release_contents`.
  bool step_faces() {
    if (!halfedges_.ended()) {
      release_record(halfedges_.pass());
      return true;
    }
    if (loop_) release_record(std::exchange(loop_, nullptr));
    if (!loops_.ended()) {
      loop_ = loops_.pass();
      halfedges_.start(loop_->first_halfedge);
      return true;
    }
    if (face_) {
      face_->loops = nullptr;
      face_->outer_loop_place = -1;
      release_face(std::exchange(face_, nullptr));
    }
    if (faces_.ended()) return false;
    face_ = faces_.pass();
    loops_.start(face_->loops);
    return true;
  }

  list_cursor<face_type> faces_;
  face_type* face_ = nullptr;  ///< passed, and going once its loops have gone
  list_cursor<loop_type> loops_;
  loop_type* loop_ = nullptr;  ///< passed, and going once its half-edges have gone
  list_cursor<halfedge_type> halfedges_;
  list_cursor<edge_type> edges_;
  list_cursor<vertex_type> vertices_;
};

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

void delete_solids_together(std::span<solid_type*> solids) {
  if (diagnostics_on() || journal_active()) {
    for (solid_type*& solid : solids) DEL_SOLID(solid);
    return;
  }
  // Eight at a time, a score of chains, keep the fetches of memory of a core going; more gained nothing.
  constexpr std::size_t together = 8;
  for (std::size_t from = 0; from < solids.size(); from += together) {
    const std::span<solid_type*> group = solids.subspan(from, std::min(together, solids.size() - from));
    std::array<std::optional<contents_release>, together> walks;
    for (std::size_t k = 0; k < group.size(); ++k) {
      solid_type* solid = group[k];
      if (!solid) continue;
      for (line_type* line : lines_of(solid)) {
        line->first_edge = nullptr;
        LKILL_LINE(line);
      }
      walks[k].emplace(solid);
    }
    for (bool released = true; released;) {
      released = false;
      for (auto& walk : walks)
        if (walk && walk->step()) released = true;
    }
    for (solid_type*& solid : group) {
      if (!solid) continue;
      solid->faces = nullptr;
      solid->edges = nullptr;
      solid->vertices = nullptr;
      KVFS(solid);
    }
  }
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
