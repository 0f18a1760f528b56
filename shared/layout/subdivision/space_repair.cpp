// The repair of the subcompartments of derived shapes after a regeneration: each finds its space again, or goes,
// with the compartment that it leaves empty.

#include "layout/subdivision/regeneration.hpp"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cstdint>
#include <exception>
#include <optional>
#include <span>
#include <thread>

#include "base/text/translation.hpp"
#include "base/threads/parallel_for.hpp"
#include "base/threads/waiting.hpp"
#include "layout/compartments/bookkeeping.hpp"
#include "layout/compartments/detail/extents.hpp"
#include "layout/compartments/detail/solid_update.hpp"
#include "layout/planes/detail/change_stamps.hpp"

namespace sombrelk {

namespace {

using CP_subcompartment_shape_types::shapetype_derived_from_physical_planes;

/// What the repair of one subcompartment reads before it changes anything, found for many side by side.
struct space_found {
  CP_compartment_class* compartment = nullptr;
  std::int32_t compartment_index = 0;
  std::int32_t index = 0;  ///< in the compartment's list
  CP_subcompartment_class* subcompartment = nullptr;
  /// None when the space must be looked for on the repair's own thread.
  std::optional<BSP_node_type*> leaf;
  std::optional<bool> points_kept;
  /// The stamps that taking its last classification again takes, when that holds, of the solid or of its make, and is
  /// taken aside (`CP_stamps_to_take_space_again`).
  std::uint8_t stamps_again = 0;
  /// That classification, made ahead when this subcompartment is the first of the list to take the space.
  std::unique_ptr<CP_space_classified_ahead> classified;
};

/// Of the subcompartments listed before the first whose space is not known yet, those that find one of the `free`
/// spaces (by their places) first, in the order of the list. The repair gives a space to the first
/// subcompartment of its list that finds it, whether that one classifies it or takes its classification from before,
/// and one whose space is not known yet may take any: so these are sure to take theirs, and the others that find the
/// same spaces before that one are sure to lose them.
std::vector<std::size_t> first_to_take(const std::vector<space_found>& found, const std::vector<std::size_t>& free,
                                       std::size_t known) {
  // The free spaces by address, each with the place of a subcompartment that finds it.
  std::vector<std::pair<std::uintptr_t, std::size_t>> wanted;
  wanted.reserve(free.size());
  for (const std::size_t k : free) {
    if (k < known) wanted.emplace_back(reinterpret_cast<std::uintptr_t>(*found[k].leaf), k);
  }
  if (wanted.empty()) return {};
  std::sort(wanted.begin(), wanted.end());
  std::vector<std::atomic<std::size_t>> first(wanted.size());
  for (auto& f : first) f.store(SIZE_MAX, std::memory_order_relaxed);
  constexpr std::size_t block = 1024;
  parallel_for((known + block - 1) / block, [&](std::size_t b) {
    for (std::size_t k = b * block; k < std::min(known, (b + 1) * block); ++k) {
      const auto leaf = reinterpret_cast<std::uintptr_t>(*found[k].leaf);
      if (!leaf) continue;
      const auto at = std::lower_bound(wanted.begin(), wanted.end(), std::pair{leaf, std::size_t{0}});
      if (at == wanted.end() || at->first != leaf) continue;
      std::atomic<std::size_t>& f = first[static_cast<std::size_t>(at - wanted.begin())];
      for (std::size_t seen = f.load(std::memory_order_relaxed); k < seen;) {
        if (f.compare_exchange_weak(seen, k, std::memory_order_relaxed)) break;
      }
    }
  });
  std::vector<char> takes(known, 0);
  for (std::size_t w = 0; w < wanted.size(); ++w) {
    if (first[w].load(std::memory_order_relaxed) == wanted[w].second) takes[wanted[w].second] = 1;
  }
  std::vector<std::size_t> chosen;
  for (const std::size_t k : free) {
    if (k < known && takes[k]) chosen.push_back(k);
  }
  return chosen;
}

/// The subcompartments of a derived shape in the order of the repair, the compartments and their lists from the last,
/// gathered side by side in runs of compartments.
std::vector<space_found> derived_in_repair_order() {
  const std::int32_t n = CP_number_of_compartments();
  constexpr std::int32_t run = 64;
  std::vector<std::vector<space_found>> runs(static_cast<std::size_t>((n + run - 1) / run));
  parallel_for(runs.size(), [&runs, n](std::size_t r) {
    const std::int32_t last = n - static_cast<std::int32_t>(r) * run;
    for (std::int32_t c = last; c >= std::max(1, last - run + 1); --c) {
      CP_compartment_class* compartment = CP_compartment(c);
      for (std::int32_t i = CP_number_of_subcompartments(compartment); i >= 1; --i) {
        CP_subcompartment_class* s = CP_subcompartment(compartment, i);
        if (s->shape && s->shape->is(shapetype_derived_from_physical_planes)) {
          runs[r].push_back({.compartment = compartment, .compartment_index = c, .index = i, .subcompartment = s});
        }
      }
    }
  });
  return joined_in_order(std::move(runs));
}

/// What the repair finds of the subcompartments before its turns, and what is left for the threads to read beside them.
struct spaces_ahead {
  /// Each subcompartment of a derived shape, in the order of the repair.
  std::vector<space_found> found;
  /// The places in `found` of those whose spaces' solids are still to be read, in the order of the turns: the
  /// `taking` first are sure to take their spaces and are classified afresh where their classifications do not hold
  /// by the make; the others only read whether they hold.
  std::vector<std::size_t> to_read;
  std::size_t taking = 0;
  /// The place in `to_read` of each of `found`, or `not_read`.
  std::vector<std::uint32_t> read_place;
  static constexpr std::uint32_t not_read = UINT32_MAX;
};

/// For each subcompartment of a derived shape, in the order of the repair (the compartments and their lists from the
/// last): where it is listed, its space, and whether its shape still holds what its last classification wrote of the
/// very solid; and those whose spaces' solids are to be read (`read_space_ahead`). Only the tree, the look-ups and the
/// shapes are read, and no stamp is drawn. A shape that subcompartments share changes with the repair of each, so it
/// is left to the repair's thread.
spaces_ahead spaces_found_ahead(BSP_node_type* root) {
  spaces_ahead ahead{.found = derived_in_repair_order()};
  std::vector<space_found>& found = ahead.found;
  // First what reads the tree and the shapes alone: the spaces, and whether the classifications hold of the very
  // solids. The solids of the spaces that are free and whose classifications do not hold are read afterwards, by
  // those that take them only.
  constexpr std::size_t block = 256;
  std::vector<std::vector<std::size_t>> free_of_block((found.size() + block - 1) / block);
  parallel_for(free_of_block.size(), [&found, &free_of_block, root](std::size_t b) {
    for (std::size_t k = b * block; k < std::min(found.size(), (b + 1) * block); ++k) {
      space_found& entry = found[k];
      if (entry.subcompartment->shape.use_count() > 1) continue;
      entry.leaf = BSP_leaf_found_by_reading(root, *entry.subcompartment);
      const BSP_node_type* leaf = entry.leaf.value_or(nullptr);
      if (leaf && leaf->space_solid.solid) {
        const CP_subcompartment_shape_type& shape = *entry.subcompartment->shape;
        entry.points_kept = CP_shape_keeps_classified_points(shape);
        if (CP_space_classification_holds(shape, leaf->space_solid, entry.points_kept)) {
          entry.stamps_again = CP_stamps_to_take_space_again(shape);
        } else if (!leaf->owner) {
          free_of_block[b].push_back(k);
        }
      }
    }
  });
  const std::vector<std::size_t> free = joined_in_order(std::move(free_of_block));
  const std::size_t known = static_cast<std::size_t>(
      std::find_if(found.begin(), found.end(), [](const space_found& e) { return !e.leaf; }) - found.begin());
  // Those listed before the first whose space is not known, and that will find a free space taken by another, lose
  // it whatever they would make of it: they read nothing more. Those listed after it may take it, and read whether
  // they would take it as it was made, but are not classified ahead. All come after the first.
  ahead.to_read = first_to_take(found, free, known);
  ahead.taking = ahead.to_read.size();
  for (const std::size_t k : free) {
    if (k >= known) ahead.to_read.push_back(k);
  }
  ahead.read_place.assign(found.size(), spaces_ahead::not_read);
  for (std::size_t c = 0; c < ahead.to_read.size(); ++c) {
    ahead.read_place[ahead.to_read[c]] = static_cast<std::uint32_t>(c);
  }
  return ahead;
}

/// Reads the space of the subcompartment at `c` of `to_read`: whether its classification holds by the make, and else,
/// for one that is sure to take it, its classification afresh. Reads the shape and the space's solid, writes only the
/// entry, and draws no stamp.
void read_space_ahead(spaces_ahead& ahead, std::size_t c, CP_subcompartment_shape_type& scratch) {
  space_found& entry = ahead.found[ahead.to_read[c]];
  const CP_subcompartment_shape_type& shape = *entry.subcompartment->shape;
  const RV_solid_en_tijd_opslag_type& space = (*entry.leaf)->space_solid;
  // A space made again as it was takes the classification of the one before it where that is taken aside; in its
  // turn it would be classified from the solid, which the workers do better.
  std::optional<std::uint64_t> digest;
  if (CP_space_classification_holds_by_make(shape, space, entry.points_kept, &digest)) {
    entry.stamps_again = CP_stamps_to_take_space_again(shape);
  }
  if (entry.stamps_again || c >= ahead.taking) return;
  // It is classified afresh from the space, whose solid the digest has just read all of that the copy reads.
  if (!digest) digest = CP_solid_make_digest(*space.solid);
  entry.classified = std::make_unique<CP_space_classified_ahead>(CP_classify_space_ahead(*space.solid, scratch));
  entry.classified->solid_digest = digest;
}

/// The spaces to read, a few at a time, each block by the first thread that comes to it: a worker ahead of the
/// repair's turns, or the repair's own thread when a turn wants one that no worker has begun.
class spaces_read_in_blocks {
 public:
  explicit spaces_read_in_blocks(spaces_ahead& ahead)
      : ahead_(ahead), states_((ahead.to_read.size() + few - 1) / few), failures_(states_.size()) {}

