#include "brep/model/records.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <limits>
#include <span>
#include <unordered_map>

#include "base/threads/parallel_for.hpp"
#include "brep/model/deferred_numbering.hpp"
#include "brep/model/detail/hooks.hpp"
#include "brep/model/detail/linked_list.hpp"
#include "compat/errors.hpp"

namespace sombrelk {

constinit thread_local int64_t records_in_use = 0;
constinit number_counters numbering;

namespace detail {

namespace {
constexpr std::size_t block_bytes = 16 * 1024;
/// The runs of free slots that one thread steps along in turn when the depot's blocks are released.
constexpr std::size_t runs_walked_together = 8;

/// Finds the block of a slot by the stretch of `block_bytes` of addresses that the slot lies in. No two blocks start
/// in one stretch, as each is as long as a stretch: a slot's block starts in the slot's own stretch or in the one
/// before. A search of the sorted blocks takes a dozen steps that wait on each other, for each of millions of slots.
class block_finder {
 public:
  explicit block_finder(const std::vector<void*>& blocks) {
    while ((std::size_t{1} << bits_) < 2 * blocks.size()) ++bits_;
    places_.resize(std::size_t{1} << bits_);
    const std::size_t mask = places_.size() - 1;
    for (std::size_t b = 0; b < blocks.size(); ++b) {
      const auto start = reinterpret_cast<std::uintptr_t>(blocks[b]);
      std::size_t at = place_of(start / block_bytes);
      while (places_[at].start != 0) at = (at + 1) & mask;
      places_[at] = {start, b};
    }
  }

  /// The index of the block that holds the slot, which lies in one of the blocks.
  std::size_t block_of(const void* slot) const {
    const auto address = reinterpret_cast<std::uintptr_t>(slot);
    const std::uintptr_t stretch = address / block_bytes;
    const block_place* own = find(stretch);
    if (own && own->start <= address) return own->block;
    return find(stretch - 1)->block;
  }

 private:
  struct block_place {
    std::uintptr_t start = 0;  ///< none where 0
    std::size_t block = 0;
  };

  std::size_t place_of(std::uintptr_t stretch) const {
    return static_cast<std::size_t>((stretch * 0x9E3779B97F4A7C15ULL) >> (64 - bits_));
  }

  const block_place* find(std::uintptr_t stretch) const {
    const std::size_t mask = places_.size() - 1;
    for (std::size_t at = place_of(stretch);; at = (at + 1) & mask) {
      const block_place& place = places_[at];
      if (place.start == 0) return nullptr;
      if (place.start / block_bytes == stretch) return &place;
    }
  }

