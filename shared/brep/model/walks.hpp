#pragma once

// The lists and rings of a solid as ranges of pointers:
//
//     for (const face_type* face : faces_of(solid))
//       for (const loop_type* loop : loops_of(face))
//         for (const halfedge_type* h : halfedges_of(loop)) use(start_point(h), end_point(h));
//
// A walk knows the successor before it hands out a member, so that member may be removed; its successor may not.

#include <cstddef>
#include <iterator>
#include <ranges>

#include "brep/model/solid.hpp"

namespace sombrelk {

/// The records from `first` on, until `Successor` gives null or comes round to `first`.
template <class Record, auto Successor>
class walk {
 public:
  class iterator {
   public:
    using value_type = Record*;
    using difference_type = std::ptrdiff_t;

    iterator() = default;
    explicit iterator(Record* first) : first_(first), following_(first) { ++*this; }

    Record* operator*() const { return current_; }
    bool operator==(const iterator& other) const { return current_ == other.current_; }

    iterator& operator++() {
      current_ = following_;
      if (current_) following_ = Successor(current_);
      if (following_ == first_) following_ = nullptr;
      return *this;
    }

    iterator operator++(int) {
      const iterator before = *this;
      ++*this;
      return before;
    }

   private:
    Record* first_ = nullptr;
    Record* current_ = nullptr;
    Record* following_ = nullptr;
  };

  explicit walk(Record* first) : first_(first) {}

  iterator begin() const { return iterator(first_); }
  iterator end() const { return {}; }
  int32_t count() const { return static_cast<int32_t>(std::ranges::distance(*this)); }

 private:
  Record* first_;
};

template <class Record>
Record* next_record(const Record* record) {
  return record->next;
}

inline edge_type* next_edge_in_line(const edge_type* edge) { return edge->next_in_line(); }

template <class Record>
auto records_from(Record* first) {
  return walk<Record, next_record<Record>>(first);
}

inline auto faces_of(const solid_type* solid) { return records_from(solid->faces); }
inline auto edges_of(const solid_type* solid) { return records_from(solid->edges); }
inline auto vertices_of(const solid_type* solid) { return records_from(solid->vertices); }
inline auto lines_of(const solid_type* solid) { return records_from(solid->lines); }
inline auto loops_of(const face_type* face) { return records_from(face->loops); }
inline auto halfedges_of(const loop_type* loop) { return records_from(loop->first_halfedge); }
inline auto chains_of(const line_type* line) { return records_from(line->first_chain); }
inline auto edges_of(const line_type* line) { return walk<edge_type, next_edge_in_line>(line->first_edge); }

/// The half-edges that start where `first` starts; none for null.
inline auto halfedges_around(halfedge_type* first) { return walk<halfedge_type, next_around_vertex>(first); }

/// Calls `visit` with a copy of each vertex's point, in list order. Null is a solid without vertices.
template <class Visit>
void for_each_vertex_point(const solid_type* solid, Visit&& visit) {
  if (!solid) return;
  for (const vertex_type* vertex : vertices_of(solid)) visit(vector_type0(vertex->point));
}

inline int32_t outer_loop_size(const face_type* face) { return halfedges_of(face->outer_loop()).count(); }

inline void set_faces_active(solid_type* solid, int16_t value) {
  for (face_type* face : faces_of(solid)) face->active = value;
}

}  // namespace sombrelk

/// An iterator does not need the walk that it came from.
template <class Record, auto Successor>
inline constexpr bool std::ranges::enable_borrowed_range<sombrelk::walk<Record, Successor>> = true;
