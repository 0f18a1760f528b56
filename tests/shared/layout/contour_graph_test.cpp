#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <numeric>
#include <random>
#include <thread>
#include <tuple>
#include <utility>

#include "base/threads/parallel_for.hpp"
#include "base/threads/processors.hpp"
#include "brep/model/walks.hpp"
#include "geom/ring.hpp"
#include "layout/subdivision/detail/contour_tracing.hpp"
#include "layout/subdivision/detail/contour_walk.hpp"
#include "layout/subdivision/detail/graph_of_traces.hpp"
#include "layout/subdivision/detail/plane_changes.hpp"
#include "tests/shared/layout/subdivision_model.hpp"
#include "tests/support/surroundings.hpp"

namespace sombrelk {
namespace {

/// A graph drawn by hand: vertices at points, each the crossing of two named planes, and edges between them.
class HandMadeGraph : public ::testing::Test {
 protected:
  HandMadeGraph() {
    for (int i = 0; i < 8; ++i) {
      planes[i] = std::make_unique<FV_physical_plane_class>();
      planes[i]->ID = i + 1;
      nodes[i].physical_plane = planes[i].get();
    }
  }

  /// A vertex where planes `own` and `other` (1-based) meet.
  std::int32_t vertex(double x, double y, int own, int other, std::uint8_t state) {
    auto record = std::make_unique<intersection_vertex_type>();
    record->point = vector_make(x, y, 0);
    record->own_node = &nodes[own - 1];
    record->other_node = &nodes[other - 1];
    record->plane_ID_1 = other;
    record->plane_ID_2 = own;
    record->vertex_state = state;
    VE_add_vertex(plane.ve_graph, *record);
    plane.ve_vertices.push_back(std::move(record));
    return plane.ve_graph.vertex_count;
  }

  void edge(std::int32_t a, std::int32_t b, std::uint8_t fixed) {
    VE_add_edge(plane.ve_graph, a, b, planes[0].get());
    plane.ve_graph.edges.back().info.fixed = fixed;
  }

  /// The least work within which the trace of the graph ends: one below it, it gives up. The limit is as it was after.
  std::uint64_t least_work_to_trace() {
    const std::uint64_t limit = FV_contour_search_work_limit;
    std::uint64_t gives_up = 0;
    std::uint64_t ends = 1'000'000'000;
    while (ends - gives_up > 1) {
      const std::uint64_t middle = gives_up + (ends - gives_up) / 2;
      FV_contour_search_work_limit = middle;
      try {
        FV_trace_contour_path(plane.ve_graph);
        ends = middle;
      } catch (const contour_search_abandoned&) {
        gives_up = middle;
      }
    }
    FV_contour_search_work_limit = limit;
    return ends;
  }

  /// The corners of a rectangle of 4 by 3 m, with their states, and its sides from corner i to i + 1, with their
  /// classes.
  std::array<std::int32_t, 4> rectangle(std::array<std::uint8_t, 4> states, std::array<std::uint8_t, 4> sides) {
    const std::array<std::int32_t, 4> corners{vertex(0, 0, 1, 2, states[0]), vertex(4, 0, 2, 3, states[1]),
                                              vertex(4, 3, 3, 4, states[2]), vertex(0, 3, 4, 1, states[3])};
    for (std::size_t i = 0; i < 4; ++i) edge(corners[i], corners[(i + 1) % 4], sides[i]);
    return corners;
  }

  /// A jittered grid of vertices with wanted, ordinary and unused vertices and edges of every class,
  /// some cells crossed by a diagonal: a search on it goes deep, and its trials exclude edges that the first runs
  /// reached along, and edges that none did. An `even` grid is not jittered, so that many paths are equally short, and
  /// some of its neighbours are joined twice.
  void random_grid(std::mt19937& random, int larger_by = 0, bool even = false) {
    const auto below = [&](int limit) { return static_cast<int>(random() % static_cast<unsigned>(limit)); };
    // The contour forgets the records that go, as a plane's contour does when the subdivision lets its graph go.
    for (const auto& v : plane.boundary_contour_vertices) v->ve_vertex = nullptr;
    plane.ve_graph = {};
    plane.ve_vertices.clear();
    const int columns = 3 + below(6) + larger_by;
    const int rows = 3 + below(5) + larger_by;
    std::vector<std::int32_t> at;
    for (int r = 0; r < rows; ++r) {
      for (int c = 0; c < columns; ++c) {
        const int roll = below(10);
        const std::uint8_t state = roll < 3 ? wanted_in_contour : roll == 3 ? not_in_contour : ordinary_in_contour;
        const double x = c * 7.0 + below(5);
        const double y = r * 7.0 + below(5);
        at.push_back(vertex(even ? c * 7.0 : x, even ? r * 7.0 : y, 1 + below(8), 1 + below(8), state));
      }
    }
    const auto classed = [&] {
      const int roll = below(10);
      return static_cast<std::uint8_t>(roll < 2 ? edge_not_used : roll < 4 ? edge_wanted : edge_ordinary);
    };
    for (int r = 0; r < rows; ++r) {
      for (int c = 0; c < columns; ++c) {
        const std::int32_t here = at[static_cast<std::size_t>(r * columns + c)];
        if (c + 1 < columns) edge(here, at[static_cast<std::size_t>(r * columns + c + 1)], classed());
        if (even && below(5) == 0 && c + 1 < columns)
          edge(here, at[static_cast<std::size_t>(r * columns + c + 1)], classed());
        if (r + 1 < rows) edge(here, at[static_cast<std::size_t>((r + 1) * columns + c)], classed());
        if (below(4) == 0 && c + 1 < columns && r + 1 < rows) {
          edge(here, at[static_cast<std::size_t>((r + 1) * columns + c + 1)], classed());
        }
      }
    }
  }

  /// The first `count` wanted vertices stay wanted, the others become ordinary.
  void keep_wanted(int count) {
    for (std::int32_t v = 1; v <= plane.ve_graph.vertex_count; ++v) {
      intersection_vertex_type& vertex = *plane.ve_graph.vertices[static_cast<std::size_t>(v)];
      if (vertex.vertex_state == wanted_in_contour && count-- <= 0) vertex.vertex_state = ordinary_in_contour;
    }
  }

