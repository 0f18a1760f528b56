// The grid over a plane's traces against a pass over every trace: the same answer for points on, beside and far from
// the traces, whatever traces it is told to try first. And the joining of ends along lines where a record ends more
// than one trace.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <tuple>
#include <vector>

#include "geom/line.hpp"
#include "layout/subdivision/detail/graph_of_traces.hpp"
#include "layout/subdivision/detail/trace_grid.hpp"

namespace sombrelk {
namespace {

constexpr double within = 0.001;

/// A plane with traces between the given ends, two records to a trace.
std::unique_ptr<FV_physical_plane_class> plane_with_traces(
    const std::vector<std::pair<vector_type0, vector_type0>>& ends) {
  auto plane = std::make_unique<FV_physical_plane_class>();
  for (const auto& [a, b] : ends) {
    for (const vector_type0& point : {a, b}) {
      auto record = std::make_unique<intersection_vertex_type>();
      record->point = point;
      plane->ve_vertices.push_back(std::move(record));
    }
    const auto last = static_cast<std::int32_t>(plane->ve_vertices.size());
    plane->trace_segments.push_back({.vertex_1 = last - 1, .vertex_2 = last});
  }
  return plane;
}

bool near_any(const std::vector<std::pair<vector_type0, vector_type0>>& ends, const vector_type0& point) {
  for (const auto& [a, b] : ends) {
    if (point_segment_distance(point, a, b).distance < within) return true;
  }
  return false;
}

TEST(TraceGrid, FindsATraceNearAPointWhereAPassOverAllFindsOneWhicheverItTriesFirst) {
  std::mt19937 random(7);
  std::uniform_real_distribution<double> across(-20, 20);
  std::uniform_real_distribution<double> beside(-2 * within, 2 * within);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // Short traces along the axes of a grid, which meet at its corners as a plane's traces do, a few askew, one of no
  // length; and the same with one end that is not a number, which no box holds.
  std::vector<std::pair<vector_type0, vector_type0>> ends;
  for (int i = 0; i < 400; ++i) {
    const double x = std::round(across(random));
    const double y = std::round(across(random));
    const vector_type0 start = vector_make(x, y, 1);
    ends.emplace_back(start, i % 3 == 0 ? vector_make(x + 1, y, 1) : vector_make(x, y + 1, 1));
  }
  for (int i = 0; i < 20; ++i) {
    ends.emplace_back(vector_make(across(random), across(random), 1), vector_make(across(random), across(random), 1));
  }
  ends.emplace_back(vector_make(3.5, 3.5, 1), vector_make(3.5, 3.5, 1));
  std::vector<std::pair<vector_type0, vector_type0>> with_nan = ends;
  with_nan.emplace_back(vector_make(nan, 0, 1), vector_make(0, 0, 1));
  for (const auto* traces : {&ends, &with_nan}) {
    SCOPED_TRACE(traces == &ends ? "finite" : "one end not a number");
    const trace_grid grid(*plane_with_traces(*traces), within);
    // Now and then one beyond the last.
    std::uniform_int_distribution<std::size_t> any_trace(0, traces->size() + 2);
    int near = 0;
    for (int n = 0; n < 20000; ++n) {
      // The middle of a trace, a point just beside one, or anywhere; the traces tried first are now and then the one
      // whose middle it was.
      const std::size_t k = any_trace(random) % traces->size();
      const auto& [a, b] = (*traces)[k];
      const vector_type0 middle = vector_scale(vector_add(a, b), 0.5);
      vector_type0 point = middle;
      if (n % 3 == 1) point = vector_make(middle.x + beside(random), middle.y + beside(random), 1 + beside(random));
      if (n % 3 == 2) point = vector_make(across(random), across(random), 1);
      const bool want = near_any(*traces, point);
      near += want;
      ASSERT_EQ(grid.near_a_trace(point), want) << n;
      ASSERT_EQ(grid.near_a_trace(point, {n % 2 ? k : any_trace(random), any_trace(random), any_trace(random)}), want)
          << n;
    }
    // Both answers were tried often.
    EXPECT_GT(near, 5000);
    EXPECT_LT(near, 19000);
  }
}

TEST(JoiningOfTraces, APairOfEndsIsJoinedOnceWhereARecordThatEndsTwoVerticesLiesTwiceOnALine) {
  std::array<std::unique_ptr<FV_physical_plane_class>, 4> planes;
  std::array<BSP_node_type, 4> nodes;
  std::vector<std::unique_ptr<FV_physical_plane_class>> listed_before;
  listed_before.swap(FV_physical_plane_list);
  for (int i = 0; i < 4; ++i) {
    FV_physical_plane_list.push_back(std::make_unique<FV_physical_plane_class>());
    FV_physical_plane_list.back()->ID = i + 1;
    nodes[static_cast<std::size_t>(i)].physical_plane = FV_physical_plane_list.back().get();
  }
  FV_physical_plane_class plane;
  // Along the line of plane 1: a and c on one point, which a trace of plane 1 leaves for b.
  const auto record = [&](double x, int other) {
    auto made = std::make_unique<intersection_vertex_type>();
    made->point = vector_make(x, 0, 0);
    made->own_node = &nodes[0];
    made->other_node = &nodes[static_cast<std::size_t>(other - 1)];
    plane.ve_vertices.push_back(std::move(made));
    return plane.ve_vertices.back().get();
  };
  intersection_vertex_type& a = *record(0, 2);
  intersection_vertex_type& c = *record(0, 3);
  intersection_vertex_type& b = *record(4, 4);
  plane.trace_segments = {{.vertex_1 = 1, .vertex_2 = 3}};
  // Record a ends vertices 1 and 3, so the line reads a, c, a, b: the pair of a and c comes twice.
  for (intersection_vertex_type* end : {&a, &c, &a, &b}) VE_add_vertex(plane.ve_graph, *end);
  join_along_lines(plane);
  FV_physical_plane_list.swap(listed_before);
  std::vector<std::tuple<std::int32_t, std::int32_t, std::int32_t>> edges;
  for (const VE_edge& e : plane.ve_graph.edges) edges.emplace_back(e.from, e.to, e.info.plane->ID);
  EXPECT_EQ(edges, (std::vector<std::tuple<std::int32_t, std::int32_t, std::int32_t>>{{3, 2, 1}, {3, 4, 1}}));
}

}  // namespace
}  // namespace sombrelk
