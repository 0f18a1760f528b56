#include "geom/shortest_paths.hpp"

#include <algorithm>
#include <functional>
#include <limits>
#include <optional>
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

/// A distance and a vertex, neither negative, as one key that orders as the pair does: the distance first.
uint64_t queued(int32_t distance, int32_t vertex) {
  return (uint64_t{static_cast<uint32_t>(distance)} << 32) | static_cast<uint32_t>(vertex);
}
int32_t queued_distance(uint64_t key) { return static_cast<int32_t>(key >> 32); }
int32_t queued_vertex(uint64_t key) { return static_cast<int32_t>(key & 0xffffffffU); }

}  // namespace

std::vector<int32_t> shortest_paths::path_to(int32_t target) const {
  std::vector<int32_t> path;
  path_to(target, path);
  return path;
}

void shortest_paths::path_to(int32_t target, std::vector<int32_t>& path) const {
  require(target >= 1 && target < std::ssize(distance), "no such vertex in the graph");
  path.clear();
  if (distance[target] == unreachable_distance) return;
  for (int32_t vertex = target; vertex != 0; vertex = predecessor[vertex]) path.push_back(vertex);
  std::ranges::reverse(path);
}

graph_arcs::graph_arcs(const graph_type& graph) : edge_count_(graph.edges.size()) {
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
  first_arriving_.assign(size, 0);
  each([this](const graph_arc& a) { ++first_arriving_[static_cast<std::size_t>(a.to) + 1]; });
  for (std::size_t v = 1; v < size; ++v) first_arriving_[v] += first_arriving_[v - 1];
  arriving_.resize(first_arriving_[size - 1]);
  next.assign(first_arriving_.begin(), first_arriving_.end() - 1);
  each([this, &next](const graph_arc& a) { arriving_[next[static_cast<std::size_t>(a.to)]++] = a.edge; });
}

std::span<const graph_arc> graph_arcs::leaving(int32_t vertex) const {
  const auto v = static_cast<std::size_t>(vertex);
  return {arcs_.data() + first_[v], arcs_.data() + first_[v + 1]};
}

