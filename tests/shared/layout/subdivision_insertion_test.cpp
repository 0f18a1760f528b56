#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <optional>

#include "layout/compartments/bookkeeping.hpp"
#include "layout/compartments/detail/default_shape.hpp"
#include "layout/compartments/detail/extents.hpp"
#include "layout/compartments/detail/solid_update.hpp"
#include "layout/planes/detail/change_stamps.hpp"
#include "layout/planes/detail/contour_graph.hpp"
#include "layout/subdivision/derived_planes.hpp"
#include "layout/subdivision/detail/contour_walk.hpp"
#include "layout/subdivision/detail/insertion_path.hpp"
#include "layout/subdivision/detail/plane_changes.hpp"
#include "layout/subdivision/detail/splits_put_back.hpp"
#include "layout/subdivision/detail/walk_bounds.hpp"
#include "layout/subdivision/regeneration.hpp"
#include "tests/shared/layout/bench_layouts.hpp"
#include "tests/shared/layout/contour_state.hpp"
#include "tests/shared/layout/subdivision_model.hpp"

namespace sombrelk {
namespace {

/// One change of the layout: a plane through the ship, or one whose contour runs round the planes of `ring` (by ID).
struct layout_step {
  const char* what;
  vector_type0 plane;
  std::vector<std::int32_t> ring = {};
};

/// The planes of the box that the layout starts with, by ID.
constexpr std::int32_t side_at_minimum_y = 3;
constexpr std::int32_t side_at_maximum_y = 4;
constexpr std::int32_t bottom = 5;

/// A regeneration that inserts the new planes into the tree that the last one left, and a repair that takes again the
/// classifications of the spaces that stayed as they were, must give what rebuilding the whole tree and classifying
/// every space afresh gives, bit for bit, after every change.
class SubdivisionInsertion : public SubdivisionModel {
 protected:
  void TearDown() override {
    BSP_insertion_path_allowed = true;
    CP_reuse_space_classifications = true;
    BSP_classify_split_spaces_ahead = true;
    SubdivisionModel::TearDown();
  }

  /// The ship mesh with the bench's first 30 planes that stand apart, plates at three slants among them; its planes.
  std::vector<FV_physical_plane_class*> slanted_layout() {
    launch(sheer_ship::triangles());
    start_layout();
    for (const vector_type0& plane : distinct_layout_planes(30)) insert_plane(plane);
    std::vector<FV_physical_plane_class*> planes;
    for (const auto& plane : FV_physical_plane_list) planes.push_back(plane.get());
    return planes;
  }

  /// The record of the tree and contours, with the place and kind of every contour vertex and the compartments.
  static std::string state() {
    std::string text = subdivision_record();
    char number[160];
    for (const auto& plane : FV_physical_plane_list) {
      text += "V " + std::to_string(plane->ID) + ":";
      for (const auto& v : plane->boundary_contour_vertices) {
        const vector_type0 p = v->ve_vertex ? v->ve_vertex->point : vector_zero();
        std::snprintf(number, sizeof number, " %d/%d@%a,%a,%a", v->fixed, v->vertex_state, p.x, p.y, p.z);
        text += number;
      }
      text += "\n";
    }
    return text + "compartments " + std::to_string(CP_number_of_compartments()) + "\n" + compartments_record();
  }

  /// Every compartment's number, centre and extents, and the classification and identification point of each of its
  /// subcompartments, in hex.
  static std::string compartments_record() {
    std::string text;
    char number[200];
    const auto add = [&](const vector_type0& p) {
      std::snprintf(number, sizeof number, " %a,%a,%a", p.x, p.y, p.z);
      text += number;
    };
    CP_for_each_compartment([&](CP_compartment_class& compartment) {
      text += "K " + std::to_string(compartment.ID) + " #" + std::to_string(compartment.number);
      add(compartment.centre);
      const compartment_extent extent = CP_compartment_extents(compartment, false);
      add(extent.minimum);
      add(extent.maximum);
      text += "\n";
      for (const auto& s : compartment.subcompartments) {
        if (!s->shape) continue;
        const CP_subcompartment_shape_type& shape = *s->shape;
        std::snprintf(number, sizeof number, "S %s %d %d/%d %d", shape.name.c_str(), static_cast<int>(shape.shape_type),
                      static_cast<int>(shape.frustum_kind), shape.number_of_point_pairs, shape.classified);
        text += number;
        for (int pair = 1; pair <= std::clamp(shape.number_of_point_pairs, 0, maximum_point_pairs); ++pair) {
          for (int end = aft_end; end <= forward_end; ++end) {
            for (int axis = 0; axis < 3; ++axis) {
              const RV_extended_real_type& e = shape.frustum_points[pair][end][axis];
              std::snprintf(number, sizeof number, " %a/%d/%d", e.value, e.reference, static_cast<int>(e.kind));
              text += number;
            }
          }
        }
        text += " @";
        for (int axis = 0; axis < 3; ++axis) {
          const RV_extended_real_type& e = shape.identification_point[axis];
          std::snprintf(number, sizeof number, " %a/%d/%d", e.value, e.reference, static_cast<int>(e.kind));
          text += number;
        }
        text += "\n";
      }
    });
    return text;
  }

