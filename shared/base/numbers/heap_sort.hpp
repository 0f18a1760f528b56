#pragma once

#include <cstdint>
#include <ranges>
#include <utility>

namespace sombrelk {

/// Sorts the caller's items 1..n into ascending order. `assign(to, from)` copies one item over another and
/// `less(i, j)` compares two; item 0 is a scratch item that the caller provides.
///
/// The sort is not stable, and results depend on the order in which it leaves ties: its steps must stay as they are.
template <class Assign, class Less>
void heap_sort(int32_t n, Assign assign, Less less) {
  // Lets the scratch item sink from `place` into the heap that ends at `last`.
  const auto sift = [&](int32_t place, int32_t last) {
    while (place <= last / 2) {
      int32_t child = 2 * place;
      if (child < last && less(child, child + 1)) ++child;
      if (!less(0, child)) break;
      assign(place, child);
      place = child;
    }
    assign(place, 0);
  };
  for (int32_t top = n / 2; top >= 1; --top) {
    assign(0, top);
    sift(top, n);
  }
  for (int32_t last = n; last > 1; --last) {
    assign(0, last);
    assign(last, 1);
    sift(1, last - 1);
  }
}

/// The same steps, and so the same order of ties, on a range. `less(a, b)` compares two elements.
template <std::ranges::random_access_range Items, class Less>
void heap_sort(Items&& items, Less less) {
  const auto count = static_cast<int32_t>(std::ranges::ssize(items));
  const auto first = std::ranges::begin(items);
  std::ranges::range_value_t<Items> scratch{};
  const auto item = [&](int32_t index) -> auto& { return index == 0 ? scratch : first[index - 1]; };
  heap_sort(
      count, [&](int32_t to, int32_t from) { item(to) = std::move(item(from)); },
      [&](int32_t i, int32_t j) { return less(std::as_const(item(i)), std::as_const(item(j))); });
}

}  // namespace sombrelk
