#include "geom/shortest_paths.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "compat/errors.hpp"

namespace sombrelk {
namespace {

bool leads(const graph_edgeinfo_type& edge, int32_t from, int32_t to) {
  const int bits = static_cast<int>(edge.directions);
  return ((bits & 1) && edge.from == from && edge.to == to) || ((bits & 2) && edge.to == from && edge.from == to);
}

/// Tries every edge in both directions until nothing can be shorter.
std::vector<int32_t> brute_force_distances(const graph_type& graph, int32_t source) {
  std::vector<int32_t> distance(graph.vertex_count + 1, unreachable_distance);
  distance[source] = 0;
  for (int round = 0; round < graph.vertex_count; ++round) {
    for (const graph_edgeinfo_type& edge : graph.edges) {
      for (const auto& [from, to] : {std::pair{edge.from, edge.to}, {edge.to, edge.from}}) {
        if (!leads(edge, from, to) || distance[from] == unreachable_distance) continue;
        distance[to] = std::min(distance[to], distance[from] + edge.weight);
      }
    }
  }
  return distance;
}

TEST(ShortestPaths, AgreeWithBruteForceOnRandomGraphs) {
  std::mt19937 random(5);
  const auto below = [&](int32_t limit) { return static_cast<int32_t>(random() % limit); };
  for (int trial = 0; trial < 300; ++trial) {
    graph_type graph{1 + below(20)};
    const auto any_vertex = [&] { return 1 + below(graph.vertex_count); };
    for (int i = below(50); i > 0; --i) {
      graph.edges.push_back({0, below(9), any_vertex(), any_vertex(), edge_directions(below(4))});
    }
    const int32_t source = any_vertex();
    const shortest_paths paths = dijkstra_shortest_paths(graph, source);
    ASSERT_EQ(paths.distance, brute_force_distances(graph, source));
    for (int32_t vertex = 1; vertex <= graph.vertex_count; ++vertex) {
      const int32_t before = paths.predecessor[vertex];
      ASSERT_EQ(before == 0, vertex == source || paths.distance[vertex] == unreachable_distance);
      if (before == 0) continue;
      const graph_edgeinfo_type& edge = graph.edges[paths.last_edge[vertex]];
      EXPECT_TRUE(leads(edge, before, vertex));
      EXPECT_EQ(paths.distance[before] + edge.weight, paths.distance[vertex]);
    }
  }
}

TEST(ShortestPaths, TiesGoToTheLowestVertexAndTheFirstEdge) {
  const graph_type diamond{5, {{0, 1, 1, 3}, {0, 1, 3, 4}, {0, 1, 1, 2}, {0, 1, 4, 2}, {0, 1, 2, 4}}};
  const shortest_paths paths = dijkstra_shortest_paths(diamond, 1);
  EXPECT_EQ(paths.path_to(4), (std::vector{1, 2, 4}));
  EXPECT_EQ(paths.last_edge[4], 3);
  EXPECT_TRUE(paths.path_to(5).empty());
}

TEST(ShortestPaths, TheNearestTargetIsTheOneThatTheFullRunPicks) {
  // Small weights, zeros among them, make many equally short paths and equally near targets. One search object serves
  // every graph, so what a run leaves behind must not change the next.
  std::mt19937 random(11);
  const auto below = [&](int32_t limit) { return static_cast<int32_t>(random() % limit); };
  nearest_target_search search;
  nearest_target_search aimed;
  int found = 0;
  for (int trial = 0; trial < 2000; ++trial) {
    graph_type graph{1 + below(25)};
    const auto any_vertex = [&] { return 1 + below(graph.vertex_count); };
    for (int i = below(60); i > 0; --i) {
      graph.edges.push_back({0, below(4), any_vertex(), any_vertex(), edge_directions(below(4))});
    }
    std::vector<int32_t> targets;
    for (int i = below(6); i > 0; --i) targets.push_back(any_vertex());
    // In half the graphs every edge at a target weighs more, as the contour search's penalties make them: the search
    // then knows its nearest target long before it has settled every vertex as near.
    if (trial % 2 == 1) {
      for (graph_edgeinfo_type& edge : graph.edges) {
        if (std::ranges::count(targets, edge.from) + std::ranges::count(targets, edge.to) > 0) edge.weight += 6;
      }
    }
    const graph_arcs arcs(graph);
    const int32_t source = below(3) == 0 && !targets.empty() ? targets[0] : any_vertex();

    const shortest_paths full = dijkstra_shortest_paths(graph, source, arcs);
    int32_t expected = 0;
    int32_t nearest = unreachable_distance;
    for (const int32_t target : targets) {
      if (target != source && full.distance[target] < nearest) {
        nearest = full.distance[target];
        expected = target;
      }
    }
    ASSERT_EQ(search.run(graph, source, arcs, targets), expected) << "graph " << trial;
    // Aimed once, the search runs from every vertex in turn on weights kept apart from the graph, and gives each time
    // what the full run from there gives.
    if (trial % 4 == 0) {
      std::vector<int32_t> weights;
      for (const graph_edgeinfo_type& edge : graph.edges) weights.push_back(edge.weight);
      aimed.aim_at(graph.vertex_count, targets);
      // One vector takes every run's path in turn: each holds that run's path only, empty when it found none.
      std::vector<int32_t> kept_room;
      for (int32_t from = 1; from <= graph.vertex_count; ++from) {
        const shortest_paths from_there = dijkstra_shortest_paths(graph, from, arcs);
        int32_t wanted = 0;
        int32_t least = unreachable_distance;
        for (const int32_t target : targets) {
          if (target != from && from_there.distance[target] < least) {
            least = from_there.distance[target];
            wanted = target;
          }
        }
        ASSERT_EQ(aimed.run(from, arcs, weights), wanted) << "graph " << trial << " from " << from;
        if (wanted != 0) {
          EXPECT_EQ(aimed.path_to_target(), from_there.path_to(wanted)) << "graph " << trial;
        }
        // Within a limit, a target nearer than that is found as without one, one as far or farther perhaps not.
        const int32_t limit = below(12);
        const int32_t within = aimed.run(from, arcs, weights, limit);
        if (wanted != 0 && least < limit) {
          ASSERT_EQ(within, wanted) << "graph " << trial << " from " << from << " within " << limit;
          EXPECT_EQ(aimed.path_to_target(), from_there.path_to(wanted)) << "graph " << trial;
        } else {
          ASSERT_TRUE(within == 0 || within == wanted) << "graph " << trial << " from " << from << " within " << limit;
        }
        aimed.path_to_target(kept_room);
        EXPECT_EQ(kept_room, within ? from_there.path_to(within) : std::vector<int32_t>{}) << "graph " << trial;
      }
    }
    if (expected == 0) {
      EXPECT_TRUE(search.path_to_target().empty());
      continue;
    }
    ++found;
    EXPECT_EQ(search.distance(expected), nearest);
    EXPECT_EQ(search.path_to_target(), full.path_to(expected)) << "graph " << trial;
  }
  EXPECT_GT(found, 800);
  const graph_type pair{2, {{0, 1, 1, 2}}};
  EXPECT_THROW(nearest_target_search().run(1, graph_arcs(pair), std::vector{1}), program_error);
  aimed.aim_at(2, std::vector{2});
  EXPECT_THROW(aimed.run(1, graph_arcs(pair), std::vector{1, 1}), program_error);
  EXPECT_THROW(aimed.run(1, graph_arcs(pair), std::vector{-1}), program_error);
  EXPECT_EQ(aimed.run(1, graph_arcs(pair), std::vector{7}), 2);
  EXPECT_EQ(aimed.distance(2), 7);
  EXPECT_THROW(search.run({2, {{0, -1, 1, 2}}}, 1, graph_arcs({2, {{0, -1, 1, 2}}}), std::vector{2}), program_error);
  EXPECT_EQ(search.run({2, {{0, 1, 1, 2}}}, 1, graph_arcs({2, {{0, 1, 1, 2}}}), std::vector{2}), 2);
}

TEST(ShortestPaths, TheSearchStopsOnceNoVertexLeftCouldBringATargetNearer) {
  // A line of light edges from the source, and a target hung by a heavy edge from its second vertex: once that vertex
  // is settled, the line beyond it cannot offer the target less, however far it goes.
  graph_type line{102, {}};
  for (int32_t v = 1; v < 101; ++v) line.edges.push_back({0, 1, v, v + 1});
  line.edges.push_back({0, 1000, 2, 102});
  const graph_arcs arcs(line);
  nearest_target_search search;
  ASSERT_EQ(search.run(line, 1, arcs, std::vector{102}), 102);
  EXPECT_EQ(search.distance(102), 1001);
  EXPECT_EQ(search.path_to_target(), (std::vector{1, 2, 102}));
  EXPECT_LT(search.reached().size(), 10U);
  // Nothing nearer than 900 can be found once the second vertex is settled.
  nearest_target_search limited;
  limited.aim_at(line.vertex_count, std::vector{102});
  std::vector<int32_t> weights;
  for (const graph_edgeinfo_type& edge : line.edges) weights.push_back(edge.weight);
  EXPECT_EQ(limited.run(1, arcs, weights, 900), 0);
  EXPECT_LT(limited.reached().size(), 10U);
  EXPECT_EQ(limited.run(1, arcs, weights, 1002), 102);
  // A lighter way round at the far end must still be found: the bound holds only while no arriving edge is lighter.
  line.edges.push_back({0, 1, 101, 102});
  ASSERT_EQ(search.run(line, 1, graph_arcs(line), std::vector{102}), 102);
  EXPECT_EQ(search.distance(102), 101);
}

TEST(ShortestPaths, AnEdgeMadeHeavierOffTheRunsPathChangesNothingOfIt) {
  // What the contour search builds on to take a run from a trial before instead of making it again.
  std::mt19937 random(17);
  const auto below = [&](int32_t limit) { return static_cast<int32_t>(random() % limit); };
  nearest_target_search search;
  int heavier = 0;
  int changed = 0;
  for (int trial = 0; trial < 2000; ++trial) {
    graph_type graph{2 + below(25)};
    const auto any_vertex = [&] { return 1 + below(graph.vertex_count); };
    for (int i = below(60); i > 0; --i) {
      graph.edges.push_back({0, below(4), any_vertex(), any_vertex(), edge_directions(below(4))});
    }
    const graph_arcs arcs(graph);
    std::vector<int32_t> targets;
    for (int i = 1 + below(5); i > 0; --i) targets.push_back(any_vertex());
    const int32_t source = any_vertex();
    std::vector<int32_t> weights;
    for (const graph_edgeinfo_type& edge : graph.edges) weights.push_back(edge.weight);
    search.aim_at(graph.vertex_count, targets);
    const int32_t found = search.run(source, arcs, weights);
    const std::vector<int32_t> path = search.path_to_target();
    const int32_t distance = found ? search.distance(found) : 0;
    std::vector<bool> along(graph.edges.size(), false);
    for (std::size_t i = 1; i < path.size(); ++i) along[static_cast<std::size_t>(search.edge_to(path[i]))] = true;
    ASSERT_EQ(search.edge_to(source), -1);
    for (std::size_t e = 0; e < graph.edges.size(); ++e) {
      std::vector<int32_t> heavy = weights;
      heavy[e] += 1 + below(3);
      const int32_t again = search.run(source, arcs, heavy);
      const bool same =
          again == found && search.path_to_target() == path && (!found || search.distance(found) == distance);
      if (!along[e]) {
        ++heavier;
        ASSERT_TRUE(same) << "graph " << trial << " edge " << e;
      } else if (!same) {
        ++changed;
      }
    }
  }
  // Both kinds of edge were tried, and those of the path do matter.
  EXPECT_GT(heavier, 10000);
  EXPECT_GT(changed, 100);
}

TEST(ShortestPaths, AFloorGuidedRunFindsWithinItsLimitWhatTheNearestTargetSearchFinds) {
  // Small floors make many equally short paths; the weights of the runs lie on their floors or
  // above, heavily so at some targets and on some other edges, as the contour search's penalties make them.
  std::mt19937 random(29);
  const auto below = [&](int32_t limit) { return static_cast<int32_t>(random() % limit); };
  floor_guided_search guided;
  nearest_target_search nearest;
  int found = 0;
  int none = 0;
  for (int trial = 0; trial < 400; ++trial) {
    graph_type floor{2 + below(30)};
    const auto any_vertex = [&] { return 1 + below(floor.vertex_count); };
    for (int i = below(80); i > 0; --i) {
      floor.edges.push_back({0, 1 + below(3), any_vertex(), any_vertex(), edge_directions(below(4))});
    }
    const graph_arcs arcs(floor);
    std::vector<int32_t> targets;
    for (int i = 1 + below(6); i > 0; --i) targets.push_back(any_vertex());
    const floor_guided_targets towards(floor, arcs, targets);
    nearest.aim_at(floor.vertex_count, targets);
    for (int run = 0; run < 10; ++run) {
      graph_type weighed = floor;
      for (graph_edgeinfo_type& edge : weighed.edges) {
        const bool at_target = std::ranges::count(targets, edge.from) + std::ranges::count(targets, edge.to) > 0;
        if (run % 2 == 1 && at_target && below(2) == 0) edge.weight += 6;
        if (below(5) == 0) edge.weight += below(12);
      }
      std::vector<int32_t> weights;
      for (const graph_edgeinfo_type& edge : weighed.edges) weights.push_back(edge.weight);
      const int32_t source = below(3) == 0 ? targets[0] : any_vertex();
      const std::vector<int32_t> distance = dijkstra_shortest_paths(weighed, source, arcs).distance;
      int32_t least = unreachable_distance;
      for (const int32_t target : targets) {
        if (target != source) least = std::min(least, distance[target]);
      }
      const int32_t limit = run % 3 == 0 ? unreachable_distance : below(20);
      const int32_t within = guided.run(towards, source, weights, limit);
      if (least >= limit) {
        ASSERT_EQ(within, 0) << "graph " << trial << " run " << run;
        EXPECT_TRUE(guided.path_to_target().empty());
        ++none;
        continue;
      }
      ASSERT_EQ(within, nearest.run(source, arcs, weights, limit)) << "graph " << trial << " run " << run;
      EXPECT_EQ(guided.distance(), least);
      EXPECT_EQ(guided.path_to_target(), nearest.path_to_target()) << "graph " << trial << " run " << run;
      ++found;
    }
  }
  EXPECT_GT(found, 1500);
  EXPECT_GT(none, 500);
  const graph_type pair{2, {{0, 3, 1, 2}}};
  const graph_arcs arcs(pair);
  const floor_guided_targets towards(pair, arcs, std::vector{2});
  EXPECT_THROW(guided.run(towards, 1, std::vector{2}, 10), program_error) << "a weight below its floor";
  EXPECT_THROW(guided.run(towards, 1, std::vector{3, 3}, 10), program_error);
  EXPECT_THROW(guided.run(towards, 3, std::vector{3}, 10), program_error);
  EXPECT_EQ(guided.run(towards, 1, std::vector{3}, 3), 0);
  EXPECT_EQ(guided.run(towards, 1, std::vector{3}, 4), 2);
  const graph_type weightless{2, {{0, 0, 1, 2}}};
  EXPECT_THROW(floor_guided_targets(weightless, graph_arcs(weightless), std::vector{2}), program_error);
}

TEST(ShortestPaths, HugeSumsSaturateButStayReachable) {
  const shortest_paths paths = dijkstra_shortest_paths({3, {{0, 2'000'000'000, 1, 2}, {0, 2'000'000'000, 2, 3}}}, 1);
  EXPECT_EQ(paths.distance[3], 2'147'483'646);
  EXPECT_EQ(paths.path_to(3), (std::vector{1, 2, 3}));
}

TEST(ShortestPaths, RefuseABrokenGraph) {
  EXPECT_THROW(dijkstra_shortest_paths({2, {{0, 1, 1, 3}}}, 1), program_error);
  EXPECT_THROW(dijkstra_shortest_paths({2, {{0, -1, 1, 2}}}, 1), program_error);
  EXPECT_THROW(dijkstra_shortest_paths({2}, 0), program_error);
}

}  // namespace
}  // namespace sombrelk
