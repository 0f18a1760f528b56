#pragma once

// Slots of one size for the modeller's records, carved from blocks of 16 kB. A record of the general heap carries a
// word of the heap's own and is rounded up to 16 bytes: a half-edge of 40 bytes takes 48, a loop of 32 takes 48, and a
// ship's subdivision holds millions of them. A thread keeps the slots that it released in a list of its own, without a
// lock, and hands a block's worth of them to a depot that all threads share once it holds two; it takes a block's
// worth back from there, or a new block, when its list is empty. The depots of the records last as long as the program;
// a block goes back to the heap only when it is asked for, once all its slots lie free in the depot.

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <new>
#include <utility>
#include <vector>

namespace sombrelk::detail {

struct free_slot {
  free_slot* next = nullptr;
};

/// A list of free slots and its length.
struct slot_run {
  free_slot* first = nullptr;
  std::int32_t count = 0;
};

/// The slots of one size that no thread holds, and the blocks that they are carved from, which go with it. Safe from
/// any thread.
class slot_depot {
 public:
  explicit slot_depot(std::size_t slot_size);
  ~slot_depot();
  slot_depot(const slot_depot&) = delete;
  slot_depot& operator=(const slot_depot&) = delete;

  /// Slots that a thread gave back, else the slots of a new block.
  slot_run take();
  void give(slot_run run);
  /// The slots of a block.
  std::int32_t block_slots() const { return block_slots_; }
  /// The bytes of the slots that threads gave back and no thread took since.
  std::size_t free_bytes();
  /// Frees the blocks all of whose slots lie here, and keeps the free slots of the others; the bytes freed. The slots
  /// that threads hold keep their blocks.
  std::size_t release_free_blocks();

 private:
  std::size_t slot_size_;
  std::int32_t block_slots_;
  std::mutex lock_;
  std::vector<slot_run> runs_;
  std::size_t free_slots_ = 0;
  std::vector<void*> blocks_;
};

/// The bytes of free slots in the depots of all sizes.
std::size_t free_depot_bytes();
/// `slot_depot::release_free_blocks` for the depots of all sizes.
std::size_t release_free_depot_blocks();

/// The free slots of one size that the calling thread holds; they go back to the depot when the thread ends.
class thread_slots {
 public:
  explicit thread_slots(slot_depot& depot) : depot_(depot) {}
  ~thread_slots() {
    if (held_.first) depot_.give(std::exchange(held_, {}));
  }
  thread_slots(const thread_slots&) = delete;
  thread_slots& operator=(const thread_slots&) = delete;

  void* take() {
    if (!held_.first) {
      held_ = depot_.take();
      older_block_below_ = nullptr;
    }
    free_slot* slot = held_.first;
    held_.first = slot->next;
    --held_.count;
    // The free slots lie wherever records were released, mostly far from the cache: the next one is fetched while
    // this one is filled, rather than when it is asked for.
    __builtin_prefetch(held_.first, 1);
    return slot;
  }

  void give(void* place) {
    auto* slot = new (place) free_slot{held_.first};
    held_ = {slot, held_.count + 1};
    if (held_.count == depot_.block_slots() + 1) older_block_below_ = slot;
    if (held_.count >= 2 * depot_.block_slots()) give_a_block_back();
  }

 private:
  void give_a_block_back();

  slot_depot& depot_;
  slot_run held_;
  /// The slot below which lie a block's worth released before it, the next to go back; noted as the list grows past a
  /// block's worth, and null while the list is a run of the depot that has not been that short. Stepping down the list
  /// to find it waits on the memory of each slot in turn, about as long as freeing them took.
  free_slot* older_block_below_ = nullptr;
};

/// A new depot, in the list of all of them.
slot_depot& listed_depot(std::size_t slot_size);

/// The slots of records of `Size` bytes.
template <std::size_t Size>
thread_slots& slots_of_size() {
  // Made once and never destroyed, with its blocks: a thread that ends after the program's statics still gives its
  // slots back.
  static slot_depot& depot = listed_depot(Size);
  thread_local thread_slots slots(depot);
  return slots;
}

/// Room for records of this type: the records of one size share their slots.
template <class Record>
thread_slots& record_slots() {
  static_assert(alignof(Record) <= alignof(std::max_align_t) && sizeof(Record) >= sizeof(free_slot));
  constexpr std::size_t alignment = alignof(Record) > alignof(free_slot) ? alignof(Record) : alignof(free_slot);
  return slots_of_size<(sizeof(Record) + alignment - 1) / alignment * alignment>();
}

}  // namespace sombrelk::detail
