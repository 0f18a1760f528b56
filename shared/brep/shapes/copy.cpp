#include "brep/shapes/copy.hpp"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "brep/model/records.hpp"
#include "brep/model/solid_lists.hpp"
#include "brep/model/walks.hpp"
#include "brep/shapes/cleanup.hpp"

namespace sombrelk {
namespace {

/// The records made for a source's records, found by the sources' addresses: an open table that a thread keeps from
/// copy to copy, whose entries of earlier copies count as empty. A copy makes some tens of records, for each of which a
/// map of nodes allocated one more. Unlike `flat_table`, it forgets a copy's entries without a pass over its places,
/// which stay as many as the largest solid that the thread copied needed.
template <class Source, class Made>
class made_for_source {
 public:
  /// Forgets the records of the copy before.
  void begin() {
    count_ = 0;
    if (++generation_ != 0) return;
    for (entry& e : table_) e.generation = 0;
    generation_ = 1;
  }

  /// The record made for `source`, null until one is set.
  Made*& operator[](const Source* source) {
    if (2 * (count_ + 1) > table_.size()) grow();
    entry& e = table_[place_of(source)];
    if (e.generation != generation_) {
      e = {.source = source, .made = nullptr, .generation = generation_};
      ++count_;
    }
    return e.made;
  }

  /// The record made for `source`, or null.
  Made* find(const Source* source) const {
    if (table_.empty()) return nullptr;
    const entry& e = table_[place_of(source)];
    return e.generation == generation_ ? e.made : nullptr;
  }

 private:
  struct entry {
    const Source* source = nullptr;
    Made* made = nullptr;
    std::uint32_t generation = 0;
  };

  /// The entry of `source`, or the empty one where it would go.
  std::size_t place_of(const Source* source) const {
    const std::size_t mask = table_.size() - 1;
    // Records lie at least 16 bytes apart; the product spreads the address's bits over the upper ones.
    std::size_t at = static_cast<std::size_t>((reinterpret_cast<std::uintptr_t>(source) >> 4) * 0x9E3779B97F4A7C15ULL >>
                                              (64 - std::countr_zero(table_.size())));
    while (table_[at].generation == generation_ && table_[at].source != source) at = (at + 1) & mask;
    return at;
  }

  void grow() {
    std::vector<entry> old(std::max<std::size_t>(64, 2 * table_.size()));
    old.swap(table_);
    for (const entry& e : old) {
      if (e.generation == generation_) table_[place_of(e.source)] = e;
    }
  }

  std::vector<entry> table_;
  std::size_t count_ = 0;
  std::uint32_t generation_ = 0;
};

class solid_copier {
 public:
  explicit solid_copier(solid_type* copy) : copy_(copy) {
    vertices_.begin();
    edges_.begin();
  }

  void copy_vertex(const vertex_type* vertex) { (vertices_[vertex] = new_vertex(copy_))->point = vertex->point; }

  void copy_face(const face_type* face) {
    face_type* made = new_face(copy_);
    made->face_klasse = face->face_klasse;
    made->solid_serial = face->solid_serial;
    copy_ring(face->outer_loop(), new_loop(made));
    for (const loop_type* loop : loops_of(face))
      if (loop != face->outer_loop()) copy_ring(loop, new_loop(made));
  }

 private:
  void copy_ring(const loop_type* source, loop_type* loop) {
    for (const halfedge_type* h : halfedges_of(source)) {
      auto* made = allocate_record<halfedge_type>();
      if (!loop->first_halfedge) loop->first_halfedge = made->prev = made;
      halfedge_type* first = loop->first_halfedge;
      vertex_type* vertex = vertices_.find(h->vertex);
      if (!vertex) throw std::out_of_range("a halfedge's vertex that is not in its solid's list");
      *made = {.vertex = vertex, .loop = loop, .next = first, .prev = first->prev};
      made->vertex->halfedge = made->prev->next = made;
      first->prev = made;
      if (h->edge) attach_to_edge(made, h->edge);
    }
  }

  void attach_to_edge(halfedge_type* made, const edge_type* source) {
    edge_type*& edge = edges_[source];
    if (!edge) edge = new_edge(copy_);
    (edge->he1 ? edge->he2 : edge->he1) = made;
    made->edge = edge;
  }

  solid_type* copy_;
  // The copies run side by side on many threads, each in turn on its own tables.
  static thread_local made_for_source<vertex_type, vertex_type> vertices_;
  static thread_local made_for_source<edge_type, edge_type> edges_;
};

thread_local made_for_source<vertex_type, vertex_type> solid_copier::vertices_;
thread_local made_for_source<edge_type, edge_type> solid_copier::edges_;

}  // namespace

owned_solid clone_solid(const solid_type* source) {
  owned_solid copy = create_solid(source->list);
  copy->serial = source->serial;
  copy->rounding_method = source->rounding_method;
  solid_copier copier(copy.get());
  for (const vertex_type* vertex : vertices_of(source)) copier.copy_vertex(vertex);
  for (const face_type* face : faces_of(source)) copier.copy_face(face);
  return copy;
}

owned_solid copy_solid(solid_type* source) {
  if (!source || !source->vertices) return nullptr;
  if (std::ranges::any_of(edges_of(source),
                          [](const edge_type* edge) { return edge->he1->vertex == edge->he2->vertex; }))
    check_coinciding_opposite_faces(source);
  for (int32_t number = 0; vertex_type * vertex : vertices_of(source)) vertex->number = ++number;
  for (int32_t number = 0; face_type * face : faces_of(source)) face->number = ++number;
  return clone_solid(source);
}

}  // namespace sombrelk
