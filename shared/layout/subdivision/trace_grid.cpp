/*
 * Answers whether a point lies within a given distance of one of a plane's traces, without
 * measuring against each trace. The constructor puts a widened box round each trace and sorts the
 * boxes into a grid over the two axes along which they spread most. A query finds the one cell of
 * its point and measures only the traces listed there, box first and exact distance after. When a
 * box is not finite no grid is built, and queries go through the traces one by one.
 */
#include "layout/subdivision/detail/trace_grid.hpp"

#include <algorithm>
#include <cmath>
#include <functional>

#include "geom/line.hpp"

namespace sombrelk {

trace_grid::trace_grid(const FV_physical_plane_class& plane, double within) : within_(within) {
  // A trace lies farther than the distance from a point that lies twice as far outside the box round its ends.
  const double beyond = 2 * within;
  const std::vector<intersection_connection_type>& segments = plane.trace_segments;
  // Vertex numbers count from 1, so a segment's ends must not be 0.
  const auto point = [&plane](std::int32_t vertex) -> const vector_type0& {
    return plane.ve_vertices[static_cast<std::size_t>(vertex - 1)]->point;
  };
  traces_.reserve(segments.size());
  // The ends' records lie all over the heap: those of the traces a little ahead are fetched while these are read.
  constexpr std::size_t ahead = 8;
  for (std::size_t k = 0; k < segments.size(); ++k) {
    if (k + ahead < segments.size()) {
      __builtin_prefetch(&point(segments[k + ahead].vertex_1));
      __builtin_prefetch(&point(segments[k + ahead].vertex_2));
    }
    const vector_type0& a = point(segments[k].vertex_1);
    const vector_type0& b = point(segments[k].vertex_2);
    traces_.push_back({.box = {std::min(a.x, b.x) - beyond, std::max(a.x, b.x) + beyond, std::min(a.y, b.y) - beyond,
                               std::max(a.y, b.y) + beyond, std::min(a.z, b.z) - beyond, std::max(a.z, b.z) + beyond},
                       .a = a,
                       .b = b});
  }
  const auto finite = [](const trace& t) {
    return std::ranges::all_of(t.box, [](double x) { return std::isfinite(x); });
  };
  // Infinite or NaN bounds would spoil the sorting and the extents below; `by_cells_` then stays
  // false.
  if (traces_.empty() || !std::ranges::all_of(traces_, finite)) return;
  by_cells_ = true;
  all_ = traces_[0].box;
  for (const auto& [box, a, b] : traces_) {
    for (std::size_t i = 0; i < 6; i += 2) {
      all_[i] = std::min(all_[i], box[i]);
      all_[i + 1] = std::max(all_[i + 1], box[i + 1]);
    }
  }
  std::array<std::size_t, 3> order{0, 1, 2};
  std::ranges::stable_sort(order, std::greater<>{},
                           [&](std::size_t axis) { return all_[2 * axis + 1] - all_[2 * axis]; });
  axes_ = {order[0], order[1]};
  // About one box to a cell.
  const auto per_axis = static_cast<std::size_t>(std::sqrt(static_cast<double>(traces_.size())));
  for (std::size_t i = 0; i < 2; ++i) {
    std::vector<double> middles;
    middles.reserve(traces_.size());
    for (const auto& [box, a, b] : traces_) middles.push_back(0.5 * (box[2 * axes_[i]] + box[2 * axes_[i] + 1]));
    std::ranges::sort(middles);
    // The lines lie at quantiles of the box middles, so crowded regions get narrower cells. With
    // 100 traces there are 10 strips and 9 lines, at sorted middles 10, 20 up to 90; below 4
    // traces there is no line and a single cell.
    for (std::size_t n = 1; n < per_axis; ++n) lines_[i].push_back(middles[n * middles.size() / per_axis]);
    // Traces with equal middles give equal lines, between which no point could fall.
    lines_[i].erase(std::unique(lines_[i].begin(), lines_[i].end()), lines_[i].end());
  }
  const std::size_t across = lines_[1].size() + 1;
  first_.assign((lines_[0].size() + 1) * across + 2, 0);
  // The cells of each box, found once for the counting and the placing.
  std::vector<std::array<std::size_t, 4>> reach(traces_.size());
  for (std::size_t k = 0; k < traces_.size(); ++k) {
    const auto& box = traces_[k].box;
    reach[k] = {cell(0, box[2 * axes_[0]]), cell(0, box[2 * axes_[0] + 1]), cell(1, box[2 * axes_[1]]),
                cell(1, box[2 * axes_[1] + 1])};
  }
  const auto each = [&](const auto& take) {
    for (std::size_t k = 0; k < traces_.size(); ++k) {
      const auto [u0, u1, v0, v1] = reach[k];
      for (std::size_t u = u0; u <= u1; ++u) {
        for (std::size_t v = v0; v <= v1; ++v) take(u * across + v, k);
      }
    }
  };
  // Counting one place further on makes the sums below the starts of the cells. With trace 0 in
  // cells 0 and 1 and trace 1 in cell 1, the counts 0, 1, 2, 0 become 0, 1, 3, 3, and `in_cell_`
  // becomes 0, 0, 1.
  each([&](std::size_t c, std::size_t) { ++first_[c + 1]; });
  for (std::size_t c = 1; c < first_.size(); ++c) first_[c] += first_[c - 1];
  in_cell_.resize(first_.back());
  // A copy moves on as cells fill, since queries still need the starts in `first_`.
  std::vector<std::size_t> next(first_.begin(), first_.end() - 1);
  each([&](std::size_t c, std::size_t k) { in_cell_[next[c]++] = k; });
}

bool trace_grid::near_a_trace(const vector_type0& point, std::initializer_list<std::size_t> likely) const {
  // These indices follow the order of `trace_segments`. They only shorten the search: a wrong or
  // too large one does not change the answer.
  for (const std::size_t k : likely) {
    if (k < traces_.size() && near(k, point)) return true;
  }
  if (!by_cells_) {
    for (std::size_t k = 0; k < traces_.size(); ++k) {
      if (near(k, point)) return true;
    }
    return false;
  }
  const vector_type0& p = point;
  if (p.x < all_[0] || p.x > all_[1] || p.y < all_[2] || p.y > all_[3] || p.z < all_[4] || p.z > all_[5]) return false;
  const std::size_t c =
      cell(0, p[static_cast<int>(axes_[0])]) * (lines_[1].size() + 1) + cell(1, p[static_cast<int>(axes_[1])]);
  // One cell is enough, because a box is listed in every cell it reaches.
  for (std::size_t n = first_[c]; n < first_[c + 1]; ++n) {
    if (near(in_cell_[n], p)) return true;
  }
  return false;
}

bool trace_grid::far(std::size_t k, const vector_type0& p) const {
  const auto& box = traces_[k].box;
  return p.x < box[0] || p.x > box[1] || p.y < box[2] || p.y > box[3] || p.z < box[4] || p.z > box[5];
}

bool trace_grid::near(std::size_t k, const vector_type0& p) const {
  if (far(k, p)) return false;
  return point_segment_distance(p, traces_[k].a, traces_[k].b).distance < within_;
}

std::size_t trace_grid::cell(std::size_t i, double x) const {
  return static_cast<std::size_t>(std::ranges::upper_bound(lines_[i], x) - lines_[i].begin());
}

}  // namespace sombrelk
