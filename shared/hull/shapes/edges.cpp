/*
 * Cancels, chains and divides edges by point number alone: cancelling and dividing go by the
 * direction-free key, so both directions of an edge meet in one entry, while chaining follows
 * directions and needs closed input.
 */
#include "hull/shapes/detail/edges.hpp"

#include <algorithm>
#include <utility>

namespace sombrelk {

edge_list reversed(edge_list edges) {
  for (directed_edge& edge : edges) edge = edge.reversed();
  return edges;
}

edge_list without_opposites(edge_list edges) {
  std::ranges::sort(edges, {}, &directed_edge::key);
  std::size_t kept = 0;
  for (const directed_edge edge : edges) {
    // Sorting has put equal keys together, so the kept front works as a stack: 3→5, 5→3, 3→5 is
    // pushed, popped and pushed, leaving one 3→5.
    if (kept > 0 && edges[kept - 1] == edge.reversed()) {
      --kept;
    } else if (edge.from != edge.to) {
      edges[kept++] = edge;
    }
  }
  edges.resize(kept);
  return edges;
}

std::vector<point_cycle> cycles_of(const edge_list& edges) {
  std::unordered_map<std::uint32_t, std::vector<std::uint32_t>> exits;
  for (const auto& [from, to] : edges) exits[from].push_back(to);

  // A walk that comes back to a point of its own path leaves a loop behind there, and goes on.
  std::vector<point_cycle> cycles;
  for (const directed_edge& start : edges) {
    point_cycle path{start.from};
    std::unordered_map<std::uint32_t, std::size_t> places{{start.from, 0}};
    for (auto* onward = &exits[start.from]; !onward->empty(); onward = &exits[path.back()]) {
      const std::uint32_t point = onward->back();
      onward->pop_back();
      const auto [place, is_new] = places.emplace(point, path.size());
      if (is_new) {
        path.push_back(point);
        continue;
      }
      // With path 1, 2, 3, 4 and an edge back to 2, the loop 2, 3, 4 is stored and the walk
      // resumes from 1, 2.
      cycles.emplace_back(path.begin() + static_cast<std::ptrdiff_t>(place->second), path.end());
      for (; path.back() != point; path.pop_back()) places.erase(path.back());
    }
  }
  return cycles;
}

void edge_divisions::apply(edge_list& edges) const {
  for (std::size_t i = 0; i < edges.size();) {
    const auto division = points_.find(edges[i].key());
    if (division == points_.end()) {
      ++i;
    } else {
      const std::uint32_t end = std::exchange(edges[i].to, division->second);
      // The index stays, so the shortened piece is looked up again, and the appended one gets its
      // turn later.
      edges.push_back({division->second, end});
    }
  }
}

}  // namespace sombrelk
