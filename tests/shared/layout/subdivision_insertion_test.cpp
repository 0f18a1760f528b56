#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "layout/compartments/bookkeeping.hpp"
#include "layout/compartments/detail/default_shape.hpp"
#include "layout/planes/detail/contour_graph.hpp"
#include "layout/subdivision/detail/insertion_path.hpp"
#include "tests/shared/layout/bench_layouts.hpp"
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

/// A regeneration that inserts the new planes into the tree that the last one left must give what rebuilding the whole
/// tree gives, bit for bit, after every change.
class SubdivisionInsertion : public SubdivisionModel {
 protected:
  void TearDown() override {
    BSP_insertion_path_allowed = true;
    SubdivisionModel::TearDown();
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
    return text + "compartments " + std::to_string(CP_number_of_compartments()) + "\n";
  }

  static std::vector<std::string> states_after(const std::vector<layout_step>& steps) {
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
      states.push_back(state());
    }
    return states;
  }

  static void expect_as_rebuilt(const std::vector<layout_step>& steps) {
    BSP_insertion_path_allowed = false;
    const std::vector<std::string> rebuilt = states_after(steps);
    BSP_insertion_path_allowed = true;
    const std::size_t before = BSP_regenerations_by_insertion;
    const std::vector<std::string> inserted = states_after(steps);
    const std::size_t short_ways = BSP_regenerations_by_insertion - before;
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

}  // namespace
}  // namespace sombrelk