  static bool joined(const VE_graph_type& graph, std::int32_t a, std::int32_t b) {
    for (const VE_edge& e : graph.edges) {
      if (FV_edge_connects(e, a, b)) return true;
    }
    return false;
  }

  /// The vertex numbers of a traced path.
  static std::vector<std::int32_t> numbers(const std::vector<contour_path_entry>& path) {
    std::vector<std::int32_t> found;
    for (const contour_path_entry& entry : path) found.push_back(entry.record->number);
    return found;
  }

  std::array<std::unique_ptr<FV_physical_plane_class>, 8> planes;
  std::array<BSP_node_type, 8> nodes;
  FV_physical_plane_class plane;
};

TEST_F(HandMadeGraph, ATraceRunsRoundTheRingOfItsWantedVerticesAndCloses) {
  // Three corners wanted, and a diagonal that should not be used.
  const auto [a, b, c, d] = rectangle({2, 2, 1, 2}, {1, 1, 1, 1});
  edge(a, c, 0);
  const std::vector<contour_path_entry> path = FV_trace_contour_path(plane.ve_graph);
  const std::vector<std::int32_t> ring = numbers(path);
  ASSERT_EQ(ring.size(), 5u);
  EXPECT_EQ(ring.front(), ring.back());
  for (std::size_t i = 1; i < ring.size(); ++i) {
    EXPECT_FALSE((ring[i - 1] == a && ring[i] == c) || (ring[i - 1] == c && ring[i] == a)) << "the diagonal";
    EXPECT_TRUE(joined(plane.ve_graph, ring[i - 1], ring[i]));
  }
  // A path entry names the plane of its own node first.
  EXPECT_EQ(path[0].plane_ID_1, path[0].record->plane_ID_2);
  EXPECT_EQ(path[0].plane_ID_2, path[0].record->plane_ID_1);

  // The contour is made of the path: the first vertex ordinary, and the ends of a wanted edge wanted.
  plane.ve_graph.edges[1].info.fixed = 2;  // b to c
  FV_contour_from_graph(plane);
  const auto& contour = plane.boundary_contour_vertices;
  ASSERT_EQ(contour.size(), 5u);
  EXPECT_EQ(contour.front()->fixed, 1);
  EXPECT_EQ(contour.front()->ve_vertex, contour.back()->ve_vertex);
  for (std::size_t i = 1; i < contour.size(); ++i) {
    const std::int32_t from = contour[i - 1]->ve_vertex->number;
    const std::int32_t to = contour[i]->ve_vertex->number;
    if (FV_edge_connects(plane.ve_graph.edges[1], from, to)) {
      EXPECT_EQ(contour[i]->fixed, 2);
      EXPECT_EQ(contour[i]->vertex_state, 2);
      EXPECT_EQ(contour[i - 1]->vertex_state, 2);
    } else {
      EXPECT_EQ(contour[i]->fixed, 1);
    }
  }
}

TEST_F(HandMadeGraph, FewerThanTwoWantedVerticesTraceNothing) {
  const std::int32_t a = vertex(0, 0, 1, 2, 1);
  const std::int32_t b = vertex(4, 0, 2, 3, 1);
  const std::int32_t c = vertex(4, 3, 3, 4, 1);
  edge(a, b, 1);
  edge(b, c, 1);
  edge(c, a, 1);
  EXPECT_TRUE(FV_trace_contour_path(plane.ve_graph).empty());
  plane.ve_vertices[0]->vertex_state = 2;
  EXPECT_TRUE(FV_trace_contour_path(plane.ve_graph).empty());
  // The contour made of no path is empty.
  FV_add_boundary_contour_vertex(plane, 1);
  FV_contour_from_graph(plane);
  EXPECT_TRUE(plane.boundary_contour_vertices.empty());
}

TEST_F(HandMadeGraph, EdgesThatShouldNotBeUsedAreUsedWhenNothingElseCloses) {
  // Two wanted corners joined by two routes, each with an edge that should not be used.
  const auto [a, b, c, d] = rectangle({2, 1, 2, 1}, {0, 1, 0, 1});
  const std::vector<std::int32_t> ring = numbers(FV_trace_contour_path(plane.ve_graph));
  ASSERT_EQ(ring.size(), 5u);
  EXPECT_EQ(std::set<std::int32_t>(ring.begin(), ring.end()), (std::set<std::int32_t>{a, b, c, d}));
}

TEST_F(HandMadeGraph, DanglingEndsAreMergedAwayAndTheNumbersCloseUp) {
  // A triangle with a tail of two edges, numbered from its end: the tail goes, the triangle stays.
  const std::int32_t a = vertex(0, 0, 1, 2, 1);
  const std::int32_t end = vertex(-2, 0, 1, 6, 1);
  const std::int32_t tail = vertex(-1, 0, 1, 5, 1);
  const std::int32_t b = vertex(4, 0, 2, 3, 1);
  const std::int32_t c = vertex(4, 3, 3, 4, 1);
  edge(a, b, 1);
  edge(b, c, 1);
  edge(c, a, 1);
  edge(a, tail, 1);
  edge(tail, end, 1);
  EXPECT_TRUE(VE_prune_dangling_vertices(plane));
  const VE_graph_type& graph = plane.ve_graph;
  EXPECT_EQ(graph.vertex_count, 3);
  EXPECT_EQ(graph.edge_count(), 3);
  for (std::int32_t v = 1; v <= graph.vertex_count; ++v) {
    EXPECT_EQ(graph.vertices[static_cast<std::size_t>(v)]->number, v);
  }
  const auto& records = plane.ve_vertices;
  EXPECT_TRUE(records[1]->pruned && records[2]->pruned);
  EXPECT_FALSE(records[0]->pruned || records[3]->pruned || records[4]->pruned);
  // The merged records share the number of the vertex they went into.
  EXPECT_EQ(records[1]->number, records[0]->number);
  EXPECT_EQ(records[2]->number, records[0]->number);
  EXPECT_FALSE(VE_prune_dangling_vertices(plane));
  EXPECT_EQ(std::vector<std::int32_t>({end, tail, b, c}), std::vector<std::int32_t>({2, 3, 4, 5}));
}

TEST_F(HandMadeGraph, DanglingEndsGoAsMergingThemOneAtATimeUpTheNumbersWouldMergeThem) {
  // Random trees with a few cycles, numbered at random, so that tails run both ways; vertices with two records, and
  // records numbered off the graph. The graph and records are compared with merges made one at a time, where a
  // neighbour below a merged vertex is passed already and keeps its last edge.
  std::mt19937 random(37);
  const auto below = [&](std::size_t limit) { return static_cast<std::size_t>(random() % limit); };
  for (int round = 0; round < 200; ++round) {
    plane.ve_graph = {};
    plane.ve_vertices.clear();
    const std::size_t n = 2 + below(40);
    for (std::size_t v = 0; v < n; ++v) vertex(static_cast<double>(v), 0, 1, 2, ordinary_in_contour);
    std::vector<std::int32_t> label(n);
    std::iota(label.begin(), label.end(), 1);
    std::shuffle(label.begin(), label.end(), random);
    for (std::size_t v = 1; v < n; ++v) {
      if (below(8) != 0) edge(label[v], label[below(v)], edge_ordinary);
    }
    for (std::size_t extra = below(4); extra > 0; --extra) {
      const std::size_t a = below(n);
      const std::size_t b = below(n);
      if (a != b) edge(label[a], label[b], edge_ordinary);
    }
    for (std::size_t e = 0; e < plane.ve_graph.edges.size(); ++e) plane.ve_graph.edges[e].weight = static_cast<int>(e);
    for (std::size_t extra = below(6); extra > 0; --extra) {
      plane.ve_vertices.push_back(std::make_unique<intersection_vertex_type>());
      const std::size_t kind = below(4);
      plane.ve_vertices.back()->number = kind == 0   ? 0
                                         : kind == 1 ? static_cast<std::int32_t>(n + 1 + below(3))
                                                     : label[below(n)];
    }
    FV_physical_plane_class one_at_a_time;
    for (const auto& record : plane.ve_vertices) {
      one_at_a_time.ve_vertices.push_back(std::make_unique<intersection_vertex_type>(*record));
    }
    const auto index_of = [](const FV_physical_plane_class& p, const intersection_vertex_type* r) {
      for (std::size_t i = 0; i < p.ve_vertices.size(); ++i) {
        if (p.ve_vertices[i].get() == r) return static_cast<std::ptrdiff_t>(i);
      }
      return std::ptrdiff_t{-1};
    };
    one_at_a_time.ve_graph = plane.ve_graph;
    for (std::size_t v = 1; v < plane.ve_graph.vertices.size(); ++v) {
      one_at_a_time.ve_graph.vertices[v] =
          one_at_a_time.ve_vertices[static_cast<std::size_t>(index_of(plane, plane.ve_graph.vertices[v]))].get();
    }
    VE_graph_type& graph = one_at_a_time.ve_graph;
    bool merged = false;
    for (std::int32_t v = 1; v <= graph.vertex_count;) {
      std::vector<std::int32_t> at;
      for (std::int32_t k = 1; k <= graph.edge_count(); ++k) {
        const VE_edge& e = graph.edges[static_cast<std::size_t>(k - 1)];
        if (e.from == v || e.to == v) at.push_back(k);
      }
      if (at.size() != 1) {
        ++v;
        continue;
      }
      for (const auto& record : one_at_a_time.ve_vertices) record->pruned = record->pruned || record->number == v;
      VE_merge_vertex(one_at_a_time, v, at.front());
      merged = true;
    }
    ASSERT_EQ(VE_prune_dangling_vertices(plane), merged) << "round " << round;
    ASSERT_EQ(plane.ve_graph.vertex_count, graph.vertex_count) << "round " << round;
    for (std::size_t v = 1; v < graph.vertices.size(); ++v) {
      EXPECT_EQ(index_of(plane, plane.ve_graph.vertices[v]), index_of(one_at_a_time, graph.vertices[v]))
          << "round " << round << ", vertex " << v;
    }
    ASSERT_EQ(plane.ve_graph.edges.size(), graph.edges.size()) << "round " << round;
    for (std::size_t e = 0; e < graph.edges.size(); ++e) {
      const VE_edge& got = plane.ve_graph.edges[e];
      const VE_edge& want = graph.edges[e];
      EXPECT_EQ(std::tuple(got.from, got.to, got.weight), std::tuple(want.from, want.to, want.weight))
          << "round " << round << ", edge " << e;
    }
    for (std::size_t i = 0; i < plane.ve_vertices.size(); ++i) {
      EXPECT_EQ(plane.ve_vertices[i]->number, one_at_a_time.ve_vertices[i]->number) << "round " << round << ", " << i;
      EXPECT_EQ(plane.ve_vertices[i]->pruned, one_at_a_time.ve_vertices[i]->pruned) << "round " << round << ", " << i;
    }
  }
}

TEST_F(HandMadeGraph, EndsOnALineWithATraceBetweenThemAreJoinedOnceByTheFirstListedPlaneOfThatLine) {
  // A trace across a face of plane 1 whose ends lie on plane 2 as well, so on the lines of both, and one across a
  // face of plane 3 that starts on the line of plane 1 and ends on that of plane 4.
  const std::int32_t a = vertex(0, 0, 1, 2, ordinary_in_contour);
  const std::int32_t b = vertex(4, 0, 1, 2, ordinary_in_contour);
  const std::int32_t c = vertex(8, 0, 3, 1, ordinary_in_contour);
  const std::int32_t d = vertex(8, 3, 3, 4, ordinary_in_contour);
  plane.trace_segments = {{a, b, &nodes[0]}, {c, d, &nodes[2]}};
  using joined_by = std::tuple<std::int32_t, std::int32_t, std::int32_t>;
  // Between b and c on the line of plane 1 runs no trace; plane 4 is not listed, so its line is none.
  const struct {
    std::vector<std::size_t> listed;
    std::vector<joined_by> edges;
  } cases[] = {
      {{1, 0, 2}, {{a, b, 2}, {c, d, 3}}},
      {{0, 1, 2}, {{a, b, 1}, {c, d, 3}}},
  };
  for (const auto& listing : cases) {
    SCOPED_TRACE(listing.listed.front() + 1);
    std::vector<std::unique_ptr<FV_physical_plane_class>> listed_before;
    listed_before.swap(FV_physical_plane_list);
    for (const std::size_t i : listing.listed) FV_physical_plane_list.push_back(std::move(planes[i]));
    plane.ve_graph.edges.clear();
    join_along_lines(plane);
    for (std::size_t k = 0; k < listing.listed.size(); ++k) {
      planes[listing.listed[k]] = std::move(FV_physical_plane_list[k]);
    }
    FV_physical_plane_list.swap(listed_before);
    std::vector<joined_by> edges;
    for (const VE_edge& e : plane.ve_graph.edges) edges.emplace_back(e.from, e.to, e.info.plane->ID);
    EXPECT_EQ(edges, listing.edges);
  }
}

TEST_F(HandMadeGraph, ACornerIsMatchedToTheHighestNumberedRecordOfItsPlanesAndGivesItsClassToTheEdgeThatEndsThere) {
  // Two records of the corner of planes 1 and 2, the one listed first numbered last, and two edges from them.
  const std::int32_t first = vertex(0, 0, 1, 2, ordinary_in_contour);
  const std::int32_t next = vertex(4, 0, 2, 3, ordinary_in_contour);
  const std::int32_t again = vertex(0, 0, 2, 1, ordinary_in_contour);
  const auto& records = plane.ve_vertices;
  std::swap(records[0]->number, records[2]->number);
  edge(again, next, edge_not_used);
  edge(first, next, edge_not_used);
  const auto corner = [this](std::int32_t at, std::int32_t a, std::int32_t b, std::uint8_t state, std::uint8_t fixed) {
    FV_boundary_contour_vertex_class& v = FV_add_boundary_contour_vertex(plane, at);
    v.plane_ID_1 = a;
    v.plane_ID_2 = b;
    v.vertex_state = state;
    v.fixed = fixed;
  };
  corner(1, 1, 2, wanted_in_contour, edge_ordinary);
  corner(2, 2, 3, ordinary_in_contour, edge_wanted);
  FV_match_boundary_contour(&plane, {.match = true});
  const auto& contour = plane.boundary_contour_vertices;
  EXPECT_EQ(contour[0]->ve_vertex, records[0].get()) << "the record numbered " << again << ", not " << first;
  EXPECT_EQ(contour[1]->ve_vertex, records[1].get());
  EXPECT_EQ(records[0]->vertex_state, wanted_in_contour);
  EXPECT_EQ(records[2]->vertex_state, wanted_in_contour) << "every record of the corner takes its state";
  const VE_graph_type& graph = plane.ve_graph;
  EXPECT_EQ(graph.edges[0].info.fixed, edge_wanted) << "the edge from the corner's record to the next one";
  EXPECT_EQ(graph.edges[1].info.fixed, edge_ordinary);
}

TEST_F(HandMadeGraph, TrialsThatTakeTheirRunsFromTheTrialWithoutExclusionsFindWhatMakingEveryRunFinds) {
  // Each shortcut of the search alone and together, against a search that makes every run to its target.
  std::mt19937 random(23);
  const auto weights = [this] {
    std::vector<std::int32_t> all;
    for (const VE_edge& e : plane.ve_graph.edges) all.push_back(e.weight);
    return all;
  };
  const auto trace = [&](bool share, bool stop, bool bounded) {
    FV_contour_trials_share_runs = share;
    FV_contour_runs_stop_at_bound = stop;
    FV_contour_runs_bounded_from_wanted = bounded;
    std::pair traced{numbers(FV_trace_contour_path(plane.ve_graph)), weights()};
    FV_contour_trials_share_runs = true;
    FV_contour_runs_stop_at_bound = true;
    FV_contour_runs_bounded_from_wanted = true;
    return traced;
  };
  struct shortcuts {
    bool share;
    bool stop;
    bool bounded;
  };
  // The later grids are larger with few wanted vertices: most of their trials end in a run that finds nothing near
  // enough, some only just, and the runs of the others settle a small part of the graph. The last are even, and their
  // runs choose among equally short paths.
  for (int grid = 0; grid < 110; ++grid) {
    random_grid(random, grid < 60 ? 0 : 4, grid >= 90);
    if (grid >= 60) keep_wanted(4 + grid % (grid < 90 ? 4 : 6));
    const auto every_run = trace(false, false, false);
    for (const auto& [share, stop, bounded] : {shortcuts{true, false, false},
                                               {false, true, false},
                                               {true, true, false},
                                               {false, true, true},
                                               {true, true, true}}) {
      EXPECT_EQ(trace(share, stop, bounded), every_run)
          << "grid " << grid << (share ? ", shared" : "") << (stop ? ", stopped" : "") << (bounded ? ", bounded" : "");
    }
  }
}

TEST_F(HandMadeGraph, ATraceTakenAgainIsMadeAfreshWhenAnythingThatItReadsOfTheGraphChanged) {
  std::mt19937 random(31);
  const auto any = [&random](std::size_t count) { return static_cast<std::size_t>(random() % count); };
  const std::uint64_t default_limit = FV_contour_search_work_limit;
  VE_graph_type& graph = plane.ve_graph;
  const auto weights = [&graph] {
    std::vector<std::int32_t> all;
    for (const VE_edge& edge : graph.edges) all.push_back(edge.weight);
    return all;
  };
  const auto any_vertex = [&]() -> intersection_vertex_type& {
    return *graph.vertices[1 + any(static_cast<std::size_t>(graph.vertex_count))];
  };
  // The first vertex in the state from one picked at random on, round the numbers.
  const auto any_vertex_in = [&](std::uint8_t state) -> intersection_vertex_type& {
    const auto count = static_cast<std::size_t>(graph.vertex_count);
    const std::size_t start = any(count);
    for (std::size_t k = 0; k + 1 < count; ++k) {
      intersection_vertex_type& vertex = *graph.vertices[1 + (start + k) % count];
      if (vertex.vertex_state == state) return vertex;
    }
    return *graph.vertices[1 + (start + count - 1) % count];
  };
  const struct {
    const char* what;
    std::function<void()> make;
  } changes[] = {
      {"an edge of another class",
       [&] {
         VE_edge& edge = graph.edges[any(graph.edges.size())];
         edge.info.fixed = static_cast<std::uint8_t>((edge.info.fixed + 1) % 3);
       }},
      {"a vertex in another state",
       [&] {
         intersection_vertex_type& vertex = any_vertex();
         vertex.vertex_state = static_cast<std::uint8_t>((vertex.vertex_state + 1) % 3);
       }},
      {"another vertex wanted in place of one",
       [&] {
         intersection_vertex_type& was = any_vertex_in(wanted_in_contour);
         intersection_vertex_type& now = any_vertex_in(ordinary_in_contour);
         std::swap(was.vertex_state, now.vertex_state);
       }},
      {"a vertex moved", [&] { any_vertex().point.x += 60; }},
      {"an edge to another vertex",
       [&] {
         VE_edge& edge = graph.edges[any(graph.edges.size())];
         edge.to = edge.from == 1 ? 2 : 1;
       }},
  };
  for (const auto& change : changes) {
    int differed = 0;
    for (int grid = 0; grid < 40; ++grid) {
      random_grid(random);
      VE_kept_trace kept;
      const std::vector<std::int32_t> first = numbers(FV_trace_contour_path_again(graph, kept));
      const std::vector<std::int32_t> first_weights = weights();
      ASSERT_EQ(first, numbers(FV_trace_contour_path(graph)));
      // Taken again, the trace makes no search, which could not do the least work here, and leaves its weights.
      for (VE_edge& edge : graph.edges) edge.weight = -1;
      FV_contour_search_work_limit = 0;
      EXPECT_EQ(numbers(FV_trace_contour_path_again(graph, kept)), first);
      FV_contour_search_work_limit = default_limit;
      EXPECT_EQ(weights(), first_weights);
      change.make();
      const std::vector<std::int32_t> fresh = numbers(FV_trace_contour_path(graph));
      const std::vector<std::int32_t> fresh_weights = weights();
      EXPECT_EQ(numbers(FV_trace_contour_path_again(graph, kept)), fresh) << change.what << ", grid " << grid;
      EXPECT_EQ(weights(), fresh_weights) << change.what << ", grid " << grid;
      if (fresh != first) ++differed;
    }
    // The change gave another path often enough for a trace wrongly taken again to show.
    EXPECT_GT(differed, 4) << change.what;
  }
}

TEST_F(HandMadeGraph, ACheckTakesThePathOfTheLastSearchForLostVerticesOnlyWhileTheGraphReadsAsItDidForThatSearch) {
  // The plane has no nodes: the check makes every vertex but those it keeps ordinary, and traces once.
  std::mt19937 random(37);
  const std::uint64_t default_limit = FV_contour_search_work_limit;
  VE_graph_type& graph = plane.ve_graph;
  const auto contour = [this] {
    std::vector<std::int32_t> found;
    for (const auto& v : plane.boundary_contour_vertices) found.push_back(v->ve_vertex ? v->ve_vertex->number : 0);
    return found;
  };
  const auto weights = [&graph] {
    std::vector<std::int32_t> all;
    for (const VE_edge& edge : graph.edges) all.push_back(edge.weight);
    return all;
  };
  // The check of a plane whose search for lost vertices was never made.
  const auto fresh_check = [&](const std::vector<std::int32_t>& kept) {
    const VE_kept_trace last = std::exchange(plane.lost_vertex_trace, {});
    FV_check_contour(plane, kept);
    plane.lost_vertex_trace = last;
    return std::pair{contour(), weights()};
  };
  const struct {
    const char* what;
    std::function<void(std::vector<std::int32_t>&)> make;
  } changes[] = {
      {"an edge of another class",
       [&](std::vector<std::int32_t>&) {
         VE_edge& edge = graph.edges[random() % graph.edges.size()];
         edge.info.fixed = static_cast<std::uint8_t>((edge.info.fixed + 1) % 3);
       }},
      {"another vertex kept",
       [&](std::vector<std::int32_t>& kept) {
         kept.push_back(1 + static_cast<std::int32_t>(random() % static_cast<unsigned>(graph.vertex_count)));
       }},
      {"a vertex moved",
       [&](std::vector<std::int32_t>&) {
         graph.vertices[1 + random() % static_cast<unsigned>(graph.vertex_count)]->point.x += 60;
       }},
  };
  for (const auto& change : changes) {
    int differed = 0;
    for (int grid = 0; grid < 40; ++grid) {
      random_grid(random);
      std::vector<std::int32_t> kept;
      for (std::int32_t v = 1; v <= graph.vertex_count; ++v) {
        if (graph.vertices[static_cast<std::size_t>(v)]->vertex_state == wanted_in_contour) kept.push_back(v);
      }
      // The search for lost vertices found the graph as the check leaves it before it traces.
      const std::vector<std::uint8_t> states = [&] {
        std::vector<std::uint8_t> all;
        for (std::int32_t v = 1; v <= graph.vertex_count; ++v) {
          all.push_back(graph.vertices[static_cast<std::size_t>(v)]->vertex_state);
          graph.vertices[static_cast<std::size_t>(v)]->vertex_state = ordinary_in_contour;
        }
        for (const std::int32_t v : kept) graph.vertices[static_cast<std::size_t>(v)]->vertex_state = wanted_in_contour;
        return all;
      }();
      plane.lost_vertex_trace = {};
      const std::vector<std::int32_t> searched = numbers(FV_trace_contour_path_again(graph, plane.lost_vertex_trace));
      const auto put_back_states = [&] {
        for (std::int32_t v = 1; v <= graph.vertex_count; ++v) {
          graph.vertices[static_cast<std::size_t>(v)]->vertex_state = states[static_cast<std::size_t>(v - 1)];
        }
      };
      put_back_states();
      const auto first = fresh_check(kept);
      ASSERT_EQ(first.first, searched) << "grid " << grid;
      // The same graph: the check takes that search's path, making no search, which could not do the least work.
      put_back_states();
      for (VE_edge& edge : graph.edges) edge.weight = -1;
      FV_contour_search_work_limit = 0;
      EXPECT_NO_THROW(FV_check_contour(plane, kept)) << "grid " << grid;
      FV_contour_search_work_limit = default_limit;
      EXPECT_EQ(std::pair(contour(), weights()), first) << "grid " << grid;
      // Another graph, or other vertices kept: the check searches as if there had been no search before.
      put_back_states();
      change.make(kept);
      const std::vector<std::uint8_t> changed_states = [&] {
        std::vector<std::uint8_t> all;
        for (std::int32_t v = 1; v <= graph.vertex_count; ++v)
          all.push_back(graph.vertices[static_cast<std::size_t>(v)]->vertex_state);
        return all;
      }();
      const auto fresh = fresh_check(kept);
      for (std::int32_t v = 1; v <= graph.vertex_count; ++v) {
        graph.vertices[static_cast<std::size_t>(v)]->vertex_state = changed_states[static_cast<std::size_t>(v - 1)];
      }
      FV_check_contour(plane, kept);
      EXPECT_EQ(std::pair(contour(), weights()), fresh) << change.what << ", grid " << grid;
      if (fresh.first != first.first) ++differed;
    }
    // The change gave another path often enough for a path wrongly taken from the search before to show.
    EXPECT_GT(differed, 4) << change.what;
  }
}

TEST_F(HandMadeGraph, ASearchGivesUpAtTheSameWorkOnTheWorkersAloneAndWhetherItsTrialsShareRuns) {
  const int processors = maximum_processors_setting();
  std::mt19937 random(29);
  int searched = 0;
  for (int grid = 0; grid < 12; ++grid) {
    random_grid(random);
    const std::uint64_t on_workers = least_work_to_trace();
    FV_contour_trials_share_runs = false;
    const std::uint64_t every_run = least_work_to_trace();
    FV_contour_trials_share_runs = true;
    set_maximum_processors_setting(1);
    const std::uint64_t alone = least_work_to_trace();
    set_maximum_processors_setting(processors);
    EXPECT_EQ(alone, on_workers) << "grid " << grid;
    EXPECT_EQ(every_run, on_workers) << "grid " << grid;
    if (on_workers > 1) ++searched;
  }
  EXPECT_GT(searched, 6) << "most grids needed a search";
}

TEST_F(HandMadeGraph, ASearchHelpedByIdleThreadsOfItsLoopFindsAndCountsWhatItDoesAlone) {
  if (number_of_processors_used() < 2) GTEST_SKIP() << "needs two processors";
  const auto weights = [this] {
    std::vector<std::int32_t> all;
    for (const VE_edge& e : plane.ve_graph.edges) all.push_back(e.weight);
    return all;
  };
  // The path, the final weights, and the least work within which the trace ends.
  const auto traced = [&] {
    const std::uint64_t ends = least_work_to_trace();
    return std::tuple{numbers(FV_trace_contour_path(plane.ve_graph)), weights(), ends};
  };
  // The trace as the last index of a loop whose other indices are done, their threads idle. Those wait for it to
  // begin: a loop's caller that runs out of indices takes no more threads in.
  const auto in_a_loop = [&] {
    std::tuple<std::vector<std::int32_t>, std::vector<std::int32_t>, std::uint64_t> found;
    bool helped = false;
    std::atomic<bool> begun = false;
    parallel_for(4, [&](std::size_t index) {
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
      const auto before_deadline = [&] { return std::chrono::steady_clock::now() < deadline; };
      if (index < 3) {
        while (!begun && before_deadline()) std::this_thread::yield();
        return;
      }
      begun = true;
      while (!idle_help_at_hand() && before_deadline()) std::this_thread::yield();
      helped = idle_help_at_hand();
      found = traced();
    });
    EXPECT_TRUE(helped) << "no thread of the loop was idle";
    return found;
  };
  std::mt19937 random(37);
  for (int grid = 0; grid < 6; ++grid) {
    random_grid(random, 4);
    const auto helped = in_a_loop();
    const scoped_worker_limit one(1);
    EXPECT_EQ(traced(), helped) << "grid " << grid;
  }
}

class ContourGraphs : public SubdivisionModel {};

TEST_F(ContourGraphs, ANewPlaneIsTracedThroughTheCornersOfTheBoxAndTheTracesOnTheWay) {
  box_ship();
  BSP_assign_free_spaces(nullptr);
  FV_physical_plane_class& deck = insert_plane(vector_make(0, 0, 1, -5));
  std::unique_ptr<FV_physical_plane_class> made =
      FV_new_plane_with_contour(RV_make_plane_equation(vector_make(1, 0, 0, -40)));
  const auto& contour = made->boundary_contour_vertices;
  ASSERT_FALSE(contour.empty());
  EXPECT_EQ(contour.front()->ve_vertex, contour.back()->ve_vertex) << "a traced contour closes";
  // The corners on two faces of the box are wanted, those where the deck meets the walls are passed on the way.
  std::set<std::pair<int, int>> wanted;
  std::set<std::pair<int, int>> passed;
  for (const auto& v : contour) {
    const std::pair<int, int> name{std::min(v->plane_ID_1, v->plane_ID_2), std::max(v->plane_ID_1, v->plane_ID_2)};
    (v->vertex_state == 2 ? wanted : passed).insert(name);
  }
  EXPECT_EQ(wanted, (std::set<std::pair<int, int>>{{3, 5}, {3, 6}, {4, 5}, {4, 6}}));
  EXPECT_EQ(passed, (std::set<std::pair<int, int>>{{3, deck.ID}, {4, deck.ID}}));
  for (const auto& v : contour) {
    ASSERT_TRUE(v->ve_vertex);
    EXPECT_NEAR(v->ve_vertex->point.x, 40, 1e-9);
  }
}

TEST_F(ContourGraphs, TheWalkTakesOnlyTheFacesItCrosses) {
  box_ship();
  BSP_assign_free_spaces(nullptr);
  FV_physical_plane_class& deck = insert_plane(vector_make(0, 0, 1, -5));
  FV_physical_plane_class& bulkhead = insert_plane(vector_make(1, 0, 0, -30));
  const auto traces_on = [](FV_physical_plane_class& plane, const FV_physical_plane_class& of) {
    int found = 0;
    for (const intersection_connection_type& segment : plane.trace_segments)
      found += segment.node->physical_plane == &of;
    return found;
  };
  const struct {
    const char* what;
    vector_type0 plane;
    int deck_traces;
    bool sections;
  } cases[] = {
      // Within 1e-7 of the deck it goes below the deck only, where it touches the spaces and cuts none.
      {"on the deck", vector_make(0, 0, 1, -5 - 5e-8), 0, false},
      {"just above the deck", vector_make(0, 0, 1, -5.001), 0, true},
      // Through one corner of the bulkhead's faces only: the corner is judged by its neighbour.
      {"through a corner", vector_make(0, 1, 1, 10), 0, false},
      {"across the ship", vector_make(0, 1, 0, 0), 1, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::unique_ptr<FV_physical_plane_class> plane = FV_new_physical_plane(false);
    FV_set_plane_definition(*plane, RV_make_plane_equation(c.plane));
    FV_boundary_contours(BSP_tree_root.get(), true, true, true, plane.get());
    EXPECT_EQ(traces_on(*plane, deck), c.deck_traces);
    EXPECT_EQ(!plane->leaf_sections.empty(), c.sections);
    if (std::string(c.what) == "through a corner") {
      EXPECT_EQ(traces_on(*plane, bulkhead), 0);
    }
    // Every vertex of the graph holds the record numbered as it is.
    for (std::int32_t v = 1; v <= plane->ve_graph.vertex_count; ++v) {
      EXPECT_EQ(plane->ve_graph.vertices[static_cast<std::size_t>(v)]->number, v);
    }
  }
}

TEST_F(ContourGraphs, CoincidingPlanesClaimTheirOwnSpaces) {
  box_ship();
  BSP_assign_free_spaces(nullptr);
  FV_physical_plane_class& bulkhead = insert_plane(vector_make(1, 0, 0, -30));
  // Two decks at one height, on either side of the bulkhead, and one through the ship: in the list, not yet in the
  // subdivision.
  const auto deck = [](std::vector<FV_physical_plane_class*> ring) -> FV_physical_plane_class& {
    FV_physical_plane_class& made = FV_insert_new_physical_plane(FV_number_of_physical_planes() + 1);
    FV_set_plane_definition(made, RV_make_plane_equation(vector_make(0, 0, 1, -5)));
    for (std::size_t i = 0; i < ring.size(); ++i) {
      FV_boundary_contour_vertex_class& v = FV_add_boundary_contour_vertex(made, static_cast<std::int32_t>(i + 1));
      v.plane_ID_1 = ring[i]->ID;
      v.plane_ID_2 = ring[(i + 1) % ring.size()]->ID;
      v.fixed = 1;
      v.vertex_state = 2;
    }
    FV_boundary_contours(BSP_tree_root.get(), true, true, false, &made);
    return made;
  };
  FV_physical_plane_class& aft = *FV_physical_plane(1);
  FV_physical_plane_class& fore = *FV_physical_plane(2);
  FV_physical_plane_class& ps = *FV_physical_plane(3);
  FV_physical_plane_class& sb = *FV_physical_plane(4);
  FV_physical_plane_class& aft_deck = deck({&aft, &ps, &bulkhead, &sb});
  FV_physical_plane_class& fore_deck = deck({&bulkhead, &ps, &fore, &sb});
  const std::vector<BSP_node_type*> claimed = FV_coincident_plane_spaces(aft_deck);
  ASSERT_FALSE(claimed.empty());
  EXPECT_TRUE(fore_deck.sections_classified) << "the other deck was classified first";
  for (const BSP_node_type* leaf : claimed) {
    for (const vertex_type* v : vertices_of(leaf->space_solid.solid.get())) EXPECT_GE(v->point.x, 30 - 1e-9);
  }
  // Classified strictly, neither deck claims a space of the other; a deck through the ship overlaps both.
  EXPECT_EQ(FV_match_boundary_contour(&aft_deck, {.classify = true, .strict = true}), 1);
  EXPECT_FALSE(aft_deck.overlaps_coincident_plane);
  FV_physical_plane_class& through = deck({&aft, &ps, &fore, &sb});
  EXPECT_EQ(FV_match_boundary_contour(&through, {.classify = true, .strict = true}), 0);
  EXPECT_TRUE(through.overlaps_coincident_plane);
  EXPECT_EQ(FV_match_boundary_contour(&through, {.classify = true}), 2);
}

TEST_F(ContourGraphs, ARemovalWithoutRebuildLeavesTheOtherContoursAsTheyWere) {
  box_ship();
  BSP_assign_free_spaces(nullptr);
  FV_physical_plane_class& bulkhead = insert_plane(vector_make(1, 0, 0, -30));
  FV_physical_plane_class& deck = insert_partial_plane(
      vector_make(0, 0, 1, -5), {FV_physical_plane(1), FV_physical_plane(3), &bulkhead, FV_physical_plane(4)});
  const std::int32_t gone = bulkhead.ID;
  const auto names = contour_names(deck);
  int calls = 0;
  FV_remove_physical_plane(FV_index_of_physical_plane(&bulkhead), false, false, false,
                           [&calls](std::string_view, int) { ++calls; });
  EXPECT_EQ(contour_names(deck), names);
  EXPECT_TRUE(
      std::any_of(names.begin(), names.end(), [&](const auto& n) { return n.first == gone || n.second == gone; }));
  EXPECT_EQ(FV_physical_plane_with_ID(gone), nullptr);
  EXPECT_EQ(calls, 4) << "opened, two steps, closed";
}

TEST_F(ContourGraphs, TheCheckOfAPartialDeckKeepsItsContourOnItsFaces) {
  box_ship();
  BSP_assign_free_spaces(nullptr);
  FV_physical_plane_class& aft = insert_plane(vector_make(1, 0, 0, -30));
  FV_physical_plane_class& fore = insert_plane(vector_make(1, 0, 0, -60));
  FV_physical_plane_class& deck =
      insert_partial_plane(vector_make(0, 0, 1, -5), {&aft, FV_physical_plane(3), &fore, FV_physical_plane(4)});
  // The deck cuts the spaces fore and aft of its bulkheads, where it bounds none.
  FV_boundary_contours(BSP_tree_root.get(), true, true, true, &deck);
  ASSERT_FALSE(deck.leaf_sections.empty());
  EXPECT_TRUE(FV_check_contour(deck));
  std::set<std::pair<int, int>> wanted;
  for (const auto& v : deck.boundary_contour_vertices) {
    if (v->vertex_state == 2)
      wanted.insert({std::min(v->plane_ID_1, v->plane_ID_2), std::max(v->plane_ID_1, v->plane_ID_2)});
  }
  EXPECT_EQ(wanted, (std::set<std::pair<int, int>>{{3, aft.ID}, {3, fore.ID}, {4, aft.ID}, {4, fore.ID}}));
  for (const intersection_solid_type& section : deck.leaf_sections) {
    EXPECT_EQ(section.new_in_contour, section.centroid.x > 30 && section.centroid.x < 60) << section.centroid.x;
  }
  BSP_regenerate(BSP_tree_root, FV_physical_plane_list, true, lost_space_repair::remove, false, nullptr);
  expect_sound_subdivision("regenerated after the check");
  for (const BSP_node_type* node : deck.leaf_nodes) {
    for (const grens_vertex_type& corner : node->face_vertices) {
      EXPECT_GE(corner.ship_point.x, 30 - 1e-6);
      EXPECT_LE(corner.ship_point.x, 60 + 1e-6);
    }
  }
}

TEST_F(ContourGraphs, TheCheckTracesAPartialDeckAgainAlongTheSideOfAFaceThatItsContourMissed) {
  box_ship();
  BSP_assign_free_spaces(nullptr);
  FV_physical_plane_class& aft = insert_plane(vector_make(1, 0, 0, -30));
  FV_physical_plane_class& fore = insert_plane(vector_make(1, 0, 0, -60));
  insert_plane(vector_make(1, 0, 0, -58));
  FV_physical_plane_class& deck =
      insert_partial_plane(vector_make(0, 0, 1, -5), {&aft, FV_physical_plane(3), &fore, FV_physical_plane(4)});
  FV_boundary_contours(BSP_tree_root.get(), true, true, true, &deck);
  ASSERT_EQ(deck.leaf_nodes.size(), 2u);
  // Only the corners on the aft bulkhead wanted: the shortest ring through them closes across the bulkhead at 58 m,
  // and the face of the deck between it and the fore bulkhead lies outside. Its side on the fore bulkhead, the one side
  // that no other face of the deck has, is made wanted, and the ring along it is then the shorter.
  VE_graph_type& graph = deck.ve_graph;
  for (std::int32_t v = 1; v <= graph.vertex_count; ++v) {
    intersection_vertex_type& record = *graph.vertices[static_cast<std::size_t>(v)];
    record.vertex_state = std::abs(record.point.x - 30) < 1e-6 ? wanted_in_contour : ordinary_in_contour;
  }
  EXPECT_TRUE(FV_check_contour(deck));
  double aft_most = 1e9;
  double fore_most = -1e9;
  for (const auto& v : deck.boundary_contour_vertices) {
    ASSERT_NE(v->ve_vertex, nullptr);
    aft_most = std::min(aft_most, v->ve_vertex->point.x);
    fore_most = std::max(fore_most, v->ve_vertex->point.x);
  }
  EXPECT_NEAR(aft_most, 30, 1e-6);
  EXPECT_NEAR(fore_most, 60, 1e-6);
}

TEST_F(ContourGraphs, ACornerOfPlanesEndingOnEachOtherIsFoundAmongTheNodesNearItAsAmongAllNodes) {
  box_ship();
  BSP_assign_free_spaces(nullptr);
  FV_physical_plane_class& aft = insert_plane(vector_make(1, 0, 0, -30));
  FV_physical_plane_class& fore = insert_plane(vector_make(1, 0, 0, -60));
  insert_partial_plane(vector_make(0, 0, 1, -5), {&aft, FV_physical_plane(3), &fore, FV_physical_plane(4)});
  insert_plane(vector_make(0, 1, 0, -2));
  insert_plane(vector_make(0.3, 0, 1, -12));
  // Whether a face of the plane and one of the other two holds the point where the three meet, every node read.
  const auto held_by_faces = [](FV_physical_plane_class& plane, FV_physical_plane_class& first,
                                FV_physical_plane_class& second) {
    const vector_type0 a = unit_plane(FV_absolute_plane_equation(plane));
    const vector_type0 b = unit_plane(FV_absolute_plane_equation(first));
    const vector_type0 c = unit_plane(FV_absolute_plane_equation(second));
    const double volume = dot3(a, vector_cross_product(b, c));
    if (std::abs(volume) < 1e-9) return false;
    vector_type0 point = vector_scale(vector_add(vector_add(vector_scale(vector_cross_product(b, c), a.w),
                                                            vector_scale(vector_cross_product(c, a), b.w)),
                                                 vector_scale(vector_cross_product(a, b), c.w)),
                                      -1 / volume);
    point.w = 1;
    bool on_own = false;
    bool on_other = false;
    BSP_for_each_node(BSP_tree_root.get(), [&](BSP_node_type& node) {
      if (node.is_leaf() || node.face_vertices.size() < 3) return;
      if (node.physical_plane != &plane && node.physical_plane != &first && node.physical_plane != &second) return;
      std::vector<vector_type0> ring;
      for (const grens_vertex_type& corner : node.face_vertices) ring.push_back(corner.ship_point);
      const bool holds = point_in_polygon(point, ring, unit_plane(BSP_node_equation(node)),
                                          point_projection::onto_plane) != ring_location::outside;
      (node.physical_plane == &plane ? on_own : on_other) |= holds;
    });
    return on_own && on_other;
  };
  int held = 0;
  int not_held = 0;
  for (const auto& plane : FV_physical_plane_list) {
    for (const auto& first : FV_physical_plane_list) {
      for (const auto& second : FV_physical_plane_list) {
        if (first->ID >= second->ID || first == plane || second == plane) continue;
        const FV_boundary_contour_vertex_class vertex{.plane_ID_1 = first->ID, .plane_ID_2 = second->ID};
        const bool expected = held_by_faces(*plane, *first, *second);
        (expected ? held : not_held) += 1;
        EXPECT_EQ(FV_corner_of_planes_ending_on_each_other(BSP_tree_root.get(), *plane, vertex), expected)
            << plane->ID << " at " << first->ID << ", " << second->ID;
      }
    }
  }
  EXPECT_GT(held, 20);
  EXPECT_GT(not_held, 20);
}

}  // namespace
}  // namespace sombrelk