  std::size_t count() const { return states_.size(); }

  /// Reads the block, unless another thread has begun it. What ends it early waits for the turn that wants it.
  void read(std::size_t block) {
    std::uint8_t expected = unread;
    if (!states_[block].compare_exchange_strong(expected, begun, std::memory_order_acquire)) return;
    thread_local CP_subcompartment_shape_type scratch;
    failures_[block] = failure_of([&] {
      const std::size_t end = std::min(ahead_.to_read.size(), (block + 1) * few);
      // The digests wait for the memory of the solids, which lie all over it: it is asked for all of them at once.
      std::array<const solid_type*, few> solids;
      for (std::size_t c = block * few; c < end; ++c) {
        solids[c - block * few] = (*ahead_.found[ahead_.to_read[c]].leaf)->space_solid.solid.get();
      }
      CP_fetch_for_make_digests(std::span(solids.data(), end - block * few));
      for (std::size_t c = block * few; c < end; ++c) read_space_ahead(ahead_, c, scratch);
    });
    states_[block].store(failures_[block] ? failed : done, std::memory_order_release);
  }

  /// Whether what the entry at `k` of `found` holds is whole: its space is not read, or has been.
  bool settled(std::size_t k) const {
    const std::uint32_t c = ahead_.read_place[k];
    return c == spaces_ahead::not_read || states_[c / few].load(std::memory_order_acquire) >= done;
  }

