// The layouts that the subdivision's benchmark builds and changes, on each of its hulls and on a box of 100 x 10 x 10
// m: after the insertions and after each move and removal, every full plane divides every leaf whose part of the hull
// it crosses.

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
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

/// m: a frame of the benchmark's ships, and how near its slip brings a bulkhead to another.
constexpr double frame_spacing = 0.6;
constexpr double slip_distance = 1e-5;

double position_of(FV_physical_plane_class& plane) { return plane_signed_offset(FV_absolute_plane_equation(plane)); }

bool along(FV_physical_plane_class& plane, const vector_type0& normal) {
  return FV_plane_position_kind(plane) == plane_position::interior &&
         std::abs(std::abs(vector_dot_product(FV_absolute_plane_equation(plane), normal)) - 1) < 1e-12;
}

/// The first interior plane of the list of the kind, from the list's middle on, as the benchmark picks the plane it
/// moves.
FV_physical_plane_class& plane_in_the_middle(const std::function<bool(FV_physical_plane_class&)>& kind) {
  const std::size_t n = FV_physical_plane_list.size();
  for (std::size_t k = 0; k < n; ++k) {
    FV_physical_plane_class& plane = *FV_physical_plane_list[(n / 2 + k) % n];
    if (FV_plane_position_kind(plane) == plane_position::interior && kind(plane)) return plane;
  }
  throw std::logic_error("the layout has no plane of the kind");
}

/// The benchmark's moves: a bulkhead by a frame, a deck by 0.2 m, an angled plate by 0.1 m, a bulkhead onto the one
/// nearest it and to 10 µm from it; each the plane and where it goes.
std::vector<std::pair<std::string, std::function<std::pair<FV_physical_plane_class*, double>()>>> bench_moves() {
  const auto bulkhead = [](FV_physical_plane_class& p) { return along(p, vector_make(1, 0, 0)); };
  const auto deck = [](FV_physical_plane_class& p) { return along(p, vector_make(0, 0, 1)); };
  const auto plate = [=](FV_physical_plane_class& p) {
    return !bulkhead(p) && !deck(p) && !along(p, vector_make(0, 1, 0));
  };
  const auto by = [](const std::function<bool(FV_physical_plane_class&)>& kind, double step) {
    return [kind, step] {
      FV_physical_plane_class& p = plane_in_the_middle(kind);
      return std::pair{&p, position_of(p) + step};
    };
  };
  const auto to_nearest = [=](double apart) {
    return [=] {
      FV_physical_plane_class& p = plane_in_the_middle(bulkhead);
      FV_physical_plane_class* nearest = nullptr;
      for (const auto& other : FV_physical_plane_list) {
        if (other.get() == &p || !bulkhead(*other)) continue;
        if (!nearest ||
            std::abs(position_of(*other) - position_of(p)) < std::abs(position_of(*nearest) - position_of(p)))
          nearest = other.get();
      }
      const double there = position_of(*nearest);
      return std::pair{&p, there + (there < position_of(p) ? apart : -apart)};
    };
  };
  return {{"a bulkhead moved by a frame", by(bulkhead, frame_spacing)},
          {"a deck moved by 0.2 m", by(deck, 0.2)},
          {"an angled plate moved by 0.1 m", by(plate, 0.1)},
          {"a bulkhead moved onto the nearest", to_nearest(0)},
          {"a bulkhead moved to 10 µm from the nearest", to_nearest(slip_distance)}};
}

enum class plane_kind : std::uint8_t { transverse, deck, longitudinal, angled };

plane_kind kind_of(FV_physical_plane_class& plane) {
  const vector_type0 e = FV_absolute_plane_equation(plane);
  if (e.y == 0 && e.z == 0) return plane_kind::transverse;
  if (e.x == 0 && e.y == 0) return plane_kind::deck;
  return e.x == 0 ? plane_kind::longitudinal : plane_kind::angled;
}

/// The index (from 1) of the interior plane of the kind that stands nearest `position`, as the benchmark removes it.
std::int32_t plane_of_kind_near(plane_kind kind, double position) {
  std::int32_t found = 0;
  double nearest = 0;
  for (std::int32_t i = 1; i <= FV_number_of_physical_planes(); ++i) {
    FV_physical_plane_class& plane = *FV_physical_plane(i);
    if (FV_plane_position_kind(plane) != plane_position::interior || kind_of(plane) != kind) continue;
    const double off = std::abs(position_of(plane) - position);
    if (found == 0 || off < nearest) {
      found = i;
      nearest = off;
    }
  }
  return found;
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

  void moves_there_and_back() {
    for (const auto& [what, chosen] : bench_moves()) {
      const auto [plane, to] = chosen();
      const double from = position_of(*plane);
      FV_set_plane_position(*plane, to, false);
      report += undivided(what);
      FV_set_plane_position(*plane, from, false);
      report += undivided(what + " and back");
    }
  }

  void removals_of_each_kind() {
    constexpr std::pair<plane_kind, double> removals[] = {
        {plane_kind::transverse, 50}, {plane_kind::deck, 5}, {plane_kind::longitudinal, 0}, {plane_kind::angled, 0}};
    constexpr const char* names[] = {"a transverse bulkhead", "a deck", "a longitudinal bulkhead", "an angled plate"};
    for (const auto& [kind, near] : removals) {
      const std::int32_t index = plane_of_kind_near(kind, near);
      ASSERT_NE(index, 0);
      FV_remove_physical_plane(index, true, true, false, [](std::string_view, int) {});
      report += undivided(std::string("the removal of ") + names[static_cast<int>(kind)]);
    }
  }

  void change_sequence() {
    for (const std::int32_t index : {80, 51, 50, 31}) {
      FV_remove_physical_plane(index, true, true, false, [](std::string_view, int) {});
      report += undivided(fmt::format("the removal of plane {}", index));
    }
    for (const auto& [index, position] :
         {std::pair{7, 60.0}, std::pair{8, 60.0}, std::pair{10, 6.0}, std::pair{22, 100.00001}}) {
      FV_set_plane_position(*FV_physical_plane(index), position, false);
      report += undivided(fmt::format("the move of plane {} to {}", index, position));
    }
    BSP_regenerate(BSP_tree_root, FV_physical_plane_list, true, lost_space_repair::and_assign, false, nullptr);
    report += undivided("the regeneration");
    FV_remove_physical_plane(11, true, true, false, [](std::string_view, int) {});
    report += undivided("the removal of plane 11");
  }

  hull_clip clip;
  std::string report;
  /// Seconds spent in the checks, and in finding the leaves whose cells a plane crosses, and how many those were.
  double checking = 0;
  double cells = 0;
  std::size_t crossings = 0;
};

TEST_P(BenchmarkLayoutsDivided, EveryFullPlaneDividesEveryLeafItCrosses) {
  switch (GetParam().changes) {
    case bench_changes::moves_on_100:
      insert(distinct_layout_planes(100));
      moves_there_and_back();
      break;
    case bench_changes::moves_and_removals_on_150:
      insert(distinct_layout_planes(150));
      moves_there_and_back();
      removals_of_each_kind();
      break;
    case bench_changes::removals_on_100:
      insert(layout_planes(100));
      removals_of_each_kind();
      break;
    case bench_changes::change_sequence:
      insert(layout_planes(100));
      change_sequence();
      break;
  }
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