  int bits_ = 4;
  std::vector<block_place> places_;
};

}  // namespace

slot_depot::slot_depot(std::size_t slot_size)
    : slot_size_(slot_size), block_slots_(static_cast<std::int32_t>(block_bytes / slot_size)) {}

slot_depot::~slot_depot() {
  for (void* block : blocks_) ::operator delete(block);
}

slot_run slot_depot::take() {
  std::lock_guard hold(lock_);
  if (!runs_.empty()) {
    const slot_run run = runs_.back();
    runs_.pop_back();
    free_slots_ -= static_cast<std::size_t>(run.count);
    return run;
  }
  auto* block = static_cast<std::byte*>(::operator new(block_bytes));
  blocks_.push_back(block);
  slot_run run;
  for (std::int32_t i = block_slots_; i-- > 0;) {
    run.first = new (block + static_cast<std::size_t>(i) * slot_size_) free_slot{run.first};
    ++run.count;
  }
  return run;
}

void slot_depot::give(slot_run run) {
  std::lock_guard hold(lock_);
  runs_.push_back(run);
  free_slots_ += static_cast<std::size_t>(run.count);
}

std::size_t slot_depot::free_bytes() {
  std::lock_guard hold(lock_);
  return free_slots_ * slot_size_;
}

std::size_t slot_depot::release_free_blocks() {
  std::lock_guard hold(lock_);
  // The blocks go back to the heap in the order of their addresses: each joins the free room of the one before it.
  std::sort(blocks_.begin(), blocks_.end(), std::less<>());
  const block_finder finder(blocks_);
  // The runs are gone through side by side, as the slots lie all over the blocks. Each step along a run waits for the
  // memory of its slot, so a thread steps along several runs in turn, and their waits overlap.
  const std::size_t groups = (runs_.size() + runs_walked_together - 1) / runs_walked_together;
  const auto runs_of = [this](std::size_t group) {
    const std::size_t first = group * runs_walked_together;
    return std::span(runs_).subspan(first, std::min(runs_walked_together, runs_.size() - first));
  };
  // The block of each free slot, run after run, each run's slots in their order: read once from the slots, whose
  // memory is then left as it is, and afterwards from this list, which lies together.
  std::vector<std::size_t> first_of(runs_.size() + 1, 0);
  for (std::size_t k = 0; k < runs_.size(); ++k)
    first_of[k + 1] = first_of[k] + static_cast<std::size_t>(runs_[k].count);
  std::vector<std::uint32_t> block_at(first_of.back());
  parallel_for(groups, [&](std::size_t g) {
    std::array<free_slot*, runs_walked_together> at{};
    std::array<std::size_t, runs_walked_together> next{};
    const std::size_t first = g * runs_walked_together;
    const std::span<slot_run> runs = runs_of(g);
    for (std::size_t k = 0; k < runs.size(); ++k) {
      at[k] = runs[k].first;
      next[k] = first_of[first + k];
    }
    for (bool walking = true; walking;) {
      walking = false;
      for (std::size_t k = 0; k < runs.size(); ++k) {
        free_slot* const slot = at[k];
        if (!slot) continue;
        require(next[k] < first_of[first + k + 1], "A run of free record slots is longer than its count");
        block_at[next[k]++] = static_cast<std::uint32_t>(finder.block_of(slot));
        at[k] = slot->next;
        walking = true;
      }
    }
    for (std::size_t k = 0; k < runs.size(); ++k) {
      require(next[k] == first_of[first + k + 1], "A run of free record slots is shorter than its count");
    }
  });
  std::vector<std::int32_t> free_in(blocks_.size());
  for (const std::uint32_t block : block_at) ++free_in[block];
  // Where no block lies wholly free, the runs stay as they are.
  if (std::none_of(free_in.begin(), free_in.end(), [this](std::int32_t n) { return n == block_slots_; })) return 0;
  // The slots of the blocks that go are unlinked from their runs, which keep the rest in their order: only the link
  // before each stretch that goes is written. A run that lies wholly in blocks that go, or wholly in blocks that stay,
  // is told from the list alone, and only the others are walked again.
  const auto goes = [&](std::uint32_t block) { return free_in[block] == block_slots_; };
  parallel_for(groups, [&](std::size_t g) {
    std::array<free_slot*, runs_walked_together> at{};
    std::array<free_slot*, runs_walked_together> last_kept{};
    std::array<bool, runs_walked_together> dropped{};
    std::array<std::size_t, runs_walked_together> next{};
    const std::size_t first = g * runs_walked_together;
    const std::span<slot_run> runs = runs_of(g);
    for (std::size_t k = 0; k < runs.size(); ++k) {
      const std::span<const std::uint32_t> blocks(block_at.data() + first_of[first + k],
                                                  block_at.data() + first_of[first + k + 1]);
      const auto going = static_cast<std::size_t>(std::count_if(blocks.begin(), blocks.end(), goes));
      if (going == 0) continue;
      at[k] = runs[k].first;
      next[k] = first_of[first + k];
      runs[k] = {};
      if (going == blocks.size()) at[k] = nullptr;
    }
    for (bool walking = true; walking;) {
      walking = false;
      for (std::size_t k = 0; k < runs.size(); ++k) {
        free_slot* const slot = at[k];
        if (!slot) continue;
        at[k] = slot->next;
        walking = true;
        if (goes(block_at[next[k]++])) {
          dropped[k] = true;
          continue;
        }
        if (!last_kept[k]) {
          runs[k].first = slot;
        } else if (dropped[k]) {
          last_kept[k]->next = slot;
        }
        last_kept[k] = slot;
        dropped[k] = false;
        ++runs[k].count;
      }
    }
    for (std::size_t k = 0; k < runs.size(); ++k) {
      if (last_kept[k] && dropped[k]) last_kept[k]->next = nullptr;
    }
  });
  std::erase_if(runs_, [](const slot_run& run) { return run.first == nullptr; });
  free_slots_ = 0;
  for (const slot_run& run : runs_) free_slots_ += static_cast<std::size_t>(run.count);
  std::size_t freed = 0;
  std::vector<void*> blocks;
  for (std::size_t b = 0; b < blocks_.size(); ++b) {
    if (free_in[b] == block_slots_) {
      ::operator delete(blocks_[b]);
      freed += block_bytes;
    } else {
      blocks.push_back(blocks_[b]);
    }
  }
  blocks_ = std::move(blocks);
  return freed;
}

namespace {

std::mutex depots_lock;
std::vector<slot_depot*>& depots() {
  static std::vector<slot_depot*>& all = *new std::vector<slot_depot*>;
  return all;
}

}  // namespace

slot_depot& listed_depot(std::size_t slot_size) {
  auto* depot = new slot_depot(slot_size);
  std::lock_guard hold(depots_lock);
  depots().push_back(depot);
  return *depot;
}

std::size_t free_depot_bytes() {
  std::lock_guard hold(depots_lock);
  std::size_t bytes = 0;
  for (slot_depot* depot : depots()) bytes += depot->free_bytes();
  return bytes;
}

std::size_t release_free_depot_blocks() {
  std::lock_guard hold(depots_lock);
  std::size_t bytes = 0;
  for (slot_depot* depot : depots()) bytes += depot->release_free_blocks();
  return bytes;
}

void thread_slots::give_a_block_back() {
  // The slots released last stay, as the ones most likely to be in the cache.
  free_slot* last_kept = std::exchange(older_block_below_, nullptr);
  if (!last_kept || held_.count != 2 * depot_.block_slots()) {
    // The list began as a run of the depot longer than a block's worth.
    last_kept = held_.first;
    for (std::int32_t i = 1; i < depot_.block_slots(); ++i) last_kept = last_kept->next;
  }
  depot_.give({last_kept->next, held_.count - depot_.block_slots()});
  last_kept->next = nullptr;
  held_.count = depot_.block_slots();
}

}  // namespace detail

std::size_t free_record_bytes() {
#if SOMBRELK_RECORDS_ON_THE_HEAP
  return 0;
#else
  return detail::free_depot_bytes();
#endif
}

std::size_t release_free_record_blocks() {
#if SOMBRELK_RECORDS_ON_THE_HEAP
  return 0;
#else
  return detail::release_free_depot_blocks();
#endif
}

namespace {

/// The tags of the vertices that have one. Few vertices have a tag, and most of those for a short while, but they may
/// be set on many threads at once: the vertices are spread over shards with a lock each.
class vertex_tag_table {
 public:
  intptr_t find(const vertex_type* vertex) {
    shard& s = shard_of(vertex);
    const std::lock_guard hold(s.lock);
    return s.tags.at(vertex);
  }

