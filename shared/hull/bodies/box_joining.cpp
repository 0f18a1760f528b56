#include "hull/bodies/detail/box_joining.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numeric>
#include <optional>
#include <tuple>
#include <utility>

namespace sombrelk {
namespace {

bool is_finite(const box_bounds& box) {
  return std::isfinite((box.x_to - box.x_from) + (box.y_to - box.y_from) + (box.z_to - box.z_from));
}

/// Makes one of every row of sorted boxes along `Along` that have the same section and touch.
template <auto Along, auto Across, auto Up>
void join_sorted_rows(std::vector<extent>& boxes) {
  const auto section = [](const extent& box) {
    return std::tie(box.low.*Across, box.low.*Up, box.high.*Across, box.high.*Up);
  };
  auto row = boxes.begin();
  for (auto next = row + 1; next != boxes.end(); ++next) {
    if (next->low.*Along == row->high.*Along && section(*next) == section(*row)) {
      row->high.*Along = next->high.*Along;
    } else {
      *++row = *next;
    }
  }
  boxes.erase(row + 1, boxes.end());
}

/// Sorts `boxes` by their low corners across, up and along, and makes one of every row along `Along`.
template <auto Along, auto Across, auto Up>
void join_rows(std::vector<extent>& boxes) {
  std::ranges::sort(boxes, [](const extent& a, const extent& b) {
    if (a.low.*Across != b.low.*Across) return a.low.*Across < b.low.*Across;
    if (a.low.*Up != b.low.*Up) return a.low.*Up < b.low.*Up;
    return a.low.*Along < b.low.*Along;
  });
  join_sorted_rows<Along, Across, Up>(boxes);
}

/// The distinct values of one coordinate of the boxes' low corners, and which of them each box has. -0 and 0 are one.
/// The coordinates are finite.
class corner_values {
 public:
  template <auto Along>
  static corner_values along(const std::vector<extent>& boxes) {
    corner_values found(boxes.size());
    // Neighbours often begin alike.
    double last = std::numeric_limits<double>::quiet_NaN();
    std::uint32_t last_place = 0;
    for (std::size_t i = 0; i < boxes.size(); ++i) {
      const double plain = boxes[i].low.*Along + 0.0;
      if (plain != last) last_place = found.add(last = plain);
      found.of_box_[i] = last_place;
    }
    return found;
  }

  /// Whether `coordinate` is one of them.
  bool contains(double coordinate) const { return slots_[slot_of(coordinate + 0.0)] != free; }

  std::uint32_t count() const { return static_cast<std::uint32_t>(values_.size()); }

  /// Where the value of each box stands among the values from the smallest.
  std::vector<std::uint32_t> ranks_of_boxes() const {
    std::vector<std::uint32_t> order(values_.size());
    std::iota(order.begin(), order.end(), 0);
    std::ranges::sort(order, {}, [&](std::uint32_t value) { return values_[value]; });
    std::vector<std::uint32_t> rank(values_.size());
    for (std::size_t k = 0; k < order.size(); ++k) rank[order[k]] = static_cast<std::uint32_t>(k);
    std::vector<std::uint32_t> ranks(of_box_.size());
    for (std::size_t i = 0; i < ranks.size(); ++i) ranks[i] = rank[of_box_[i]];
    return ranks;
  }

 private:
  static constexpr std::uint32_t free = std::numeric_limits<std::uint32_t>::max();

  explicit corner_values(std::size_t boxes) : of_box_(boxes) {
    while ((std::size_t{1} << slot_bits_) < 2 * boxes) ++slot_bits_;
    slots_.assign(std::size_t{1} << slot_bits_, free);
    values_.reserve(boxes);
  }

  /// The slot of `plain` in an open-addressing table, at most half full, of the places of the values.
  [[gnu::always_inline]] std::size_t slot_of(double plain) const {
    // The highest bits of the product hang on all those of the number: round numbers differ in their highest bits
    // alone.
    const std::size_t mask = slots_.size() - 1;
    std::size_t slot =
        static_cast<std::size_t>((std::bit_cast<std::uint64_t>(plain) * 0x9E3779B97F4A7C15) >> (63 - slot_bits_) >> 1);
    while (slots_[slot] != free && values_[slots_[slot]] != plain) slot = (slot + 1) & mask;
    return slot;
  }

  [[gnu::always_inline]] std::uint32_t add(double plain) {
    std::uint32_t& place = slots_[slot_of(plain)];
    if (place == free) {
      place = count();
      values_.push_back(plain);
    }
    return place;
  }

