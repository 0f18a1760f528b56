#include "layout/subdivision/detail/cells_unpacked.hpp"

#include <algorithm>
#include <span>

#include "base/threads/parallel_for.hpp"
#include "brep/model/deferred_numbering.hpp"
#include "brep/shapes/packed_solid.hpp"

namespace sombrelk {

namespace {

/// Where the cells left unread lie in no more stretches than this between those unpacked, each stretch draws its
/// numbers at once: a removal of an early plane leaves tens of thousands unread around a few that it unpacks.
constexpr std::size_t most_stretches_drawn_at_once = 64;

/// The cells from `from` to `to` left unread, whose numbers `unpack` draws one by one.
packed_solid::numbers_drawn drawn_by_stretch(const std::vector<const BSP_node_type*>& packed, std::size_t from,
                                             std::size_t to) {
  constexpr std::size_t piece = 2048;
  std::vector<packed_solid::numbers_drawn> pieces((to - from + piece - 1) / piece);
  parallel_for(pieces.size(), [&](std::size_t k) {
    const std::size_t end = std::min(to, from + (k + 1) * piece);
    for (std::size_t i = from + k * piece; i < end; ++i) pieces[k] += packed[i]->packed_cell.numbers_unpacking_draws();
  });
  packed_solid::numbers_drawn drawn;
  for (const packed_solid::numbers_drawn& each : pieces) drawn += each;
  return drawn;
}

}  // namespace

void BSP_unpack_side_by_side(const std::vector<const BSP_node_type*>& packed, const std::vector<char>& left_unread,
                             const std::function<void(std::size_t)>& unpack) {
  // The runs of cells that are unpacked or renumbered, each after a stretch of cells left unread, which may be empty;
  // and the stretch after the last run.
  struct run {
    std::size_t from = 0;
    std::size_t to = 0;
  };
  std::vector<run> runs;
  for (std::size_t i = 0; i < packed.size(); ++i) {
    if (left_unread[i]) continue;
    if (runs.empty() || runs.back().to != i) runs.push_back({i, i});
    runs.back().to = i + 1;
  }
  const bool at_once = runs.size() + 1 <= most_stretches_drawn_at_once;
  // The cells that draw in a deferral of their own.
  std::vector<std::size_t> deferred;
  for (std::size_t i = 0; i < packed.size(); ++i) {
    if (!at_once || !left_unread[i]) deferred.push_back(i);
  }
  std::vector<deferred_numbers> numbers(deferred.size());
  const auto commit_all = [&] {
    if (!at_once) {
      deferred_numbers::commit_in_order(numbers);
      return;
    }
    std::size_t next = 0;
    std::size_t unread_from = 0;
    for (const run& r : runs) {
      packed_solid::draw_unpacked_numbers(drawn_by_stretch(packed, unread_from, r.from));
      const std::span<deferred_numbers> of_run(numbers.data() + next, r.to - r.from);
      deferred_numbers::commit_in_order(of_run);
      next += r.to - r.from;
      unread_from = r.to;
    }
    packed_solid::draw_unpacked_numbers(drawn_by_stretch(packed, unread_from, packed.size()));
  };
  try {
    parallel_for(deferred.size(), [&numbers, &deferred, &unpack](std::size_t j) {
      const numbering_deferred deferral(numbers[j]);
      unpack(deferred[j]);
    });
  } catch (...) {
    // The solids made go into their list however the unpacking ended, so that they can be released.
    commit_all();
    throw;
  }
  commit_all();
  // Each cell's deferral holds lists of its own, which tens of thousands of cells would let go of one after another on
  // this thread.
  constexpr std::size_t released_at_once = 1024;
  parallel_for((numbers.size() + released_at_once - 1) / released_at_once, [&numbers](std::size_t k) {
    const std::size_t end = std::min(numbers.size(), (k + 1) * released_at_once);
    for (std::size_t j = k * released_at_once; j < end; ++j) numbers[j] = deferred_numbers();
  });
}

}  // namespace sombrelk