  /// Waits until the entry at `k` of `found` is settled, reading its block here if no thread has begun it, and passes
  /// on what ended that block's reading. Meanwhile it reads the next blocks that no thread has begun: a worker that
  /// the system set aside holds the turns up no longer than one such block takes. On one thread only.
  void await(std::size_t k) {
    const std::uint32_t c = ahead_.read_place[k];
    if (c == spaces_ahead::not_read) return;
    const std::size_t block = c / few;
    read(block);
    helped_ = std::max(helped_, block + 1);
    while (states_[block].load(std::memory_order_acquire) == begun) {
      while (helped_ < states_.size() && states_[helped_].load(std::memory_order_relaxed) != unread) ++helped_;
      if (helped_ < states_.size()) {
        read(helped_);
      } else {
        std::this_thread::yield();
      }
    }
    if (states_[block].load(std::memory_order_relaxed) == failed) std::rethrow_exception(failures_[block]);
  }

 private:
  /// What a worker reads at a time: a space takes some tens of microseconds.
  static constexpr std::size_t few = 8;
  enum : std::uint8_t { unread, begun, done, failed };

  spaces_ahead& ahead_;
  std::vector<std::atomic<std::uint8_t>> states_;
  /// Each written by the thread that reads the block, before its state says so.
  std::vector<std::exception_ptr> failures_;
  /// Below it no block is left unread for the waiting turns to read.
  std::size_t helped_ = 0;
};

/// Asks for what the repair reads of a subcompartment some way ahead of it, so that it is at hand when its turn comes.
/// Inlined before the optimiser judges its calls: one that only asks for memory has no effect that it can see, and
/// would go. An entry whose space is still being read is passed over.
[[gnu::always_inline]] inline void prefetch_ahead(const std::vector<space_found>& ahead,
                                                  const spaces_read_in_blocks& reading, std::size_t k) {
  constexpr std::size_t far = 24;
  constexpr std::size_t near = 12;
  constexpr std::size_t nearest = 4;
  // A subcompartment that takes its classification again reads only its leaf's owner and kind.
  if (k + far < ahead.size() && reading.settled(k + far) && !ahead[k + far].stamps_again) {
    __builtin_prefetch(&ahead[k + far].subcompartment->shape);
  }
  if (k + near < ahead.size() && reading.settled(k + near)) {
    const space_found& entry = ahead[k + near];
    if (!entry.stamps_again) {
      if (const CP_subcompartment_shape_type* shape = entry.subcompartment->shape.get()) {
        __builtin_prefetch(&shape->shape_type);
      }
    }
    if (entry.leaf && *entry.leaf) {
      __builtin_prefetch(&(*entry.leaf)->owner);
      __builtin_prefetch(&(*entry.leaf)->soort);
    }
  }
  // What a shape that is classified in its turn reads: the last classification's memo, and the space's solid,
  // whose number the memo is checked against.
  if (k + nearest < ahead.size() && reading.settled(k + nearest) && !ahead[k + nearest].stamps_again) {
    const space_found& entry = ahead[k + nearest];
    if (const CP_subcompartment_shape_type* shape = entry.subcompartment->shape.get()) {
      __builtin_prefetch(&shape->space_memo);
    }
    if (entry.leaf && *entry.leaf) __builtin_prefetch((*entry.leaf)->space_solid.solid.get());
  }
}

bool same_bits(double a, double b) { return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b); }

bool same_bits(const vector_type0& a, const vector_type0& b) {
  return same_bits(a.x, b.x) && same_bits(a.y, b.y) && same_bits(a.z, b.z);
}

bool same_box(const ship_extent_box& a, const ship_extent_box& b) {
  return same_bits(a.minimum, b.minimum) && same_bits(a.maximum, b.maximum);
}

/// The subcompartments that took their classifications again, or those found ahead of their spaces, with the stamps
/// drawn in their turns, until what they write is written: a few thousand at a time, side by side, or all at once after
/// turns taken while the threads read spaces. The stamps of a run of such turns are drawn some sixteen turns at a time:
/// a read of the clock waits for the memory that the turns before asked for, and drawn together, stamps are what
/// drawing them one after the other gives while the clock stands, a few microseconds at most.
class retakings_in_turn {
 public:
  retakings_in_turn() {
    pending_.reserve(batch);
    placings_.reserve(batch);
  }
  retakings_in_turn(const retakings_in_turn&) = delete;
  retakings_in_turn& operator=(const retakings_in_turn&) = delete;