  /// The first of the leaves whose solids a split cut and named by the level of its node, and that do not name that
  /// node's level, and how many there are.
  static std::string misnamed_cuts() {
    std::string first;
    std::size_t count = 0;
    BSP_for_each_node(BSP_tree_root.get(), [&](BSP_node_type& node) {
      const owned_solid& solid = node.space_solid.solid;
      if (!node.is_leaf() || !node.parent || !solid || !solid->name.view().starts_with("Bspsplit")) return;
      const std::string level = " level=" + std::to_string(BSP_node_level(node.parent));
      if (solid->name.view().ends_with(level)) return;
      if (count++ == 0) first = std::string(solid->name.view()) + " under a node of" + level;
    });
    return count == 0 ? "" : first + " and " + std::to_string(count - 1) + " more";
  }

  /// The layout of `steps` on the box hull, then `change`, made once by regenerations that build on the tree that the
  /// last one left and once by rebuilding: the same tree, compartments and contours, and the same work of each
  /// contour.
  void expect_change_as_rebuilt(const char* what, const std::function<void()>& change) {
    SCOPED_TRACE(what);
    launch(box_frames(100, 10, 10));
    const std::vector<layout_step> layout = steps(vector_make(-0.1, 0, 1, 0));
    std::string after[2];
    for (const bool short_way : {false, true}) {
      states_after(layout, false);
      BSP_insertion_path_allowed = short_way;
      CP_reuse_space_classifications = short_way;
      const std::size_t before = BSP_regenerations_by_insertion;
      change();
      EXPECT_EQ(BSP_regenerations_by_insertion > before, short_way);
      BSP_insertion_path_allowed = true;
      CP_reuse_space_classifications = true;
      after[short_way ? 1 : 0] = state() + contour_state();
    }
    if (after[1] == after[0]) return;
    ADD_FAILURE() << "The change leaves another subdivision or other contours than rebuilding";
    std::ofstream(::testing::TempDir() + "rebuilt.txt") << after[0];
    std::ofstream(::testing::TempDir() + "changed.txt") << after[1];
  }

  /// The state after each of the steps, taken one after another on a layout started afresh, or none with `recorded`
  /// false.
  static std::vector<std::string> states_after(const std::vector<layout_step>& steps, bool recorded = true) {
    // Both runs number their compartments alike.
    CP_last_compartment_ID = 0;
    CP_shape_name_counter = 0;
    start_layout();
    std::vector<std::string> states;
    for (const layout_step& step : steps) {
      if (step.ring.empty()) {
        insert_plane(step.plane);
      } else {
        std::vector<FV_physical_plane_class*> ring;
        for (const std::int32_t ID : step.ring) ring.push_back(FV_physical_plane_with_ID(ID));
        insert_partial_plane(step.plane, ring);
      }
      if (recorded) states.push_back(state());
    }
    return states;
  }

  static void expect_as_rebuilt(const std::vector<layout_step>& steps) {
    BSP_insertion_path_allowed = false;
    CP_reuse_space_classifications = false;
    const std::vector<std::string> rebuilt = states_after(steps);
    BSP_insertion_path_allowed = true;
    CP_reuse_space_classifications = true;
    const std::size_t before = BSP_regenerations_by_insertion;
    const std::size_t reused_before = CP_space_classifications_reused;
    const std::size_t put_back_before = BSP_splits_put_back;
    const std::vector<std::string> inserted = states_after(steps);
    const std::size_t short_ways = BSP_regenerations_by_insertion - before;
    const std::size_t reused = CP_space_classifications_reused - reused_before;
    const std::size_t put_back = BSP_splits_put_back - put_back_before;
    for (std::size_t k = 0; k < steps.size(); ++k) {
      if (inserted[k] == rebuilt[k]) continue;
      ADD_FAILURE() << "After " << steps[k].what << " (step " << k + 1 << ") the subdivision differs from the one "
                    << "that rebuilding gives";
      std::ofstream(::testing::TempDir() + "rebuilt.txt") << rebuilt[k];
      std::ofstream(::testing::TempDir() + "inserted.txt") << inserted[k];
      break;
    }
    // Most changes only add planes that nothing rests on.
    EXPECT_GE(short_ways, steps.size() * 2 / 3);
    // The spaces that stayed as they were took their classifications from the last time.
    EXPECT_GT(reused, 0u);
    // Planes taken out again cut the cells that they cut before: those splits were put back, not cut anew.
    EXPECT_GT(put_back, 0u);
  }