  int slot_bits_ = 0;
  std::vector<std::uint32_t> slots_;
  std::vector<double> values_;  // in the order in which the boxes first have them
  std::vector<std::uint32_t> of_box_;
};

/// Whether a box of `boxes` begins along `Along` where another ends, which a join along it needs, with `beginnings`
/// the low coordinates along it.
template <auto Along>
bool may_join_along(const std::vector<extent>& boxes, const corner_values& beginnings) {
  return std::ranges::any_of(boxes, [&](const extent& box) { return beginnings.contains(box.high.*Along); });
}

/// The values of the low corners across and up.
struct corners_across_and_up {
  corner_values across;
  corner_values up;
};

/// The same, where no box begins up or across where another ends; nothing where one does.
std::optional<corners_across_and_up> corners_apart_up_and_across(const std::vector<extent>& boxes) {
  constexpr auto y = &vector_type0::y, z = &vector_type0::z;
  corner_values up = corner_values::along<z>(boxes);
  if (may_join_along<z>(boxes, up)) return std::nullopt;
  corner_values across = corner_values::along<y>(boxes);
  if (may_join_along<y>(boxes, across)) return std::nullopt;
  return corners_across_and_up{std::move(across), std::move(up)};
}

/// Sorts `order` by `key`, which is below `keys`, and keeps the order of equals.
void sort_by_rank(std::vector<std::uint32_t>& order, std::size_t keys, const std::vector<std::uint32_t>& key) {
  std::vector<std::uint32_t> first(keys + 1);
  for (const std::uint32_t box : order) ++first[key[box] + 1];
  std::partial_sum(first.begin(), first.end(), first.begin());
  std::vector<std::uint32_t> sorted(order.size());
  for (const std::uint32_t box : order) sorted[first[key[box]]++] = box;
  order.swap(sorted);
}

/// Where there are no more corners that boxes could have than this many times the boxes, each is given a place of its
/// own among them.
constexpr std::uint64_t corners_per_box_in_one_pass = 4;

/// Sorts `boxes` as `join_rows<Along, Across, Up>` does, where no two begin at the same corner; false, and nothing
/// moved, where some do. `across` and `up` are the values of their low corners. Without equals the sorted order is the
/// only one, however it is found: here by the ranks of the coordinates, of which bodies built of like bricks have few.
template <auto Along, auto Across, auto Up>
bool sort_by_distinct_corners(std::vector<extent>& boxes, const corner_values& across, const corner_values& up) {
  const corner_values along = corner_values::along<Along>(boxes);
  const std::vector<std::uint32_t> rank_across = across.ranks_of_boxes(), rank_up = up.ranks_of_boxes(),
                                   rank_along = along.ranks_of_boxes();
  std::vector<std::uint32_t> order;
  // Each count is at least one and at most the boxes, so neither product can wrap.
  const std::uint64_t most_corners = corners_per_box_in_one_pass * boxes.size();
  const std::uint64_t across_and_up = std::uint64_t{across.count()} * up.count();
  if (across_and_up <= most_corners && along.count() <= most_corners / across_and_up) {
    const std::uint64_t corners = across_and_up * along.count();
    constexpr std::uint32_t none = std::numeric_limits<std::uint32_t>::max();
    std::vector<std::uint32_t> at_corner(corners, none);
    for (std::uint32_t box = 0; box < boxes.size(); ++box) {
      std::uint32_t& place =
          at_corner[(std::size_t{rank_across[box]} * up.count() + rank_up[box]) * along.count() + rank_along[box]];
      if (place != none) return false;
      place = box;
    }
    order.reserve(boxes.size());
    for (const std::uint32_t box : at_corner)
      if (box != none) order.push_back(box);
  } else {
    order.resize(boxes.size());
    std::iota(order.begin(), order.end(), 0);
    sort_by_rank(order, along.count(), rank_along);
    sort_by_rank(order, up.count(), rank_up);
    sort_by_rank(order, across.count(), rank_across);
    const auto same = [&](std::uint32_t a, std::uint32_t b) {
      return rank_across[a] == rank_across[b] && rank_up[a] == rank_up[b] && rank_along[a] == rank_along[b];
    };
    if (std::ranges::adjacent_find(order, same) != order.end()) return false;
  }
  std::vector<extent> sorted(boxes.size());
  for (std::size_t i = 0; i < order.size(); ++i) sorted[i] = boxes[order[i]];
  boxes.swap(sorted);
  return true;
}

/// Whether two of the sorted `boxes` begin at the same corner.
bool share_a_corner(const std::vector<extent>& boxes) {
  return std::ranges::adjacent_find(boxes, [](const extent& a, const extent& b) {
           return a.low.x == b.low.x && a.low.y == b.low.y && a.low.z == b.low.z;
         }) != boxes.end();
}

std::vector<extent> extents_of(std::span<const box_bounds> bounds) {
  std::vector<extent> boxes(bounds.size());
  std::size_t count = 0;
  for (const auto& [x_from, x_to, y_from, y_to, z_from, z_to] : bounds) {
    if (x_from == x_to || y_from == y_to || z_from == z_to) continue;
    // What `extent::include` makes of the two corners.
    extent& box = boxes[count++];
    box.low.x = std::min(x_from, x_to);
    box.low.y = std::min(y_from, y_to);
    box.low.z = std::min(z_from, z_to);
    box.high.x = std::max(x_from, x_to);
    box.high.y = std::max(y_from, y_to);
    box.high.z = std::max(z_from, z_to);
  }
  boxes.resize(count);
  return boxes;
}

}  // namespace

std::vector<extent> joined_boxes(std::span<const box_bounds> bounds) {
  if (!std::ranges::all_of(bounds, is_finite)) return {{vector_undefined(), vector_undefined()}};

  std::vector<extent> boxes = extents_of(bounds);
  if (boxes.size() <= 1) return boxes;
  constexpr auto x = &vector_type0::x, y = &vector_type0::y, z = &vector_type0::z;
  // Where nothing joins up or across, only the last sort and its joins along the ship change the boxes. Whatever order
  // the others leave, it gives the only one there is when no two boxes begin at the same corner.
  if (const auto corners = corners_apart_up_and_across(boxes)) {
    if (sort_by_distinct_corners<x, y, z>(boxes, corners->across, corners->up)) {
      join_sorted_rows<x, y, z>(boxes);
      return boxes;
    }
    join_rows<x, y, z>(boxes);
    if (!share_a_corner(boxes)) return boxes;
    boxes = extents_of(bounds);
  }
  join_rows<z, x, y>(boxes);
  join_rows<y, x, z>(boxes);
  join_rows<x, y, z>(boxes);
  return boxes;
}

}  // namespace sombrelk