  void set(const vertex_type* vertex, intptr_t tag) {
    shard& s = shard_of(vertex);
    const std::lock_guard hold(s.lock);
    if (tag == 0) {
      s.tags.erase(vertex);
    } else {
      s.tags.insert_or_assign(vertex, tag);
    }
  }

 private:
  static constexpr std::size_t shard_count = 64;
  struct alignas(64) shard {
    std::mutex lock;
    std::unordered_map<const vertex_type*, intptr_t> tags;
  };

  shard& shard_of(const vertex_type* vertex) {
    return shards_[reinterpret_cast<std::uintptr_t>(vertex) / sizeof(vertex_type) % shard_count];
  }

  std::array<shard, shard_count> shards_;
};

/// Made once and never destroyed, like the depots of the records: a vertex may go after the program's statics.
vertex_tag_table& vertex_tags() {
  static vertex_tag_table& table = *new vertex_tag_table;
  return table;
}

}  // namespace

void vertex_type::set_tag(intptr_t tag) {
  if (tag == 0 && !tag_held_) return;
  vertex_tags().set(this, tag);
  tag_held_ = tag != 0;
}

intptr_t vertex_type::held_tag() const { return vertex_tags().find(this); }

void release_solid(solid_type* solid) {
  if (auto* hook = extension_hook()) hook->solid_released(solid);
  if (auto* hooks = geometry_hooks()) hooks->solid_released(solid);
  release_record(solid);
}

void release_face(face_type* face) {
  if (auto* hook = extension_hook()) hook->face_deleted(face);
  if (auto* hooks = geometry_hooks()) hooks->face_released(face);
  release_record(face);
}

void release_line(line_type* line) {
  if (auto* hook = extension_hook()) hook->line_deleted(line);
  release_record(line);
}

void release_line_chain(line_keten_type* chain) {
  if (auto* hook = extension_hook()) hook->chain_deleted(chain);
  if (auto* hooks = geometry_hooks()) hooks->chain_released(chain);
  release_record(chain);
}

int32_t next_number(int32_t requested, number_counter& counter) {
  if (deferred_numbers* deferred = deferred_numbers::of_this_thread()) return deferred->stand_in(requested, counter);
  constexpr int32_t largest = std::numeric_limits<int32_t>::max();
  if (requested < 0) return counter.fetch_add(1, std::memory_order_relaxed) & largest;
  const int32_t beyond = requested == largest ? largest : requested + 1;
  for (int32_t seen = counter; seen < beyond && !counter.compare_exchange_weak(seen, beyond);) {
  }
  return requested;
}

void reset_numbering(int32_t value) {
  for (auto* counter : {&numbering.solids, &numbering.faces, &numbering.vertices, &numbering.lines, &numbering.chains})
    *counter = value;
}

face_type* new_face(solid_type* solid, int32_t number) {
  auto* face = allocate_record<face_type>();
  face->number = next_number(number, numbering.faces);
  face->solid = solid;
  face->solid_serial = solid->serial;
  link_record(solid->faces, face);
  return face;
}

edge_type* new_edge(solid_type* solid) {
  auto* edge = allocate_record<edge_type>();
  link_record(solid->edges, edge);
  return edge;
}

vertex_type* new_vertex(solid_type* solid, int32_t number) {
  auto* vertex = allocate_record<vertex_type>();
  vertex->number = next_number(number, numbering.vertices);
  link_record(solid->vertices, vertex);
  return vertex;
}

loop_type* new_loop(face_type* face) {
  auto* loop = allocate_record<loop_type>();
  link_loop(loop, face, loop_role::inner);
  return loop;
}

void link_loop(loop_type* loop, face_type* face, loop_role role) {
  const bool outer = role == loop_role::outer || !face->loops;
  link_record(face->loops, loop, outer ? nullptr : face->loops);
  // An inner loop goes second, before an outer loop that stands farther on.
  if (outer) {
    face->outer_loop_place = 0;
  } else if (face->outer_loop_place > 0) {
    ++face->outer_loop_place;
  }
  loop->face = face;
}

void unlink_loop(loop_type* loop) {
  face_type* face = loop->face;
  // Only a loop that stands before the outer one, or is that one, moves its place.
  const int32_t outer = face->outer_loop_place;
  int32_t place = 0;
  for (const loop_type* other = face->loops; other && other != loop && place <= outer; other = other->next) ++place;
  unlink_record(face->loops, loop);
  if (place == outer) {
    face->outer_loop_place = face->loops ? 0 : -1;
  } else if (place < outer) {
    face->outer_loop_place = outer - 1;
  }
}

void make_outer_loop(loop_type* loop) {
  int32_t place = 0;
  for (const loop_type* other = loop->face->loops; other != loop; other = other->next) ++place;
  loop->face->outer_loop_place = place;
}

}  // namespace sombrelk