  /// The first `count` planes of the benchmark, then partial planes, a plane through vertices of the hull, planes on
  /// other planes and outside the hull, then more planes of the benchmark.
  static std::vector<layout_step> steps(const vector_type0& through_hull_vertices) {
    const std::vector<vector_type0> bench = layout_planes(20);
    std::vector<layout_step> made;
    for (std::size_t i = 0; i < 12; ++i) made.push_back({"a plane of the benchmark", bench[i]});
    // IDs 13 and 14 are the bulkheads at 43.7 and 50.5 m, 10 the deck at 4.7 m.
    made.push_back(
        {"a deck between two bulkheads", vector_make(0, 0, 1, -7), {13, side_at_minimum_y, 14, side_at_maximum_y}});
    made.push_back(
        {"a bulkhead under a deck", vector_make(1, 0, 0, -60), {bottom, side_at_minimum_y, 10, side_at_maximum_y}});
    made.push_back({"a plane through vertices of the hull", through_hull_vertices});
    made.push_back({"a plane on a bulkhead", bench[6]});
    made.push_back({"a plane on a deck, the other way round", vector_scale(bench[3], -1)});
    made.push_back({"a second plane on the bulkhead", vector_scale(bench[6], 2)});
    made.push_back({"a whole deck on the deck between two bulkheads", vector_make(0, 0, 1, -7)});
    made.push_back({"a plane aft of the hull", vector_make(1, 0, 0, 5)});
    made.push_back({"a plane above the hull", vector_make(0, 0, 1, -30)});
    for (std::size_t i = 12; i < bench.size(); ++i) made.push_back({"a plane of the benchmark", bench[i]});
    return made;
  }
};

TEST_F(SubdivisionInsertion, GivesWhatRebuildingGivesInTheBoxHull) {
  launch(box_frames(100, 10, 10));
  // Through the bottom edges at the transom and the deck edges at the bow.
  expect_as_rebuilt(steps(vector_make(-0.1, 0, 1, 0)));
}

TEST_F(SubdivisionInsertion, GivesWhatRebuildingGivesInTheWigleyHull) {
  launch(wigley::polyline_frames());
  // The waterline at the draught is a line of the frames' points.
  expect_as_rebuilt(steps(vector_make(0, 0, 1, -wigley::draught)));
}

TEST_F(SubdivisionInsertion, GivesWhatRebuildingGivesInAShipLikeMesh) {
  launch(sheer_ship::triangles());
  // A ring of the mesh's points.
  expect_as_rebuilt(steps(vector_make(1, 0, 0, -50)));
}

TEST_F(SubdivisionInsertion, ASplitGivesItsSpacesAsClassifyingEachInItsTurnGivesThem) {
  launch(sheer_ship::triangles());
  std::vector<layout_step> planes;
  for (const vector_type0& plane : layout_planes(20)) planes.push_back({"a plane of the benchmark", plane});
  BSP_classify_split_spaces_ahead = false;
  const std::vector<std::string> in_turn = states_after(planes);
  BSP_classify_split_spaces_ahead = true;
  const std::size_t before = BSP_split_spaces_classified_ahead;
  const std::vector<std::string> ahead = states_after(planes);
  EXPECT_GT(BSP_split_spaces_classified_ahead, before);
  for (std::size_t k = 0; k < planes.size(); ++k) {
    if (ahead[k] == in_turn[k]) continue;
    ADD_FAILURE() << "After plane " << k + 1 << " the spaces classified ahead differ from those classified in turn";
    std::ofstream(::testing::TempDir() + "in_turn.txt") << in_turn[k];
    std::ofstream(::testing::TempDir() + "ahead.txt") << ahead[k];
    break;
  }
}

TEST_F(SubdivisionInsertion, APlaneMadeBeforeAnotherWentInIsInsertedAsRebuildingInsertsIt) {
  launch(box_frames(100, 10, 10));
  // The deck's traces and sections are found in the tree before the second bulkhead cuts the cells that it crosses.
  std::size_t short_ways = 0;
  const auto deck_made_early = [&short_ways] {
    CP_last_compartment_ID = 0;
    CP_shape_name_counter = 0;
    start_layout();
    insert_plane(vector_make(1, 0, 0, -30));
    std::unique_ptr<FV_physical_plane_class> deck =
        FV_new_plane_with_contour(RV_make_plane_equation(vector_make(0, 0, 1, -5)));
    insert_plane(vector_make(1, 0, 0, -60));
    FV_assign_new_ID(*deck);
    FV_physical_plane_class& inserted = FV_insert_physical_plane(std::move(deck), FV_number_of_physical_planes() + 1);
    const std::size_t before = BSP_regenerations_by_insertion;
    BSP_regenerate(BSP_tree_root, FV_physical_plane_list, true, lost_space_repair::and_assign, false, &inserted);
    short_ways = BSP_regenerations_by_insertion - before;
    return state();
  };
  BSP_insertion_path_allowed = false;
  CP_reuse_space_classifications = false;
  const std::string rebuilt = deck_made_early();
  BSP_insertion_path_allowed = true;
  CP_reuse_space_classifications = true;
  EXPECT_EQ(deck_made_early(), rebuilt);
  EXPECT_EQ(short_ways, 1u) << "the deck went in by the short way";
}

/// Removals of a transverse bulkhead, a deck, a longitudinal plate and an angled one, among them planes that others
/// rest on, from 30 planes of the benchmark: the regenerations that take the planes out from the removed one on and
/// insert them again give, after each removal, what rebuilding the whole tree gives.
TEST_F(SubdivisionInsertion, RemovalsGiveWhatRebuildingGives) {
  // Places in the list: the 6 planes of the box come first, then the benchmark's in their order.
  const std::vector<std::int32_t> removals{19, 10, 21, 7, 25};
  for (const bool sheer : {false, true}) {
    SCOPED_TRACE(sheer ? "ship-like mesh" : "Wigley hull");
    if (sheer) {
      launch(sheer_ship::triangles());
    } else {
      launch(wigley::polyline_frames());
    }
    std::size_t short_ways = 0;
    const auto states = [&removals, &short_ways] {
      CP_last_compartment_ID = 0;
      CP_shape_name_counter = 0;
      start_layout();
      for (const vector_type0& plane : layout_planes(30)) insert_plane(plane);
      std::vector<std::string> made;
      const std::size_t before = BSP_regenerations_by_insertion;
      for (const std::int32_t index : removals) {
        FV_remove_physical_plane(index, true, true, false, [](std::string_view, int) {});
        EXPECT_EQ(misnamed_cuts(), "") << "after removing " << index;
        made.push_back(state());
      }
      short_ways = BSP_regenerations_by_insertion - before;
      return made;
    };
    BSP_insertion_path_allowed = false;
    CP_reuse_space_classifications = false;
    const std::vector<std::string> rebuilt = states();
    BSP_insertion_path_allowed = true;
    CP_reuse_space_classifications = true;
    const std::size_t by_make = CP_space_classifications_reused_by_make;
    const std::vector<std::string> removed = states();
    EXPECT_GE(short_ways, removals.size());
    EXPECT_GT(CP_space_classifications_reused_by_make, by_make) << "no space made again as it was took its last "
                                                                   "classification";
    for (std::size_t k = 0; k < removals.size(); ++k) {
      if (removed[k] == rebuilt[k]) continue;
      ADD_FAILURE() << "After removal " << k + 1 << " the subdivision differs from the one that rebuilding gives";
      std::ofstream(::testing::TempDir() + "rebuilt.txt") << rebuilt[k];
      std::ofstream(::testing::TempDir() + "removed.txt") << removed[k];
      break;
    }
    clear_layout();
  }
}

/// A removal or a move tidies again the contours of the planes that stay where what went out and came back in changed
/// them. In the layout of the box hull with partial planes and planes on others, that is the contour of the deck
/// between two bulkheads, which the whole deck lies on, whenever the whole deck goes out and in again: with the plane
/// through vertices of the hull or the second plane on a bulkhead, which went in before it, or alone. Each change
/// leaves the tree, and the contours with their corners, traces and graphs, that rebuilding gives. Without the whole
/// deck on it, the deck between the bulkheads gains a corner, which the layout's file keeps; after the others its
/// traces would name nodes that are gone.
TEST_F(SubdivisionInsertion, RemovalsOfPartialPlanesAndOfPlanesOnOthersGiveWhatRebuildingGives) {
  // By ID, one after another: the 6 planes of the box and the benchmark's first 12 come first.
  const struct {
    const char* what;
    std::vector<std::int32_t> removed;
  } removals[] = {
      {"the plane through vertices of the hull", {21}},
      {"the second plane on the bulkhead", {24}},
      {"the whole deck on the deck between two bulkheads", {25}},
      {"a bulkhead of the benchmark, then the whole deck", {18, 25}},
  };
  for (const auto& [what, removed] : removals) {
    expect_change_as_rebuilt(what, [&removed] {
      for (const std::int32_t ID : removed) {
        const std::int32_t index = FV_index_of_physical_plane(FV_physical_plane_with_ID(ID));
        FV_remove_physical_plane(index, true, true, false, [](std::string_view, int) {});
        ASSERT_EQ(FV_physical_plane_with_ID(ID), nullptr);
      }
    });
  }
}

/// The same for moves: of the plane through vertices of the hull and of the second plane on the bulkhead, which take
/// the whole deck out and put it in again, and of the whole deck off the deck between the bulkheads and back onto it.
TEST_F(SubdivisionInsertion, MovesOfPartialPlanesAndOfPlanesOnOthersGiveWhatRebuildingGives) {
  const auto move = [](std::int32_t ID, double by) {
    FV_physical_plane_class& plane = *FV_physical_plane_with_ID(ID);
    FV_set_plane_position(plane, plane_signed_offset(FV_absolute_plane_equation(plane)) + by, false);
  };
  const struct {
    const char* what;
    std::function<void()> made;
  } moves[] = {
      {"the plane through vertices of the hull by 0.1 m", [&move] { move(21, 0.1); }},
      {"the second plane on the bulkhead off it by 2 m", [&move] { move(24, 2); }},
      {"the whole deck on the deck between two bulkheads off it by 1 m", [&move] { move(25, 1); }},
      {"that deck off it by 1 m and back",
       [&move] {
         move(25, -1);
         move(25, 1);
       }},
  };
  for (const auto& [what, made] : moves) expect_change_as_rebuilt(what, made);
}

/// On 30 of the benchmark's planes, with a partial deck and a partial plate that end on the bulkhead near 30 m, the
/// third of these removals takes that bulkhead, which leaves the plate's graph with a dangling end: its contour is
/// traced again through the new graph, and the subdivision regenerated once more, with only contours changed since the
/// regeneration before. That one too goes the short way, and gives what rebuilding gives.
TEST_F(SubdivisionInsertion, ARemovalThatRegeneratesTwiceGivesWhatRebuildingGives) {
  launch(wigley::polyline_frames());
  const auto removed = [](bool short_way) {
    CP_last_compartment_ID = 0;
    CP_shape_name_counter = 0;
    start_layout();
    for (const vector_type0& plane : layout_planes(30)) insert_plane(plane);
    FV_physical_plane_class* bulkhead = nullptr;
    for (const auto& plane : FV_physical_plane_list) {
      const vector_type0 e = FV_absolute_plane_equation(*plane);
      if (e.x == 1 && FV_plane_position_kind(*plane) == plane_position::interior &&
          (!bulkhead || std::abs(e.w + 30) < std::abs(FV_absolute_plane_equation(*bulkhead).w + 30))) {
        bulkhead = plane.get();
      }
    }
    insert_planes_ending_on(*bulkhead);
    // The insertions go the short way either way: their records hold that it gives what rebuilding gives.
    BSP_insertion_path_allowed = short_way;
    CP_reuse_space_classifications = short_way;
    const std::size_t before = BSP_regenerations_by_insertion;
    for (const std::int32_t index : {14, 10}) {
      FV_remove_physical_plane(index, true, true, false, [](std::string_view, int) {});
    }
    FV_remove_physical_plane(FV_index_of_physical_plane(bulkhead), true, true, false, [](std::string_view, int) {});
    const std::size_t short_ways = BSP_regenerations_by_insertion - before;
    BSP_insertion_path_allowed = true;
    CP_reuse_space_classifications = true;
    return std::pair{state(), short_ways};
  };
  const auto [rebuilt, none] = removed(false);
  const auto [made, short_ways] = removed(true);
  EXPECT_EQ(none, 0u);
  EXPECT_EQ(short_ways, 4u) << "both regenerations of the third removal went the short way";
  if (made != rebuilt) {
    ADD_FAILURE() << "The subdivision differs from the one that rebuilding gives";
    std::ofstream(::testing::TempDir() + "rebuilt.txt") << rebuilt;
    std::ofstream(::testing::TempDir() + "removed.txt") << made;
  }
  clear_layout();
}

TEST_F(SubdivisionInsertion, TidyingTwiceOverGivesWhatTwoTidiesGive) {
  launch(sheer_ship::triangles());
  enum class tidy { one_after_another, twice_over, twice_over_walked_together };
  // Contours with corners taken out, so that the tidies fill gaps and fit the contours again.
  const auto tidied = [](tidy how) {
    CP_last_compartment_ID = 0;
    CP_shape_name_counter = 0;
    start_layout();
    for (const vector_type0& plane : layout_planes(16)) insert_plane(plane);
    std::vector<FV_physical_plane_class*> planes;
    for (const auto& plane : FV_physical_plane_list) {
      if (plane->boundary_contour_vertices.size() >= 6) FV_remove_boundary_contour_vertex(*plane, 2);
      planes.push_back(plane.get());
    }
    BSP_node_type* root = BSP_tree_root.get();
    std::vector<plane_walk> walks;
    if (how == tidy::twice_over_walked_together) walks = walk_tree_for_planes(planes, root);
    for (std::size_t k = 0; k < planes.size(); ++k) {
      switch (how) {
        case tidy::one_after_another:
          FV_tidy_boundary_contour(root, *planes[k]);
          FV_tidy_boundary_contour(root, *planes[k]);
          break;
        case tidy::twice_over:
          FV_tidy_boundary_contour_twice(root, *planes[k]);
          break;
        case tidy::twice_over_walked_together:
          FV_tidy_boundary_contour_twice(root, *planes[k], &walks[k]);
          break;
      }
    }
    return state();
  };
  const std::string one_after_another = tidied(tidy::one_after_another);
  EXPECT_EQ(tidied(tidy::twice_over), one_after_another);
  EXPECT_EQ(tidied(tidy::twice_over_walked_together), one_after_another);
}

/// What a walk of the tree found for a plane, pointers and all.
std::string walk_found(const FV_physical_plane_class& plane, const plane_walk& walk) {
  std::string text = "plane " + std::to_string(plane.ID) + "\n";
  char number[200];
  for (const auto& end : walk.ends) {
    std::snprintf(number, sizeof number, "E %d,%d %a,%a,%a\n", end->plane_ID_1, end->plane_ID_2, end->point.x,
                  end->point.y, end->point.z);
    text += number;
  }
  for (const intersection_connection_type& trace : walk.traces) {
    std::snprintf(number, sizeof number, "T %p %d %d\n", static_cast<const void*>(trace.node), trace.vertex_1,
                  trace.vertex_2);
    text += number;
  }
  for (const intersection_solid_type& section : walk.sections) {
    std::snprintf(number, sizeof number, "S %p %a\n", static_cast<const void*>(section.leaf), section.area);
    text += number;
  }
  return text;
}

/// What the walks of the tree find for each of the planes, side by side.
std::string walks_found(const std::vector<FV_physical_plane_class*>& planes, BSP_node_type* root) {
  std::string text;
  const std::vector<plane_walk> walks = walk_tree_for_planes(planes, root);
  for (std::size_t k = 0; k < walks.size(); ++k) text += walk_found(*planes[k], walks[k]);
  return text;
}

TEST_F(SubdivisionInsertion, WalksThatPassOverWhatTheirBoundsRuleOutFindWhatWholeWalksFind) {
  // Plates at three slants among bulkheads and decks: the boxes of the cells against a plate reach across it.
  const std::vector<FV_physical_plane_class*> planes = slanted_layout();
  BSP_node_type* root = BSP_tree_root.get();
  const auto found = [&planes, root] { return walks_found(planes, root); };
  const std::string whole = found();
  {
    const tree_walk_bounds boxes(root);
    EXPECT_EQ(found(), whole) << "by the boxes alone";
  }
  {
    const tree_walk_bounds slanted(root, unit_planes_of(planes));
    EXPECT_EQ(found(), whole) << "by the boxes and the slanted normals";
  }
}

TEST_F(SubdivisionInsertion, APlanesWalkAloneFindsWhatItsWalkBesideOthersFinds) {
  // The two cut the walk into pieces at different depths: what each piece finds goes in the walk's order all the same.
  const std::vector<FV_physical_plane_class*> planes = slanted_layout();
  BSP_node_type* root = BSP_tree_root.get();
  const std::string beside_others = walks_found(planes, root);
  std::string alone;
  for (FV_physical_plane_class* plane : planes) {
    FV_release_contour_data(*plane);
    walk_tree_for_traces(*plane, root, FV_absolute_plane_equation(*plane));
    const plane_walk walk{std::move(plane->ve_vertices), std::move(plane->trace_segments),
                          std::move(plane->leaf_sections)};
    alone += walk_found(*plane, walk);
  }
  EXPECT_EQ(alone, beside_others);
}

TEST_F(SubdivisionInsertion, WalksByTheBoundsOfATreeBeforeItGrewFindWhatWholeWalksFind) {
  launch(sheer_ship::triangles());
  start_layout();
  const std::vector<vector_type0> layout = distinct_layout_planes(40);
  for (std::size_t k = 0; k < 30; ++k) insert_plane(layout[k]);
  std::vector<FV_physical_plane_class*> planes;
  for (const auto& plane : FV_physical_plane_list) planes.push_back(plane.get());
  BSP_node_type* root = BSP_tree_root.get();
  std::optional<tree_walk_bounds> before;
  before.emplace(root, unit_planes_of(planes), tree_walk_bounds::growing_tree{});
  // The tree grows below its leaves: the last planes of the layout cut every cell that they cross.
  std::size_t grown = 0;
  for (std::size_t k = 30; k < layout.size(); ++k) {
    std::vector<BSP_node_type*> crossed;
    BSP_for_each_node(root, [&](BSP_node_type& node) {
      if (!node.is_leaf()) return;
      bool positive = false;
      bool negative = false;
      BSP_for_each_cell_point(node, [&](const vector_type0& p) {
        const double d = plane_value(layout[k], p);
        positive = positive || d > 1e-3;
        negative = negative || d < -1e-3;
      });
      if (positive && negative) crossed.push_back(&node);
    });
    BSP_pending_faces faces{.defer_cuts = true};
    std::vector<BSP_node_type*> made;
    for (BSP_node_type* leaf : crossed) {
      made.push_back(BSP_insert_plane_at_node(BSP_slot_of(leaf, BSP_tree_root), layout[k], false, &faces));
    }
    BSP_make_pending_faces(faces);
    BSP_face_contours_of_new_nodes(made);
    before->note_new_nodes(made);
    grown += made.size();
  }
  ASSERT_GT(grown, 100u);
  ASSERT_EQ(BSP_tree_root.get(), root);
  // The sections and traces name the nodes, new ones among them: the walks without bounds must give the same.
  const std::string by_bounds = walks_found(planes, root);
  before.reset();
  EXPECT_EQ(by_bounds, walks_found(planes, root));
}

TEST_F(SubdivisionInsertion, TheNodesOfOnePlaneHoldItsPlaneAndEachAStampOfItsOwn) {
  launch(sheer_ship::triangles());
  start_layout();
  const std::vector<vector_type0> layout = distinct_layout_planes(31);
  for (std::size_t k = 0; k < 30; ++k) insert_plane(layout[k]);
  const vector_type0 equation = layout[30];
  std::vector<BSP_node_type*> crossed;
  BSP_for_each_node(BSP_tree_root.get(), [&](BSP_node_type& node) {
    if (!node.is_leaf()) return;
    bool positive = false;
    bool negative = false;
    BSP_for_each_cell_point(node, [&](const vector_type0& p) {
      positive = positive || plane_value(equation, p) > 1e-3;
      negative = negative || plane_value(equation, p) < -1e-3;
    });
    if (positive && negative) crossed.push_back(&node);
  });
  ASSERT_GT(crossed.size(), 20u);
  BSP_node_type expected;
  BSP_set_node_plane(expected, equation);
  const FILETIME before = next_change_stamp();
  // The plane made ready once serves every leaf; the cuts wait, as when a plane goes in.
  const BSP_splitting_plane splitting(equation);
  BSP_pending_faces faces{.defer_cuts = true};
  std::vector<BSP_node_type*> made;
  for (BSP_node_type* leaf : crossed) {
    made.push_back(BSP_insert_plane_at_node(BSP_slot_of(leaf, BSP_tree_root), splitting, false, &faces));
  }
  BSP_make_pending_faces(faces);
  FILETIME last = before;
  for (const BSP_node_type* node : made) {
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->plane.normal.x, expected.plane.normal.x);
    EXPECT_EQ(node->plane.normal.y, expected.plane.normal.y);
    EXPECT_EQ(node->plane.normal.z, expected.plane.normal.z);
    EXPECT_EQ(node->plane.distance.value, expected.plane.distance.value);
    EXPECT_EQ(node->plane.distance.resolved, expected.plane.distance.resolved);
    EXPECT_EQ(node->plane.distance.kind, expected.plane.distance.kind);
    EXPECT_EQ(node->plane.distance.resolved_at.ticks(), expected.plane.distance.resolved_at.ticks());
    // Each is stamped as its children are cut, after every stamp before it.
    EXPECT_TRUE(stamp_is_later(node->plane.stamp, last));
    last = node->plane.stamp;
  }
}

TEST_F(SubdivisionInsertion, AWalkBegunBeforeAPlaneWentInFindsWhatAWalkOfTheGrownTreeFinds) {
  launch(sheer_ship::triangles());
  start_layout();
  const std::vector<vector_type0> layout = distinct_layout_planes(40);
  for (std::size_t k = 0; k < 30; ++k) insert_plane(layout[k]);
  BSP_node_type* root = BSP_tree_root.get();
  // The last planes of the layout go in one after another, each cutting the cells of its sections that it crosses;
  // each later one's walk is begun before that and finished after.
  std::vector<std::unique_ptr<FV_physical_plane_class>> coming;
  std::vector<FV_physical_plane_class*> walking;
  for (std::size_t k = 30; k < layout.size(); ++k) {
    coming.push_back(FV_new_plane_with_contour(RV_make_plane_equation(layout[k])));
    walking.push_back(coming.back().get());
  }
  for (const auto& plane : FV_physical_plane_list) walking.push_back(plane.get());
  std::optional<tree_walk_bounds> bounds;
  bounds.emplace(root, unit_planes_of(walking), tree_walk_bounds::growing_tree{});
  std::size_t found_in_splits = 0;
  for (std::size_t k = 0; k + 1 < coming.size(); ++k) {
    FV_physical_plane_class& going_in = *coming[k];
    walk_tree_for_traces(going_in, root, FV_absolute_plane_equation(going_in));
    std::vector<walk_ahead> ahead;
    for (std::size_t later = k + 1; later < coming.size(); ++later) {
      FV_physical_plane_class& plane = *coming[later];
      ahead.emplace_back(plane, root, FV_absolute_plane_equation(plane), going_in.leaf_sections);
      for (std::size_t piece = 0; piece < ahead.back().pieces(); ++piece) ahead.back().walk_piece(piece);
    }
    BSP_pending_faces faces{.defer_cuts = true};
    std::vector<BSP_node_type*> made;
    for (const intersection_solid_type& section : going_in.leaf_sections) {
      bool positive = false;
      bool negative = false;
      BSP_for_each_cell_point(*section.leaf, [&](const vector_type0& p) {
        const double d = plane_value(layout[30 + k], p);
        positive = positive || d > 1e-3;
        negative = negative || d < -1e-3;
      });
      if (!positive || !negative) continue;
      BSP_node_type* node =
          BSP_insert_plane_at_node(BSP_slot_of(section.leaf, BSP_tree_root), layout[30 + k], false, &faces);
      made.push_back(node);
    }
    BSP_make_pending_faces(faces);
    BSP_face_contours_of_new_nodes(made);
    bounds->note_new_nodes(made);
    ASSERT_FALSE(made.empty());
    ASSERT_EQ(BSP_tree_root.get(), root);
    for (std::size_t later = k + 1; later < coming.size(); ++later) {
      FV_physical_plane_class& plane = *coming[later];
      const plane_walk finished = ahead[later - k - 1].finish();
      for (const intersection_solid_type& section : finished.sections) {
        found_in_splits += std::ranges::count(made, section.leaf->parent) ? 1 : 0;
      }
      EXPECT_EQ(walk_found(plane, finished), walks_found({&plane}, root)) << "after plane " << k << " went in";
    }
    FV_release_contour_data(going_in);
  }
  // The walks reached what the splits made, where they had stopped.
  EXPECT_GT(found_in_splits, 20u);
}

TEST_F(SubdivisionInsertion, AWalkTracesEachFaceWithACornerJustBeyondThePlane) {
  launch(sheer_ship::triangles());
  start_layout();
  for (const vector_type0& plane : distinct_layout_planes(12)) insert_plane(plane);
  std::vector<BSP_node_type*> faced;
  BSP_for_each_node(BSP_tree_root.get(), [&faced](BSP_node_type& node) {
    if (!node.is_leaf() && node.face_vertices.size() >= 3) faced.push_back(&node);
  });
  ASSERT_GT(faced.size(), 50u);
  // For each face a plane across it, square to it, that its farthest corner lies beyond by a little more than a corner
  // may lie off a plane that it is on, and that leaves the face's middle well behind.
  std::size_t traced = 0;
  for (BSP_node_type* node : faced) {
    vector_type0 middle = vector_zero();
    for (const grens_vertex_type& corner : node->face_vertices) middle = vector_add(middle, corner.ship_point);
    middle = vector_scale(middle, 1.0 / static_cast<double>(node->face_vertices.size()));
    vector_type0 across = vector_normalise(vector_subtract(node->face_vertices[0].ship_point, middle));
    across.w = 0;
    double farthest = -1e300;
    for (const grens_vertex_type& corner : node->face_vertices) {
      farthest = std::max(farthest, vector_dot_product(across, corner.ship_point));
    }
    if (farthest - vector_dot_product(across, middle) < 0.01) continue;
    across.w = 1.5e-5 - farthest;
    std::unique_ptr<FV_physical_plane_class> probe = FV_new_plane_with_contour(RV_make_plane_equation(across));
    const std::vector<plane_walk> walks = walk_tree_for_planes({probe.get()}, BSP_tree_root.get());
    const bool found = std::ranges::any_of(walks[0].traces, [node](const auto& trace) { return trace.node == node; });
    EXPECT_TRUE(found) << "the face of node " << BSP_node_level(node) << " levels down";
    traced += found ? 1 : 0;
  }
  EXPECT_GT(traced, 50u);
}

}  // namespace
}  // namespace sombrelk
