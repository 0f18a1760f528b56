// The layouts that the subdivision's benchmark builds, on each of its hulls and on a box of 100 x 10 x 10 m: once their
// planes are in, every full plane divides every leaf whose part of the hull it crosses.

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "base/threads/parallel_for.hpp"
#include "tests/shared/hull/test_hulls.hpp"
#include "tests/shared/layout/bench_layouts.hpp"
#include "tests/shared/layout/hull_clip.hpp"
#include "tests/shared/layout/subdivision_model.hpp"

namespace sombrelk {
namespace {

TEST(HullColumns, HoldWhatTheTetrahedraOfTheSameMeshHold) {
  // The columns below the triangles against the tetrahedra from the centre to them, whole and cut by half-spaces of
  // every kind, on both meshes that the checks below clip.
  const std::vector<vector_type0> cuts[] = {
      {},
      {vector_make(1, 0, 0, -37.5)},
      {vector_make(-1, 0, 0, 20), vector_make(0, 0, 1, -3), vector_make(0, 1, 0, 0)},
      {vector_make(0.02, 1, 0.3, -0.6), vector_make(0, 0, -1, 6.2)},
      {vector_make(-0.3, 0.2, -1, 4)}};
  for (const facet_mesh& mesh : {sheer_ship::triangles(), wigley::triangles(80, 40)}) {
    const hull_clip tetrahedra = hull_clip::of_mesh(mesh);
    const hull_clip columns = hull_clip::of_mesh_columns(mesh);
    for (const auto& half_spaces : cuts) {
      SCOPED_TRACE(fmt::format("{} points, {} half-spaces", mesh.points.size(), half_spaces.size()));
      const double expected = tetrahedra.volume_within(half_spaces);
      EXPECT_GT(expected, 1);
      EXPECT_NEAR(columns.volume_within(half_spaces), expected, 1e-9 * expected);
      EXPECT_NEAR(columns.within(half_spaces).volume_within({}), expected, 1e-9 * expected);
      EXPECT_NEAR(columns.within(half_spaces).volume_beyond(vector_make(0, 0, 1, -5), 1e-6),
                  tetrahedra.within(half_spaces).volume_beyond(vector_make(0, 0, 1, -5), 1e-6), 1e-9 * expected);
    }
  }
}

/// The box, whose whole extent box is hull; the Wigley hull of frames and the ship-like mesh of the benchmark.
enum class bench_hull : std::uint8_t { box, wigley, sheer_ship };

/// The benchmark's layouts.
enum class bench_layout : std::uint8_t {
  first_100,     ///< the 100 planes of the first list, some of which stand at one position
  distinct_100,  ///< 100 planes that all stand apart
  distinct_150,  ///< 150 such planes, as many as a large ship has
};

struct bench_case {
  bench_hull hull;
  bench_layout layout;
};

std::string case_name(const testing::TestParamInfo<bench_case>& info) {
  constexpr const char* hulls[] = {"Box", "Wigley", "SheerShip"};
  constexpr const char* layouts[] = {"First100", "Distinct100", "Distinct150"};
  return std::string(hulls[static_cast<int>(info.param.hull)]) + layouts[static_cast<int>(info.param.layout)];
}

class BenchmarkLayoutsDivided : public SubdivisionModel, public testing::WithParamInterface<bench_case> {
 protected:
  BenchmarkLayoutsDivided() {
    switch (GetParam().hull) {
      case bench_hull::box:
        launch(box_frames(100, 5, 10));
        clip = hull_clip::of_box(vector_make(0, -5, 0), vector_make(100, 5, 10));
        break;
      case bench_hull::wigley:
        launch(wigley::polyline_frames());
        // The frames' own offsets, joined by the same straight lines from frame to frame.
        clip = hull_clip::of_mesh_columns(wigley::triangles(80, 40));
        break;
      case bench_hull::sheer_ship: {
        const facet_mesh mesh = sheer_ship::triangles();
        launch(mesh);
        clip = hull_clip::of_mesh_columns(mesh);
        break;
      }
    }
  }

  ~BenchmarkLayoutsDivided() override { clear_layout(); }

  /// A leaf and the full planes, by their places in the list given, that cross its cell of the extent box by more
  /// than `crossing_depth` on both sides: only these can cross its part of the hull, which `leaves_not_divided` clips.
  struct crossed_cell {
    BSP_node_type* leaf;
    std::vector<std::size_t> planes;
  };

