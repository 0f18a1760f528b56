#include "brep/model/deferred_numbering.hpp"

#include <algorithm>
#include <array>
#include <new>
#include <ranges>
#include <span>

#include "base/threads/parallel_for.hpp"
#include "brep/model/solid_lists.hpp"
#include "brep/model/walks.hpp"

namespace sombrelk {
namespace {

/// The first stand-in: far above any number that a counter gives out before it has counted a billion records.
constexpr int32_t first_stand_in = 0x60000000;
/// A batch of deferred work may begin while every counter stays below this, so that neither its stand-ins nor the
/// real numbers drawn for them reach the stand-ins of the next batch.
constexpr int32_t deferrable_below = 0x40000000;
/// The solids whose lists of faces and of vertices are walked side by side when their records are renumbered.
constexpr std::size_t solids_side_by_side = 8;

/// The record after `record` in the list that begins at `first`; null at its end.
template <class Record>
Record* next_in_list(const Record* record, const Record* first) {
  return record->next == first ? nullptr : record->next;
}

/// A solid made under a deferral, and the real numbers drawn for the stand-ins of its work.
struct solid_to_renumber {
  solid_type* solid;
  const std::vector<int32_t>* real;
};

/// Gives the solids, their faces, vertices, lines and chains the real numbers of their stand-ins. The records of solids
/// made a while ago, or on another thread, lie far from the cache, and a walk along one list waits for each record in
/// turn: the lists of faces and of vertices of several solids are walked side by side, a step along each in turn, so
/// that the waits overlap. A record's number follows from its stand-in alone.
void renumber_side_by_side(std::span<const solid_to_renumber> all) {
  const auto renumber = [](int32_t& number, const std::vector<int32_t>& real) {
    const int64_t index = int64_t{number} - first_stand_in;
    if (index >= 0 && index < std::ssize(real)) number = real[static_cast<std::size_t>(index)];
  };
  for (std::size_t group = 0; group < all.size(); group += solids_side_by_side) {
    const std::span<const solid_to_renumber> solids =
        all.subspan(group, std::min(solids_side_by_side, all.size() - group));
    std::array<face_type*, solids_side_by_side> faces{};
    std::array<vertex_type*, solids_side_by_side> vertices{};
    for (std::size_t k = 0; k < solids.size(); ++k) {
      solid_type* solid = solids[k].solid;
      renumber(solid->number, *solids[k].real);
      renumber(solid->serial, *solids[k].real);
      faces[k] = solid->faces;
      vertices[k] = solid->vertices;
    }
    for (bool walking = true; walking;) {
      walking = false;
      for (std::size_t k = 0; k < solids.size(); ++k) {
        const std::vector<int32_t>& real = *solids[k].real;
        if (face_type* face = faces[k]) {
          renumber(face->number, real);
          renumber(face->solid_serial, real);
          faces[k] = next_in_list(face, solids[k].solid->faces);
          walking = true;
        }
        if (vertex_type* vertex = vertices[k]) {
          renumber(vertex->number, real);
          vertices[k] = next_in_list(vertex, solids[k].solid->vertices);
          walking = true;
        }
      }
    }
    for (const solid_to_renumber& solid : solids) {
      for (line_type* line : lines_of(solid.solid)) {
        renumber(line->number, *solid.real);
        for (line_keten_type* chain : chains_of(line)) renumber(chain->number, *solid.real);
      }
    }
  }
}

constinit thread_local deferred_numbers* deferring = nullptr;

}  // namespace

deferred_numbers* deferred_numbers::of_this_thread() { return deferring; }

const std::array<number_counter*, deferred_numbers::counted_kinds>& deferred_numbers::counted() {
  static const std::array<number_counter*, counted_kinds> counters{&numbering.solids,   &numbering.faces,
                                                                   &numbering.vertices, &numbering.lines,
                                                                   &numbering.chains,   &solid_serial_counter()};
  return counters;
}

int32_t deferred_numbers::stand_in(int32_t requested, number_counter& counter) {
  // A cut of a convex cell draws some forty numbers.
  if (kinds_.empty()) kinds_.reserve(64);
  const auto index = static_cast<int32_t>(kinds_.size());
  const std::array<number_counter*, counted_kinds>& counters = counted();
  const auto kind = static_cast<std::size_t>(std::find(counters.begin(), counters.end(), &counter) - counters.begin());
  kinds_.push_back(static_cast<std::uint8_t>(kind));
  if (requested >= 0 || kind == counted_kinds) {
    in_turn_ = true;
    in_turn_draws_.push_back({index, requested, &counter});
  } else {
    ++drawn_[kind];
  }
  return requested >= 0 ? requested : first_stand_in + index;
}

void deferred_numbers::made(solid_type* solid) { made_.push_back(solid); }

bool deferred_numbers::forget(solid_type* solid) {
  const auto at = std::find(made_.begin(), made_.end(), solid);
  if (at == made_.end()) return false;
  made_.erase(at);
  return true;
}

bool deferred_numbers::possible() {
  for (const number_counter* counter : {&numbering.solids, &numbering.faces, &numbering.vertices, &numbering.lines,
                                        &numbering.chains, &solid_serial_counter()}) {
    const int32_t next = *counter;
    if (next < 0 || next >= deferrable_below) return false;
  }
  return true;
}

void deferred_numbers::number_in_turn() {
  const std::array<number_counter*, counted_kinds>& counters = counted();
  std::vector<int32_t> real;
  real.reserve(kinds_.size());
  auto in_turn = in_turn_draws_.begin();
  for (std::size_t i = 0; i < kinds_.size(); ++i) {
    if (in_turn != in_turn_draws_.end() && in_turn->index == static_cast<int32_t>(i)) {
      real.push_back(next_number(in_turn->requested, *in_turn->counter));
      ++in_turn;
    } else {
      real.push_back(next_number(no_number, *counters[kinds_[i]]));
    }
  }
  renumber(real);
}

void deferred_numbers::commit() {
  number_in_turn();
  link_and_forget();
}

void deferred_numbers::commit_in_order(std::span<deferred_numbers> all) {
  numbers_drawn_in_order drawn(all);
  parallel_for(all.size(), [&drawn](std::size_t j) { drawn.give(j); });
  drawn.link();
}

numbers_drawn_in_order::numbers_drawn_in_order(std::span<deferred_numbers> all)
    : numbers_drawn_in_order(all, pieces_to_end{}) {
  while (next_to_draw_ < all_.size()) draw_next();
  drawn_count_.store(next_to_draw_, std::memory_order_release);
}

numbers_drawn_in_order::numbers_drawn_in_order(std::span<deferred_numbers> all, pieces_to_end)
    : all_(all),
      first_(all.size()),
      ended_(std::make_unique<std::atomic<bool>[]>(all.size())),
      given_(std::make_unique<std::atomic<bool>[]>(all.size())) {}

void numbers_drawn_in_order::draw_next() {
  // Without a number asked for, each counter gives one number after another: the first that a piece draws of a
  // counter is where the counter stood after the pieces before it, which moves on by what the piece counted as it
  // drew. With one, the piece draws in turn, and so gets what it would have got made alone after those before it.
  const std::size_t j = next_to_draw_;
  deferred_numbers& piece = all_[j];
  if (piece.in_turn_) {
    piece.number_in_turn();
    given_[j].store(true, std::memory_order_relaxed);
  } else {
    const std::array<number_counter*, deferred_numbers::counted_kinds>& counters = deferred_numbers::counted();
    for (std::size_t k = 0; k < deferred_numbers::counted_kinds; ++k) {
      first_[j][k] = counters[k]->fetch_add(piece.drawn_[k], std::memory_order_relaxed);
    }
  }
  ++next_to_draw_;
}

numbers_drawn_in_order::pieces numbers_drawn_in_order::ended(std::size_t index) {
  ended_[index].store(true, std::memory_order_release);
  // Whoever holds the lock sees this piece as ended, or will leave it to this thread, which takes the lock next.
  const std::scoped_lock lock(drawing_);
  const std::size_t was = next_to_draw_;
  while (next_to_draw_ < all_.size() && ended_[next_to_draw_].load(std::memory_order_acquire)) draw_next();
  if (next_to_draw_ != was) drawn_count_.store(next_to_draw_, std::memory_order_release);
  return {.first = was, .end = next_to_draw_};
}

void numbers_drawn_in_order::give(std::size_t index) { give(index, index + 1); }

void numbers_drawn_in_order::give(std::size_t first, std::size_t end) {
  // The pieces' solids are renumbered together, so that the walks of those of several pieces overlap too. Each piece
  // keeps its numbers where the list of them holds room for all: none moves.
  const auto waiting = std::ranges::count_if(std::views::iota(first, end), [this](std::size_t index) {
    return !given_[index].load(std::memory_order_relaxed);
  });
  // Another thread may give some of them meanwhile, but none that was given comes back.
  std::vector<std::vector<int32_t>> real;
  real.reserve(static_cast<std::size_t>(waiting));
  std::vector<solid_to_renumber> solids;
  for (std::size_t index = first; index < end; ++index) {
    if (given_[index].exchange(true, std::memory_order_acq_rel)) continue;
    const deferred_numbers& piece = all_[index];
    std::array<int32_t, deferred_numbers::counted_kinds> next = first_[index];
    std::vector<int32_t>& numbers = real.emplace_back();
    numbers.reserve(piece.kinds_.size());
    for (const std::uint8_t kind : piece.kinds_) numbers.push_back(next[kind]++);
    for (solid_type* solid : piece.made_) solids.push_back({solid, &numbers});
  }
  renumber_side_by_side(solids);
}

void numbers_drawn_in_order::link() {
  // Pieces that a failure kept from ending, and those after them, draw now, as they would have after the failure.
  while (next_to_draw_ < all_.size()) draw_next();
  drawn_count_.store(next_to_draw_, std::memory_order_release);
  give(0, all_.size());
  // The solids of all the pieces go into their lists at once, in the order of the pieces and of their making. A piece's
  // list of them lies apart from it: those of the pieces a few places ahead are fetched while one is read.
  constexpr std::size_t ahead = 8;
  std::size_t count = 0;
  for (const deferred_numbers& piece : all_) count += piece.made_.size();
  std::vector<solid_type*> made;
  try {
    made.reserve(count);
  } catch (const std::bad_alloc&) {
    // The solids must be in their lists before they can be released: one by one, then, which takes no room.
    for (deferred_numbers& piece : all_) piece.link_and_forget();
    return;
  }
  for (std::size_t j = 0; j < all_.size(); ++j) {
    if (j + ahead < all_.size()) __builtin_prefetch(all_[j + ahead].made_.data());
    deferred_numbers& piece = all_[j];
    made.insert(made.end(), piece.made_.begin(), piece.made_.end());
    piece.forget_all();
  }
  link_made_solids(made);
}

void deferred_numbers::drop() {
  if (in_turn_ || !made_.empty()) {
    commit();
    return;
  }
  const std::array<number_counter*, counted_kinds>& counters = counted();
  for (std::size_t k = 0; k < counted_kinds; ++k) {
    if (drawn_[k] != 0) counters[k]->fetch_add(drawn_[k], std::memory_order_relaxed);
  }
  link_and_forget();
}

void deferred_numbers::renumber(const std::vector<int32_t>& real) {
  std::vector<solid_to_renumber> solids;
  solids.reserve(made_.size());
  for (solid_type* solid : made_) solids.push_back({solid, &real});
  renumber_side_by_side(solids);
}

void deferred_numbers::link_and_forget() {
  for (solid_type* solid : made_) link_made_solid(solid);
  forget_all();
}

void deferred_numbers::forget_all() {
  kinds_.clear();
  in_turn_draws_.clear();
  made_.clear();
  drawn_ = {};
  in_turn_ = false;
}

numbering_deferred::numbering_deferred(deferred_numbers& numbers) : outer_(deferring) { deferring = &numbers; }

numbering_deferred::~numbering_deferred() { deferring = outer_; }

}  // namespace sombrelk
