#pragma once

// Work that makes solids on several threads at once, and that must come out as if it had been done in turn on one
// thread: the numbers that the records draw, and the places of the solids in their lists, follow the order of the
// work, not of the threads.

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

#include "brep/model/records.hpp"

namespace sombrelk {

/// What one piece of work drew of the modeller's numbers, and the solids that it made. While a `numbering_deferred`
/// holds it, every number that its thread draws is noted and a stand-in given, and the solids that the thread makes
/// stay out of the lists. The work may change only the solids that it makes, and remove others.
class deferred_numbers {
 public:
  /// Draws the real numbers in the order in which the stand-ins were drawn, gives them to the solids made and to their
  /// faces, vertices, lines and chains, and puts each solid at the head of its list in the order in which they were
  /// made: what the work would have left, done here. Once, on a thread that defers nothing, in the order of the work.
  void commit();
  /// `commit` of each in their order, the records of many renumbered side by side. No other thread may draw numbers
  /// meanwhile.
  static void commit_in_order(std::span<deferred_numbers> all);
  /// For work whose solids all went before it ended: draws what `commit` would draw, and gives it to nothing, so that
  /// the numbers drawn afterwards are those that the work done without a deferral would have left. Without a number
  /// asked for, each counter moves on by what the work drew of it at once, which many threads may do side by side.
  void drop();

  /// Whether the counters are far enough below the stand-ins for a batch of work to be deferred.
  static bool possible();

  // For the modeller's records and lists, on the thread that defers.
  static deferred_numbers* of_this_thread();
  int32_t stand_in(int32_t requested, number_counter& counter);
  void made(solid_type* solid);
  /// False when the solid was not made under this deferral.
  bool forget(solid_type* solid);

 private:
  friend class numbering_deferred;
  friend class numbers_drawn_in_order;

  /// The counters that `commit_in_order` draws from for many pieces of work at once.
  static constexpr std::size_t counted_kinds = 6;
  static const std::array<number_counter*, counted_kinds>& counted();

  /// A draw that asked for a number, or drew from a counter not counted, by its place among the draws.
  struct draw_in_turn {
    int32_t index;
    int32_t requested;
    number_counter* counter;
  };
  /// Gives the records of the solids made the numbers drawn for their stand-ins, in the order of the draws.
  void renumber(const std::vector<int32_t>& real);
  /// The numbers of `commit`, without the lists.
  void number_in_turn();
  void link_and_forget();
  /// Forgets the draws and the solids made, which are in their lists.
  void forget_all();
  /// The place of each draw's counter among `counted()`, `counted_kinds` for another, in the order of the draws:
  /// thousands of cuts wait side by side to be committed, and each draws some forty numbers, which a byte apiece keeps.
  std::vector<std::uint8_t> kinds_;
  std::vector<draw_in_turn> in_turn_draws_;  ///< in the order of the draws; few ask for a number
  std::vector<solid_type*> made_;            ///< in the order of making, less those removed since
  /// The draws of each counted kind, counted as they are made, on the thread that makes them.
  std::array<int32_t, counted_kinds> drawn_{};
  /// A draw asked for a number, or of a counter not counted: the work is committed in turn.
  bool in_turn_ = false;
};

/// `deferred_numbers::commit_in_order` in steps, for a loop whose own threads give the records their numbers once the
/// work is done. The numbers of a piece are drawn once it and every piece before it have ended, in the order of the
/// pieces: each counter moves on by what the piece drew of it, and a piece that asked for a number, or drew from a
/// counter not counted, is committed in turn there. `give` gives one piece's records their numbers, on any thread;
/// `link` puts the solids in their lists. No other thread may draw numbers meanwhile.
class numbers_drawn_in_order {
 public:
  /// For pieces that have all ended: their numbers are drawn at once.
  explicit numbers_drawn_in_order(std::span<deferred_numbers> all);
  /// For pieces still to be made, each of which is to be told of by `ended`.
  struct pieces_to_end {};
  numbers_drawn_in_order(std::span<deferred_numbers> all, pieces_to_end);
  numbers_drawn_in_order(const numbers_drawn_in_order&) = delete;
  numbers_drawn_in_order& operator=(const numbers_drawn_in_order&) = delete;

  /// The pieces from `first` up to `end`, whose numbers one call of `ended` drew.
  struct pieces {
    std::size_t first = 0;
    std::size_t end = 0;
  };
  /// Piece `index` has ended, on the thread that made it and out of its deferral: the numbers of the pieces that now
  /// have every piece before them ended are drawn, here; those pieces. Each piece's numbers are drawn by one call, so
  /// a loop in which each thread gives the pieces that its call drew gives every piece that ends.
  pieces ended(std::size_t index);
  /// Whether the numbers of piece `index` are drawn, so that it can be given them.
  bool drawn(std::size_t index) const { return drawn_count_.load(std::memory_order_acquire) > index; }
  /// Gives piece `index` the numbers drawn for it, unless it has them already. Only once they are drawn.
  void give(std::size_t index);
  /// `give` of each of the pieces from `first` up to `end`, their records renumbered side by side.
  void give(std::size_t first, std::size_t end);
  /// Once no piece is being made or given its numbers: draws those of the pieces that have none yet in their order,
  /// gives them, then puts the solids of every piece in their lists in the order of the pieces.
  void link();

 private:
  /// Draws the numbers of the next piece; under `drawing_`, or on the one thread left.
  void draw_next();

  std::span<deferred_numbers> all_;
  /// The first number of each kind that each piece draws.
  std::vector<std::array<int32_t, deferred_numbers::counted_kinds>> first_;
  std::unique_ptr<std::atomic<bool>[]> ended_;
  std::unique_ptr<std::atomic<bool>[]> given_;
  std::mutex drawing_;
  std::size_t next_to_draw_ = 0;  ///< under `drawing_`
  std::atomic<std::size_t> drawn_count_ = 0;
};

/// Defers the numbers that the calling thread draws to `numbers` while it lives.
class numbering_deferred {
 public:
  explicit numbering_deferred(deferred_numbers& numbers);
  ~numbering_deferred();
  numbering_deferred(const numbering_deferred&) = delete;
  numbering_deferred& operator=(const numbering_deferred&) = delete;

 private:
  deferred_numbers* outer_;
};

}  // namespace sombrelk
