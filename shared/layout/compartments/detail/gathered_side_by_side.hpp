#pragma once

// What many compartments hold, gathered on the workers in the order of the list.

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "base/threads/parallel_for.hpp"
#include "layout/compartments/compartment.hpp"

namespace sombrelk {

/// What `take(compartment, gathered)` appends for each compartment of the list, 1..n, one after another in that
/// order. The compartments are read side by side, in runs: `take` only reads what the others may read too, and nothing
/// changes the list meanwhile.
template <class T, class Take>
std::vector<T> CP_gathered_side_by_side(const Take& take) {
  const std::int32_t n = CP_number_of_compartments();
  constexpr std::int32_t run = 64;
  std::vector<std::vector<T>> runs(static_cast<std::size_t>((n + run - 1) / run));
  parallel_for(runs.size(), [&runs, &take, n](std::size_t r) {
    const auto first = static_cast<std::int32_t>(r) * run + 1;
    for (std::int32_t c = first; c < std::min(n + 1, first + run); ++c) {
      if (CP_compartment_class* compartment = CP_compartment(c)) take(*compartment, runs[r]);
    }
  });
  return joined_in_order(std::move(runs));
}

}  // namespace sombrelk
