#include "layout/subdivision/detail/cells_unpacked.hpp"

#include <algorithm>

#include "base/threads/parallel_for.hpp"
#include "brep/model/deferred_numbering.hpp"
#include "brep/shapes/packed_solid.hpp"

namespace sombrelk {

namespace {

/// The cells from `from` to `to` left unread, whose numbers `unpack` draws one by one.
struct unread_stretch {
  std::size_t from = 0;
  std::size_t to = 0;
};

/// What the cells of each stretch would draw between them. The stretches are read in pieces side by side: one may
/// hold tens of thousands of cells, and each read is of a block far from the last.
std::vector<packed_solid::numbers_drawn> drawn_by_stretch(const std::vector<const BSP_node_type*>& packed,
                                                          const std::vector<unread_stretch>& stretches) {
  constexpr std::size_t piece = 2048;
  struct piece_of_stretch {
    std::size_t stretch = 0;
    unread_stretch cells;
    packed_solid::numbers_drawn drawn;
  };
  std::vector<piece_of_stretch> pieces;
  for (std::size_t s = 0; s < stretches.size(); ++s) {
    for (std::size_t from = stretches[s].from; from < stretches[s].to; from += piece) {
      pieces.push_back({.stretch = s, .cells = {from, std::min(stretches[s].to, from + piece)}});
    }
  }
  parallel_for(pieces.size(), [&](std::size_t k) {
    for (std::size_t i = pieces[k].cells.from; i < pieces[k].cells.to; ++i) {
      pieces[k].drawn += packed[i]->packed_cell.numbers_unpacking_draws();
    }
  });
  std::vector<packed_solid::numbers_drawn> drawn(stretches.size());
  for (const piece_of_stretch& each : pieces) drawn[each.stretch] += each.drawn;
  return drawn;
}

}  // namespace

void BSP_unpack_side_by_side(const std::vector<const BSP_node_type*>& packed, const std::vector<char>& left_unread,
                             const std::function<void(std::size_t)>& unpack) {
  // The cells that are unpacked or renumbered, each in a deferral of its own, and the stretches of cells left unread
  // before each of them, most of them empty, and after the last.
  std::vector<std::size_t> deferred;
  std::vector<unread_stretch> stretches;
  std::size_t unread_from = 0;
  for (std::size_t i = 0; i < packed.size(); ++i) {
    if (left_unread[i]) continue;
    stretches.push_back({unread_from, i});
    deferred.push_back(i);
    unread_from = i + 1;
  }
  stretches.push_back({unread_from, packed.size()});
  const std::vector<packed_solid::numbers_drawn> unread_draws = drawn_by_stretch(packed, stretches);
  std::vector<deferred_numbers> numbers(deferred.size());
  // Each stretch draws its numbers at once, after the cells before it have drawn theirs and before those after it: the
  // numbers come out as if every cell had drawn in its turn, however many stretches there are.
  const auto commit_all = [&] {
    numbers_drawn_in_order drawn(numbers, numbers_drawn_in_order::pieces_to_end{});
    for (std::size_t j = 0; j < numbers.size(); ++j) {
      packed_solid::draw_unpacked_numbers(unread_draws[j]);
      drawn.ended(j);
    }
    packed_solid::draw_unpacked_numbers(unread_draws.back());
    parallel_for(numbers.size(), [&drawn](std::size_t j) { drawn.give(j); });
    drawn.link();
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
