#include "geom/shortest_paths.hpp"

#include <algorithm>
#include <functional>
#include <queue>
#include <span>
#include <utility>

#include "compat/errors.hpp"

namespace sombrelk {
namespace {

bool allows(const graph_edgeinfo_type& edge, edge_directions direction) {
  return edge.directions == direction || edge.directions == edge_directions::both;
}

void require_vertex(const graph_type& graph, int32_t vertex) {
  require(vertex >= 1 && vertex <= graph.vertex_count, "no such vertex in the graph");
}

int32_t saturating_sum(int32_t distance, int32_t weight) {
  return static_cast<int32_t>(std::min<int64_t>(int64_t{distance} + weight, unreachable_distance - 1));
}

}  // namespace

std::vector<int32_t> shortest_paths::path_to(int32_t target) const {
  require(target >= 1 && target < std::ssize(distance), "no such vertex in the graph");
  std::vector<int32_t> path;
  if (distance[target] == unreachable_distance) return path;
  for (int32_t vertex = target; vertex != 0; vertex = predecessor[vertex]) path.push_back(vertex);
  std::ranges::reverse(path);
  return path;
}

graph_arcs::graph_arcs(const graph_type& graph) {
  const auto size = static_cast<std::size_t>(graph.vertex_count) + 2;
  first_.assign(size, 0);
  const auto each = [&graph](const auto& take) {
    for (int32_t index = 0; index < std::ssize(graph.edges); ++index) {
      const graph_edgeinfo_type& edge = graph.edges[index];
      if (allows(edge, edge_directions::forward)) take(graph_arc{edge.from, index, edge.to});
      if (allows(edge, edge_directions::backward)) take(graph_arc{edge.to, index, edge.from});
    }
  };
  for (const graph_edgeinfo_type& edge : graph.edges) {
    require_vertex(graph, edge.from);
    require_vertex(graph, edge.to);
  }
  // A counting sort by the vertex left, stable, so that each vertex keeps its arcs in the order of the edges.
  each([this](const graph_arc& a) { ++first_[static_cast<std::size_t>(a.from) + 1]; });
  for (std::size_t v = 1; v < size; ++v) first_[v] += first_[v - 1];
  arcs_.resize(first_[size - 1]);
  std::vector<std::size_t> next(first_.begin(), first_.end() - 1);
  each([this, &next](const graph_arc& a) { arcs_[next[static_cast<std::size_t>(a.from)]++] = a; });
}

std::span<const graph_arc> graph_arcs::leaving(int32_t vertex) const {
  const auto v = static_cast<std::size_t>(vertex);
  return {arcs_.data() + first_[v], arcs_.data() + first_[v + 1]};
}

shortest_paths dijkstra_shortest_paths(const graph_type& graph, int32_t source) {
  return dijkstra_shortest_paths(graph, source, graph_arcs(graph));
}

shortest_paths dijkstra_shortest_paths(const graph_type& graph, int32_t source, const graph_arcs& arcs) {
  require_vertex(graph, source);
  for (const graph_edgeinfo_type& edge : graph.edges) require(edge.weight >= 0, "negative edge weight");
  const std::size_t size = static_cast<std::size_t>(graph.vertex_count) + 1;
  shortest_paths paths{std::vector(size, unreachable_distance), std::vector(size, 0), std::vector(size, -1)};

  using distance_and_vertex = std::pair<int32_t, int32_t>;
  std::priority_queue<distance_and_vertex, std::vector<distance_and_vertex>, std::greater<>> open;
  paths.distance[source] = 0;
  open.emplace(0, source);
  while (!open.empty()) {
    const auto [distance, vertex] = open.top();
    open.pop();
    if (distance > paths.distance[vertex]) continue;  // reached by a shorter path since it was queued
    for (const graph_arc& step : arcs.leaving(vertex)) {
      const int32_t onward = saturating_sum(distance, graph.edges[step.edge].weight);
      if (onward >= paths.distance[step.to]) continue;
      paths.distance[step.to] = onward;
      paths.predecessor[step.to] = vertex;
      paths.last_edge[step.to] = step.edge;
      open.emplace(onward, step.to);
    }
  }
  return paths;
}

}  // namespace sombrelk