std::span<const int32_t> graph_arcs::arriving(int32_t vertex) const {
  const auto v = static_cast<std::size_t>(vertex);
  return {arriving_.data() + first_arriving_[v], arriving_.data() + first_arriving_[v + 1]};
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

int32_t nearest_target_search::run(const graph_type& graph, int32_t source, const graph_arcs& arcs,
                                   std::span<const int32_t> targets) {
  require_vertex(graph, source);
  aim_at(graph.vertex_count, targets);
  return settle_towards_targets(
      source, arcs, [&graph](int32_t edge) { return graph.edges[static_cast<std::size_t>(edge)].weight; },
      unreachable_distance);
}

int32_t nearest_target_search::run(int32_t source, const graph_arcs& arcs, std::span<const int32_t> weights,
                                   int32_t limit) {
  require(aim_ != 0, "no targets to search for");
  require(weights.size() == arcs.edge_count(), "not a weight for each edge of the graph");
  return settle_towards_targets(
      source, arcs, [weights](int32_t edge) { return weights[static_cast<std::size_t>(edge)]; }, limit);
}

void nearest_target_search::aim_at(int32_t vertex_count, std::span<const int32_t> targets) {
  require(vertex_count >= 0, "a graph of fewer than no vertices");
  const std::size_t size = static_cast<std::size_t>(vertex_count) + 1;
  if (paths_.distance.size() != size) {
    paths_ = {std::vector(size, unreachable_distance), std::vector(size, 0), std::vector(size, -1)};
    target_mark_.assign(size, 0);
    target_place_.assign(size, 0);
    touched_.clear();
    aim_ = 0;
  }
  if (++aim_ == 0) {
    std::ranges::fill(target_mark_, 0);
    aim_ = 1;
  }
  targets_.clear();
  for (std::size_t place = 0; place < targets.size(); ++place) {
    const int32_t target = targets[place];
    require(target >= 1 && target <= vertex_count, "no such vertex in the graph");
    const auto v = static_cast<std::size_t>(target);
    if (target_mark_[v] == aim_) continue;
    target_mark_[v] = aim_;
    target_place_[v] = static_cast<int32_t>(place);
    targets_.push_back(target);
  }
}

template <typename Weight>
int64_t nearest_target_search::lightest_arrival_at_targets(int32_t source, const graph_arcs& arcs,
                                                           const Weight& weight_of) const {
  int64_t lightest = unreachable_distance;
  for (const int32_t target : targets_) {
    if (target == source) continue;
    for (const int32_t edge : arcs.arriving(target)) lightest = std::min<int64_t>(lightest, weight_of(edge));
  }
  // A negative weight is an error once the run meets it; until then it only makes the bound useless.
  return std::max<int64_t>(lightest, 0);
}

template <typename Weight>
int32_t nearest_target_search::settle_towards_targets(int32_t source, const graph_arcs& arcs, const Weight& weight_of,
                                                      int32_t limit) {
  require(source >= 1 && static_cast<std::size_t>(source) < paths_.distance.size(), "no such vertex in the graph");
  for (const int32_t vertex : touched_) {
    const auto v = static_cast<std::size_t>(vertex);
    paths_.distance[v] = unreachable_distance;
    paths_.predecessor[v] = 0;
    paths_.last_edge[v] = -1;
  }
  touched_.clear();
  found_ = 0;

  // The steps of `dijkstra_shortest_paths`, in its order, until the queue holds nothing as near as the nearest target:
  // every vertex at that distance or nearer is then settled, with the distance and predecessor of the full run. The
  // queue never offers a distance below its front, and an offer to a target comes by an edge that arrives there, no
  // lighter than the lightest of those: once the two together pass the shortest distance that a target holds, no
  // target can come as near or nearer, and that target keeps its distance and the vertex it came from. Its path is
  // settled already. By the same bound, once the two together reach the limit, and so does every distance that a
  // target holds (else the run would have stopped), no target can come nearer than the limit: nothing is found.
  const std::greater<uint64_t> later;
  int32_t nearest = unreachable_distance;
  bool any_settled = false;
  int32_t nearest_held = unreachable_distance;
  std::optional<int64_t> lightest_arrival;
  open_.clear();
  paths_.distance[static_cast<std::size_t>(source)] = 0;
  touched_.push_back(source);
  open_.push_back(queued(0, source));
  while (!open_.empty()) {
    const int32_t distance = queued_distance(open_.front());
    const int32_t vertex = queued_vertex(open_.front());
    if (any_settled && distance > nearest) break;
    if (nearest_held != unreachable_distance || limit != unreachable_distance) {
      if (!lightest_arrival) lightest_arrival = lightest_arrival_at_targets(source, arcs, weight_of);
      if (distance + *lightest_arrival > nearest_held) break;
      if (distance + *lightest_arrival >= limit) {
        found_ = 0;
        return found_;
      }
    }
    std::ranges::pop_heap(open_, later);
    open_.pop_back();
    if (distance > paths_.distance[static_cast<std::size_t>(vertex)]) continue;
    if (vertex != source && target_mark_[static_cast<std::size_t>(vertex)] == aim_ && !any_settled) {
      any_settled = true;
      nearest = distance;
    }
    for (const graph_arc& step : arcs.leaving(vertex)) {
      const int32_t weight = weight_of(step.edge);
      require(weight >= 0, "negative edge weight");
      const int32_t onward = saturating_sum(distance, weight);
      const auto to = static_cast<std::size_t>(step.to);
      if (onward >= paths_.distance[to]) continue;
      if (paths_.distance[to] == unreachable_distance) touched_.push_back(step.to);
      paths_.distance[to] = onward;
      paths_.predecessor[to] = vertex;
      paths_.last_edge[to] = step.edge;
      if (step.to != source && target_mark_[to] == aim_) nearest_held = std::min(nearest_held, onward);
      open_.push_back(queued(onward, step.to));
      std::ranges::push_heap(open_, later);
    }
  }

  // A target's entry is its distance where that is the shortest of any target's, and more than the shortest where
  // the target is farther, whether it was settled or not; of the nearest, the first in the targets' order. Only a
  // vertex that the run reached can be one.
  nearest = unreachable_distance;
  int32_t place = 0;
  for (const int32_t vertex : touched_) {
    const auto v = static_cast<std::size_t>(vertex);
    if (vertex == source || target_mark_[v] != aim_) continue;
    const int32_t distance = paths_.distance[v];
    if (distance < nearest || (distance == nearest && target_place_[v] < place)) {
      nearest = distance;
      place = target_place_[v];
      found_ = vertex;
    }
  }
  return found_;
}

std::vector<int32_t> nearest_target_search::path_to_target() const {
  std::vector<int32_t> path;
  path_to_target(path);
  return path;
}

void nearest_target_search::path_to_target(std::vector<int32_t>& path) const {
  if (found_ == 0) {
    path.clear();
    return;
  }
  paths_.path_to(found_, path);
}

floor_guided_targets::floor_guided_targets(const graph_type& floor, const graph_arcs& arcs,
                                           std::span<const int32_t> targets)
    : arcs_(&arcs) {
  require(arcs.edge_count() == floor.edges.size(), "arcs made from another graph");
  const auto size = static_cast<std::size_t>(floor.vertex_count) + 1;
  is_target_.assign(size, 0);
  for (const int32_t target : targets) {
    require_vertex(floor, target);
    if (is_target_[static_cast<std::size_t>(target)]) continue;
    is_target_[static_cast<std::size_t>(target)] = 1;
    targets_.push_back(target);
  }
  // The distances to a target are those from it with every edge turned round.
  graph_type turned = floor;
  for (graph_edgeinfo_type& edge : turned.edges) {
    require(edge.weight > 0, "an edge that weighs nothing");
    std::swap(edge.from, edge.to);
    floors_.push_back(edge.weight);
    ends_.emplace_back(edge.to, edge.from);
  }
  const std::size_t k = targets_.size();
  apart_.assign(size * k, unreachable_distance);
  for (std::size_t i = 0; i < k; ++i) {
    const std::vector<int32_t> apart = dijkstra_shortest_paths(turned, targets_[i]).distance;
    for (std::size_t v = 1; v < size; ++v) apart_[v * k + i] = apart[v];
  }
}

int32_t floor_guided_search::run(const floor_guided_targets& towards, int32_t source, std::span<const int32_t> weights,
                                 int32_t limit) {
  const graph_arcs& arcs = *towards.arcs_;
  const std::vector<int32_t>& targets = towards.targets_;
  require(weights.size() == arcs.edge_count(), "not a weight for each edge of the graph");
  require(source >= 1 && static_cast<std::size_t>(source) < towards.is_target_.size(), "no such vertex in the graph");
  path_.clear();
  distance_ = 0;
  // A path from a vertex to a target ends on an arc that arrives there, which weighs its floor and at least the least
  // that such an arc weighs above its floor; the rest of the path is no shorter than the floor distance to the arc's
  // start. So a path from a vertex other than the target is no shorter than the floor distance from it to the target
  // and that least. The bound on what is left, the least of those over the targets, falls along an arc by no more
  // than the arc weighs: settled by their distance plus the bound, vertices are settled at their distances, and the
  // nearest target first. Every vertex through which a target lies no farther than the nearest is settled before the
  // bounded distances pass that target's distance, and none beyond the limit.
  const std::size_t k = targets.size();
  above_.assign(k, unreachable_distance);
  for (std::size_t i = 0; i < k; ++i) {
    for (const int32_t e : arcs.arriving(targets[i])) {
      const auto edge = static_cast<std::size_t>(e);
      require(weights[edge] >= towards.floors_[edge], "a weight below its floor");
      above_[i] = std::min<int64_t>(above_[i], int64_t{weights[edge]} - towards.floors_[edge]);
    }
  }
  constexpr int64_t not_reached = std::numeric_limits<int64_t>::max();
  const std::size_t size = towards.is_target_.size();
  if (reach_.size() != size) {
    reach_.assign(size, not_reached);
    left_.assign(size, -1);
    touched_.clear();
  }
  for (const int32_t v : touched_) {
    reach_[static_cast<std::size_t>(v)] = not_reached;
    left_[static_cast<std::size_t>(v)] = -1;
  }
  touched_.clear();
  const auto bound_left = [&](int32_t vertex) {
    const auto v = static_cast<std::size_t>(vertex);
    if (left_[v] >= 0) return left_[v];
    touched_.push_back(vertex);
    // Beyond any limit, and far from overflowing when a distance is added.
    int64_t least = int64_t{1} << 40;
    for (std::size_t i = 0; i < k; ++i) {
      if (targets[i] == source) continue;
      if (targets[i] == vertex) {
        least = 0;
        break;
      }
      const int32_t apart = towards.apart_[v * k + i];
      if (apart != unreachable_distance) least = std::min(least, apart + above_[i]);
    }
    return left_[v] = least;
  };
  // Every bounded distance in the heap is below the limit.
  const auto key = [](int64_t bounded, int32_t vertex) { return queued(static_cast<int32_t>(bounded), vertex); };
  const std::greater<uint64_t> later;
  open_.clear();
  reach_[static_cast<std::size_t>(source)] = 0;
  if (bound_left(source) >= limit) return 0;
  open_.push_back(key(left_[static_cast<std::size_t>(source)], source));
  int64_t nearest = not_reached;
  while (!open_.empty()) {
    const int64_t bounded = queued_distance(open_.front());
    const int32_t vertex = queued_vertex(open_.front());
    if (bounded > nearest) break;
    std::ranges::pop_heap(open_, later);
    open_.pop_back();
    const auto v = static_cast<std::size_t>(vertex);
    if (bounded > reach_[v] + left_[v]) continue;  // reached nearer since
    if (vertex != source && towards.is_target_[v] && nearest == not_reached) nearest = reach_[v];
    for (const graph_arc& arc : arcs.leaving(vertex)) {
      const int64_t onward = reach_[v] + weights[static_cast<std::size_t>(arc.edge)];
      const auto to = static_cast<std::size_t>(arc.to);
      if (onward >= reach_[to] || onward + bound_left(arc.to) >= limit) continue;
      reach_[to] = onward;
      open_.push_back(key(onward + left_[to], arc.to));
      std::ranges::push_heap(open_, later);
    }
  }
  if (nearest == not_reached) return 0;
  int32_t found = 0;
  for (const int32_t target : targets) {
    if (target != source && reach_[static_cast<std::size_t>(target)] == nearest) {
      found = target;
      break;
    }
  }
  distance_ = static_cast<int32_t>(nearest);
  // The nearest-target search comes to a vertex first from the vertex that it settles first of those on a shortest
  // path to it: the nearest, the lowest-numbered among equals, every edge weighing something. Each of them is settled
  // here too, at its distance.
  path_.push_back(found);
  for (int32_t at = found; at != source;) {
    const int64_t here = reach_[static_cast<std::size_t>(at)];
    int32_t before = 0;
    int64_t before_reach = not_reached;
    for (const int32_t e : arcs.arriving(at)) {
      const auto [from, to] = towards.ends_[static_cast<std::size_t>(e)];
      const int32_t other = from == at ? to : from;
      const int64_t there = reach_[static_cast<std::size_t>(other)];
      if (other == at || there == not_reached || there + weights[static_cast<std::size_t>(e)] != here) continue;
      if (there < before_reach || (there == before_reach && other < before)) {
        before = other;
        before_reach = there;
      }
    }
    require(before != 0, "a settled vertex that no settled vertex leads to");
    path_.push_back(before);
    at = before;
  }
  std::ranges::reverse(path_);
  return found;
}

}  // namespace sombrelk