  /// Takes the stamps of the subcompartment's turn, and gives back the first, the touch's.
  FILETIME add(CP_subcompartment_class& s, RV_solid_en_tijd_opslag_type& space, std::uint8_t count) {
    if (pending_.size() + placings_.size() >= batch && !held_) write();
    CP_space_retaking& retaking = pending_.emplace_back();
    retaking.subcompartment = &s;
    retaking.space = &space;
    retaking.count = count;
    const std::span<const FILETIME> drawn = draw(count);
    std::copy(drawn.begin(), drawn.end(), retaking.stamps.begin());
    return retaking.stamps[0];
  }

  /// The same for a subcompartment placed as its space was found ahead, which takes that classification along.
  FILETIME add(CP_subcompartment_class& s, RV_solid_en_tijd_opslag_type& space,
               std::unique_ptr<CP_space_classified_ahead> ahead) {
    if (pending_.size() + placings_.size() >= batch && !held_) write();
    CP_space_placing& placing = placings_.emplace_back();
    placing.subcompartment = &s;
    placing.space = &space;
    placing.ship_box = CP_ship_box_number();
    // The classification's records' stamps, the touch's, then the point's.
    const auto records = static_cast<std::size_t>(std::max(ahead->classification.records, 0));
    const std::span<const FILETIME> drawn = draw(CP_stamps_to_place_as_found_ahead(*s.shape, *ahead));
    if (records > 0) placing.last_record = drawn[records - 1];
    placing.touch = drawn[records];
    if (s.shape->identification_point_automatic) std::copy_n(drawn.begin() + records + 1, 3, placing.point.begin());
    placing.ahead = std::move(ahead);
    return placing.touch;
  }