  static std::vector<crossed_cell> crossed_cells(const std::vector<vector_type0>& planes) {
    const std::vector<BSP_node_type*> all = leaves();
    std::vector<std::vector<std::size_t>> crossing(all.size());
    parallel_for(all.size(), [&](std::size_t i) {
      polytope cell = polytope::box(ship_extents.minimum, ship_extents.maximum);
      for (const vector_type0& plane : half_spaces_of(*all[i])) {
        cell.keep_below(plane);
        if (cell.faces.empty()) return;
      }
      for (std::size_t k = 0; k < planes.size(); ++k) {
        const double length = vector_length(planes[k]);
        double low = 0;
        double high = 0;
        for (const polytope::face& f : cell.faces) {
          for (const vector_type0& corner : f.ring) {
            const double h = (vector_dot_product(planes[k], corner) + planes[k].w) / length;
            low = std::min(low, h);
            high = std::max(high, h);
          }
        }
        if (low < -crossing_depth && high > crossing_depth) crossing[i].push_back(k);
      }
    });
    std::vector<crossed_cell> found;
    for (std::size_t i = 0; i < all.size(); ++i) {
      if (!crossing[i].empty()) found.push_back({all[i], std::move(crossing[i])});
    }
    return found;
  }

  /// The full planes that pass through leaves' parts of the hull without dividing them, each with how many leaves and
  /// their volume, after `step`; nothing when there are none.
  std::string undivided(const std::string& step) {
    const auto start = std::chrono::steady_clock::now();
    const std::vector<vector_type0> planes = interior_planes();
    const std::vector<crossed_cell> candidates = crossed_cells(planes);
    cells += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    crossings += candidates.size();
    std::vector<std::vector<undivided_leaf>> parts(candidates.size());
    parallel_for(candidates.size(), [&](std::size_t i) {
      std::vector<vector_type0> crossing;
      for (const std::size_t k : candidates[i].planes) crossing.push_back(planes[k]);
      parts[i] = leaves_not_divided(clip, {candidates[i].leaf}, crossing);
      for (undivided_leaf& u : parts[i]) u.plane = candidates[i].planes[u.plane];
    });
    const std::vector<undivided_leaf> found = joined_in_order(std::move(parts));
    checking += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const std::string text = undivided_leaves(found, planes);
    return text.empty() ? text : "after " + step + ": " + text + "\n";
  }

  void insert(const std::vector<vector_type0>& planes) {
    start_layout();
    for (const vector_type0& plane : planes) insert_layout_plane(plane);
    EXPECT_EQ(FV_number_of_physical_planes(), 6 + static_cast<std::int32_t>(planes.size()));
    report += undivided(fmt::format("{} planes", planes.size()));
  }

  hull_clip clip;
  std::string report;
  /// Seconds spent in the checks, and in finding the leaves whose cells a plane crosses, and how many those were.
  double checking = 0;
  double cells = 0;
  std::size_t crossings = 0;
};

TEST_P(BenchmarkLayoutsDivided, EveryFullPlaneDividesEveryLeafItCrosses) {
  switch (GetParam().layout) {
    case bench_layout::first_100:
      insert(layout_planes(100));
      break;
    case bench_layout::distinct_100:
      insert(distinct_layout_planes(100));
      break;
    case bench_layout::distinct_150:
      insert(distinct_layout_planes(150));
      break;
  }
  EXPECT_EQ(report, "");
  RecordProperty("checking_s", fmt::format("{:.2f}", checking));
  RecordProperty("cells_s", fmt::format("{:.2f}", cells));
  RecordProperty("crossed_cells", std::to_string(crossings));
  RecordProperty("leaves", std::to_string(leaves().size()));
}

INSTANTIATE_TEST_SUITE_P(Layouts, BenchmarkLayoutsDivided, testing::ValuesIn([] {
                           std::vector<bench_case> cases;
                           for (const bench_hull hull : {bench_hull::box, bench_hull::wigley, bench_hull::sheer_ship}) {
                             for (const bench_layout layout :
                                  {bench_layout::first_100, bench_layout::distinct_100, bench_layout::distinct_150})
                               cases.push_back({hull, layout});
                           }
                           return cases;
                         }()),
                         case_name);

}  // namespace
}  // namespace sombrelk
