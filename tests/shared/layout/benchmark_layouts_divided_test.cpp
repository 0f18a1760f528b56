// The layouts that the subdivision's benchmark builds and changes, on each of its hulls and on a box of 100 x 10 x 10
// m: after the insertions and after each move and removal, every full plane divides every leaf whose part of the hull
// it crosses.

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "base/threads/parallel_for.hpp"
#include "layout/subdivision/detail/plane_changes.hpp"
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

/// What the benchmark does to a layout once its planes are in.
enum class bench_changes : std::uint8_t {
  moves_on_100,               ///< 100 planes that all stand apart; each of its moves there and back
  moves_and_removals_on_150,  ///< the same on 150, then a plane of each kind removed
  removals_on_100,            ///< the 100 planes of the first list; a plane of each kind removed
  change_sequence,            ///< the 100 planes of the first list; removals, moves, a regeneration and a removal
};

struct bench_case {
  bench_hull hull;
  bench_changes changes;
};

std::string case_name(const testing::TestParamInfo<bench_case>& info) {
  constexpr const char* hulls[] = {"Box", "Wigley", "SheerShip"};
  constexpr const char* changes[] = {"MovesOn100", "MovesAndRemovalsOn150", "RemovalsOn100", "ChangeSequence"};
  return std::string(hulls[static_cast<int>(info.param.hull)]) + changes[static_cast<int>(info.param.changes)];
}

/// The benchmark's moves, each with the words that a failure names it by.
constexpr std::pair<bench_move_kind, const char*> bench_moves[] = {
    {bench_move_kind::bulkhead, "a bulkhead moved by a frame"},
    {bench_move_kind::deck, "a deck moved by 0.2 m"},
    {bench_move_kind::plate, "an angled plate moved by 0.1 m"},
    {bench_move_kind::onto_another, "a bulkhead moved onto the nearest"},
    {bench_move_kind::beside_another, "a bulkhead moved to 10 µm from the nearest"}};

/// What a case does: the layout that it builds, of `layout_planes` or `distinct_layout_planes`, and then its moves
/// there and back, its removals of each kind, or the sequence of edits, in that order.
struct case_steps {
  bool distinct;
  int planes;
  bool moves;
  bool removals;
  bool sequence;
};

/// By `bench_changes`.
constexpr case_steps steps_of_case[] = {{true, 100, true, false, false},
                                        {true, 150, true, true, false},
                                        {false, 100, false, true, false},
                                        {false, 100, false, false, true}};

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

  void moves_there_and_back() {
    for (const auto& [kind, what] : bench_moves) {
      const bench_move move = choose_bench_move(kind);
      const double from = plane_signed_offset(FV_absolute_plane_equation(*move.plane));
      FV_set_plane_position(*move.plane, move.to, false);
      report += undivided(what);
      FV_set_plane_position(*move.plane, from, false);
      report += undivided(std::string(what) + " and back");
    }
  }

  void removals_of_each_kind() {
    constexpr const char* names[] = {"a transverse bulkhead", "a deck", "a longitudinal bulkhead", "an angled plate"};
    for (const auto& [kind, near] : bench_removals) {
      const std::int32_t index = plane_of_kind_near(kind, near);
      ASSERT_NE(index, 0);
      FV_remove_physical_plane(index, true, true, false, [](std::string_view, int) {});
      report += undivided(std::string("the removal of ") + names[static_cast<int>(kind)]);
    }
  }

  void change_sequence() {
    for (const std::int32_t index : bench_sequence_removals) {
      FV_remove_physical_plane(index, true, true, false, [](std::string_view, int) {});
      report += undivided(fmt::format("the removal of plane {}", index));
    }
    for (const auto& [index, position] : bench_sequence_moves) {
      FV_set_plane_position(*FV_physical_plane(index), position, false);
      report += undivided(fmt::format("the move of plane {} to {}", index, position));
    }
    BSP_regenerate(BSP_tree_root, FV_physical_plane_list, true, lost_space_repair::and_assign, false, nullptr);
    report += undivided("the regeneration");
    FV_remove_physical_plane(bench_sequence_last_removal, true, true, false, [](std::string_view, int) {});
    report += undivided(fmt::format("the removal of plane {}", bench_sequence_last_removal));
  }

  hull_clip clip;
  std::string report;
  /// Seconds spent in the checks, and in finding the leaves whose cells a plane crosses, and how many those were.
  double checking = 0;
  double cells = 0;
  std::size_t crossings = 0;
};

TEST_P(BenchmarkLayoutsDivided, EveryFullPlaneDividesEveryLeafItCrosses) {
  const case_steps& steps = steps_of_case[static_cast<int>(GetParam().changes)];
  insert(steps.distinct ? distinct_layout_planes(steps.planes) : layout_planes(steps.planes));
  if (steps.moves) moves_there_and_back();
  if (steps.removals) removals_of_each_kind();
  if (steps.sequence) change_sequence();
  EXPECT_EQ(report, "");
  RecordProperty("checking_s", fmt::format("{:.2f}", checking));
  RecordProperty("cells_s", fmt::format("{:.2f}", cells));
  RecordProperty("crossed_cells", std::to_string(crossings));
  RecordProperty("leaves", std::to_string(leaves().size()));
}

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// Under a sanitizer the 150 planes on the hulls of frames and facets take six minutes each: the box holds them there.
constexpr bool all_hulls_on_150 = false;
#else
constexpr bool all_hulls_on_150 = true;
#endif

INSTANTIATE_TEST_SUITE_P(Layouts, BenchmarkLayoutsDivided, testing::ValuesIn([] {
                           std::vector<bench_case> cases;
                           for (const bench_hull hull : {bench_hull::box, bench_hull::wigley, bench_hull::sheer_ship}) {
                             for (const bench_changes changes :
                                  {bench_changes::moves_on_100, bench_changes::moves_and_removals_on_150,
                                   bench_changes::removals_on_100, bench_changes::change_sequence}) {
                               if (changes == bench_changes::moves_and_removals_on_150 && hull != bench_hull::box &&
                                   !all_hulls_on_150)
                                 continue;
                               cases.push_back({hull, changes});
                             }
                           }
                           return cases;
                         }()),
                         case_name);

}  // namespace
}  // namespace sombrelk