  /// Leaves the stamps not taken yet: a turn of another kind draws its own, which must come after those before it.
  void end_run() { drawn_ = stamps_.size(); }

  /// While held, what they write waits for `write`: written side by side on the workers, not on this thread alone
  /// inside their loop. Room is made at once for as many more turns of either kind: grown as the turns came, the lists
  /// were copied again and again, each time onto memory fresh from the system.
  void hold(bool held, std::size_t turns) {
    held_ = held;
    if (!held) return;
    pending_.reserve(pending_.size() + turns);
    placings_.reserve(placings_.size() + turns);
  }

  void write() {
    CP_take_spaces_again(pending_);
    pending_.clear();
    CP_place_spaces_as_found_ahead(placings_);
    placings_.clear();
  }

 private:
  /// The next `count` stamps of those drawn together, drawing more when too few are left; a run longer than they
  /// hold is drawn on its own.
  std::span<const FILETIME> draw(std::size_t count) {
    if (count > stamps_.size()) {
      long_run_.resize(count);
      next_change_stamps(long_run_);
      return long_run_;
    }
    if (drawn_ + count > stamps_.size()) {
      next_change_stamps(stamps_);
      drawn_ = 0;
    }
    const std::span<const FILETIME> drawn(stamps_.data() + drawn_, count);
    drawn_ += count;
    return drawn;
  }

  static constexpr std::size_t batch = 4096;
  std::vector<CP_space_retaking> pending_;
  std::vector<CP_space_placing> placings_;
  std::vector<FILETIME> long_run_;
  std::array<FILETIME, 64> stamps_;
  std::size_t drawn_ = stamps_.size();
  bool held_ = false;
};

/// How the repair's turns go.
enum class turn_pace {
  /// While other threads read the spaces ahead of the turns: the turns stop before the first that could write what
  /// they read, draw the modeller's numbers or ask the user.
  beside_reading,
  /// Once every space is read: the turns go to the end.
  alone,
};

/// The repair's turns over the subcompartments of a derived shape, in the order found ahead: each gives a
/// subcompartment its space again, or removes it and then the compartment left without any, as `mode` says. It removes
/// only the one it stands at, and the compartment once it is done with it, so the places found stay right. The turns
/// may stop before one and go on from it later.
class repair_turns {
 public:
  repair_turns(BSP_node_type* root, lost_space_repair mode, bool ask, spaces_ahead& ahead,
               spaces_read_in_blocks& reading)
      : root_(root), mode_(mode), ask_(ask), found_(ahead.found), reading_(reading), box_(ship_extents) {}

