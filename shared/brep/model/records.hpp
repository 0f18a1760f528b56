#pragma once

// The memory and the identity numbers of the modeller's records. Each record takes a slot of its size
// (`detail/record_slots.hpp`), which a thread hands out again without a lock once it released it. Under a sanitizer
// each is a block of the general heap instead, so that the sanitizer sees every one of them.

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "brep/model/detail/record_slots.hpp"
#include "brep/model/solid.hpp"

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define SOMBRELK_RECORDS_ON_THE_HEAP 1
#else
#define SOMBRELK_RECORDS_ON_THE_HEAP 0
#endif

namespace sombrelk {

/// The records that the calling thread has allocated, less those that it has released.
extern constinit thread_local int64_t records_in_use;

template <class Record>
Record* allocate_record() {
#if SOMBRELK_RECORDS_ON_THE_HEAP
  auto* record = new Record;
#else
  auto* record = new (detail::record_slots<Record>().take()) Record;
#endif
  ++records_in_use;
  return record;
}

template <class Record>
void release_record(Record* record) {
#if SOMBRELK_RECORDS_ON_THE_HEAP
  delete record;
#else
  record->~Record();
  detail::record_slots<Record>().give(record);
#endif
  --records_in_use;
}

/// The bytes of the records' slots that threads released and none holds now.
std::size_t free_record_bytes();
/// Gives the blocks of slots that lie wholly free back to the heap, from any thread; the bytes given back. A thread
/// keeps the slots that it holds, and their blocks.
std::size_t release_free_record_blocks();

// These four tell the hooks first.
void release_solid(solid_type* solid);
void release_face(face_type* face);
void release_line(line_type* line);
void release_line_chain(line_keten_type* chain);

using number_counter = std::atomic<int32_t>;

struct number_counters {
  number_counter solids, faces, vertices, lines, chains;
};

extern constinit number_counters numbering;

/// `requested`, which the counter will not give out afterwards; or the counter's next number if that is negative.
/// After the largest number a counter starts again at 0. Under a `numbering_deferred`, a stand-in for it.
int32_t next_number(int32_t requested, number_counter& counter);

void reset_numbering(int32_t value);

// New records, at the head of their solid's list and otherwise unconnected.
face_type* new_face(solid_type* solid, int32_t number = no_number);
edge_type* new_edge(solid_type* solid);
vertex_type* new_vertex(solid_type* solid, int32_t number = no_number);

/// A new loop without half-edges: the outer loop if the face has none yet, else an inner one.
loop_type* new_loop(face_type* face);

enum class loop_role { inner, outer };

/// An outer loop goes first in the face's list and an inner one second. The only loop of a face is its outer loop.
void link_loop(loop_type* loop, face_type* face, loop_role role);

/// Takes a loop out of its face. When it was the outer loop, the first that remains takes that role.
void unlink_loop(loop_type* loop);

/// Makes a loop the outer loop of its face, where it stands among the face's loops.
void make_outer_loop(loop_type* loop);

}  // namespace sombrelk
