#pragma once

#include <algorithm>
#include <cstdint>
#include <ranges>

#include "base/numbers/heap_sort.hpp"
#include "geom/vector.hpp"

namespace sombrelk {

/// The squared distance from a point far outside any ship: the order that keeps neighbouring points together.
inline double vector_sort_key(const vector_type0& point) {
  return point_distance_squared(point, vector_make(-10000, -10000, -10000));
}

/// Sorts the caller's items 1..n by `vector_sort_key(key(index))`. For `move` and item 0 see `heap_sort`.
template <class Move, class Key>
void sort_by_vector_key(int32_t n, Move move, Key key) {
  heap_sort(n, move, [&](int32_t a, int32_t b) { return vector_sort_key(key(a)) < vector_sort_key(key(b)); });
}

/// The same on a range, with `key(item)`.
template <std::ranges::random_access_range Items, class Key>
void sort_by_vector_key(Items&& items, Key key) {
  heap_sort(items, [&](const auto& a, const auto& b) { return vector_sort_key(key(a)) < vector_sort_key(key(b)); });
}

/// Sorts items whose points `key(item)` lie on one straight line along that line, one way or the other.
template <std::ranges::random_access_range Items, class Key>
void sort_along_line(Items&& items, Key key) {
  if (std::ranges::size(items) <= 2) return;
  const vector_type0 origin = key(*std::ranges::begin(items));
  const auto offset = [&](const auto& item) { return vector_subtract(key(item), origin); };
  const auto farthest =
      std::ranges::max_element(items, {}, [&](auto& item) { return vector_length_squared(offset(item)); });
  const vector_type0 direction = offset(*farthest);
  heap_sort(items, [&](const auto& a, const auto& b) {
    return vector_dot_product(offset(a), direction) < vector_dot_product(offset(b), direction);
  });
}

}  // namespace sombrelk