  void take(turn_pace pace) {
    retakings_.hold(pace == turn_pace::beside_reading, found_.size() - k_);
    while (true) {
      if (open_ && (k_ == found_.size() || found_[k_].compartment != open_)) {
        if (!close_compartment(pace)) return;
      }
      if (k_ == found_.size()) break;
      if (!open_) {
        open_ = found_[k_].compartment;
        removed_ = false;
      }
      reading_.await(k_);
      if (pace == turn_pace::beside_reading && !writes_only_its_own(found_[k_])) return;
      prefetch_ahead(found_, reading_, k_);
      take_turn(found_[k_]);
      ++k_;
    }
    // Inside the workers' loop, what the turns held back would be written on this thread alone.
    if (pace == turn_pace::alone) retakings_.write();
  }

 private:
  /// Whether the turn writes only its subcompartment, shape, compartment and leaf, and the change stamps' clock,
  /// which the reading of the spaces ahead does not read.
  bool writes_only_its_own(const space_found& known) const {
    if (retakes(known)) return true;
    const CP_subcompartment_class& s = *known.subcompartment;
    if (!s.shape || !s.shape->is(shapetype_derived_from_physical_planes)) return true;
    // A space looked for here walks the look-ups that the reading does not touch, but may be classified here.
    if (!known.leaf) return false;
    const BSP_node_type* leaf = *known.leaf;
    if (leaf && !leaf->owner && leaf->space_solid.solid) {
      return known.classified &&
             CP_space_placed_as_found_ahead(*s.shape, leaf->space_solid, known.points_kept, *known.classified);
    }
    return true;
  }

  /// Its shape is its own and its leaf has a solid, so only another's taking the leaf meanwhile is left to see, or a
  /// classification in its turn that widened the ship's box since the workers looked.
  bool retakes(const space_found& known) const {
    return known.stamps_again && !(*known.leaf)->owner && same_box(box_, ship_extents);
  }

  /// Its space is known and free, and is placed as found ahead: the turn writes only what placing it writes.
  bool places_as_found_ahead(const space_found& known) const {
    if (!CP_place_spaces_aside || !known.leaf || !known.classified) return false;
    const BSP_node_type* leaf = *known.leaf;
    const CP_subcompartment_class& s = *known.subcompartment;
    return leaf && !leaf->owner && leaf->space_solid.solid && s.shape &&
           s.shape->is(shapetype_derived_from_physical_planes) &&
           CP_space_placed_as_found_ahead(*s.shape, leaf->space_solid, known.points_kept, *known.classified);
  }

  void take_turn(space_found& known) {
    CP_compartment_class& compartment = *known.compartment;
    CP_subcompartment_class* s = known.subcompartment;
    // A subcompartment that takes its classification again only draws its stamps in its turn, and gives the first to
    // its compartment, which later turns may stamp again; what it writes into its own shape and subcompartment,
    // which nothing else here reads, is written for many of them side by side later.
    if (retakes(known)) {
      BSP_give_leaf_to(**known.leaf, *s);
      compartment.modification_time = retakings_.add(*s, (*known.leaf)->space_solid, known.stamps_again);
      return;
    }
    // So does one that takes the classification found ahead of its free space, and the centre found with it.
    if (places_as_found_ahead(known)) {
      BSP_give_leaf_to(**known.leaf, *s);
      compartment.modification_time = retakings_.add(*s, (*known.leaf)->space_solid, std::move(known.classified));
      return;
    }
    retakings_.end_run();
    // A shape shared with one repaired before may have changed its kind.
    if (!s->shape || !s->shape->is(shapetype_derived_from_physical_planes)) return;
    BSP_node_type* leaf = known.leaf ? *known.leaf : BSP_leaf_containing_point(root_, *s);
    if (leaf && !leaf->owner && leaf->space_solid.solid) {
      BSP_give_leaf_to(*leaf, *s);
      CP_classify_space_and_place(
          *s, leaf->space_solid, [&] { CP_touch_subcompartment_shape(compartment, *s); },
          known.leaf ? known.points_kept : std::nullopt, known.classified.get());
      // Let go here, where the turns wait for the workers, rather than all together at the end.
      known.classified.reset();
    } else if (leaf && leaf->owner == s) {
      return;
    } else if (mode_ != lost_space_repair::keep) {
      CP_remove_subcompartment(compartment, known.index);
      removed_ = true;
    }
  }

  /// The end of the compartment's turns: one that lost its last subcompartment goes, when the user agrees. False when
  /// the turns stop before they ask.
  bool close_compartment(turn_pace pace) {
    const std::int32_t c = found_[k_ - 1].compartment_index;
    if (removed_ && CP_number_of_subcompartments(open_) == 0) {
      if (ask_) {
        if (pace == turn_pace::beside_reading) return false;
        // The user sees the shapes as the repair left them so far.
        retakings_.write();
        answer_ =
            Y_question(translate("Should all compartments from which the subcompartments are lost completely be "
                                 "removed ?"));
        ask_ = false;
      }
      if (answer_) CP_remove_compartment(c);
    }
    open_ = nullptr;
    return true;
  }

  BSP_node_type* root_;
  lost_space_repair mode_;
  bool ask_;
  bool answer_ = true;
  std::vector<space_found>& found_;
  spaces_read_in_blocks& reading_;
  const ship_extent_box box_;
  retakings_in_turn retakings_;
  std::size_t k_ = 0;
  /// The compartment whose turns are under way, and whether one of them removed a subcompartment.
  CP_compartment_class* open_ = nullptr;
  bool removed_ = false;
};

/// Gives each subcompartment of a derived shape its space again, the last first, and removes those that lost it and
/// the compartments left without any, as `mode` says. A compartment without such subcompartments loses none.
void repair_each_compartment(BSP_node_type* root, lost_space_repair mode, bool ask) {
  const BSP_leaf_lookup lookup;
  // Nothing here reads the count of the shapes' users: it is taken once, after the last removal.
  const CP_deferred_shape_recount recount;
  // The look-ups and the checks of the shapes are made first, side by side; then the turns go on this thread while
  // the workers read the spaces' solids ahead of them, which is most of the time that a subcompartment takes. A turn
  // waits for the spaces that it reads, and the turns that could change what is read wait for them all.
  spaces_ahead ahead = spaces_found_ahead(root);
  spaces_read_in_blocks reading(ahead);
  repair_turns turns(root, mode, ask, ahead, reading);
  const std::thread::id caller = std::this_thread::get_id();
  bool begun = !CP_repair_turns_beside_reading;
  parallel_for(reading.count(), [&](std::size_t block) {
    if (std::this_thread::get_id() == caller && !begun) {
      begun = true;
      turns.take(turn_pace::beside_reading);
    }
    reading.read(block);
  });
  turns.take(turn_pace::alone);
}

}  // namespace

bool CP_repair_lost_subcompartments(BSP_node_type* root, lost_space_repair mode, bool ask,
                                    FV_physical_plane_class* trigger) {
  // The repair and the assignment look up the leaves of the same tree: they share the look-up, which follows the
  // leaves given and freed meanwhile.
  const BSP_leaf_lookup lookup;
  repair_each_compartment(root, mode, ask);
  if (mode == lost_space_repair::and_assign) return BSP_assign_free_spaces(trigger);
  return false;
}

namespace {
void release_leaves_below(BSP_node_type* node, const CP_subcompartment_class& subcompartment) {
  if (!node) return;
  if (node->soort == BSP_soort_node::owned_leaf && node->owner == &subcompartment) {
    node->owner = nullptr;
    node->soort = BSP_soort_node::free_leaf;
  }
  release_leaves_below(node->negative_child.get(), subcompartment);
  release_leaves_below(node->positive_child.get(), subcompartment);
}
}  // namespace

void BSP_release_leaves_of(BSP_node_type* node, const CP_subcompartment_class& subcompartment) {
  if (const std::optional<BSP_node_type*> only = BSP_only_owned_leaf(node, subcompartment)) {
    if (BSP_node_type* leaf = *only) {
      leaf->owner = nullptr;
      leaf->soort = BSP_soort_node::free_leaf;
    }
    return;
  }
  release_leaves_below(node, subcompartment);
}
}  // namespace sombrelk
