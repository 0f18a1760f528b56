#include <gtest/gtest.h>

#include <cstdio>
#include <map>

#include "base/threads/processors.hpp"
#include "layout/compartments/bookkeeping.hpp"
#include "layout/compartments/detail/extents.hpp"
#include "layout/subdivision/detail/plane_changes.hpp"
#include "tests/shared/layout/bench_layouts.hpp"
#include "tests/shared/layout/contour_state.hpp"
#include "tests/shared/layout/subdivision_model.hpp"

namespace sombrelk {
namespace {

TEST_F(SubdivisionModel, WorkersFlagTheLostContourVerticesOfEveryPlaneOnce) {
  box_ship();
  for (int i = 1; i <= 12; ++i) insert_plane(vector_make(1, 0, 0, -7.5 * i));
  for (int round = 0; round < 20; ++round) {
    for (const auto& plane : FV_physical_plane_list) {
      for (const auto& v : plane->boundary_contour_vertices) v->vertex_state = 1;
      FV_boundary_contour_vertex_class& lost = FV_add_boundary_contour_vertex(*plane, 1);
      lost.plane_ID_1 = 1000 + plane->ID;
      lost.plane_ID_2 = 3;
      lost.vertex_state = 1;
    }
    FV_flag_lost_contour_vertices_all();
    for (const auto& plane : FV_physical_plane_list) {
      EXPECT_FALSE(plane->regeneration_claimed);
      for (const auto& v : plane->boundary_contour_vertices) {
        EXPECT_EQ(v->vertex_state, v->plane_ID_1 > 1000 ? 2 : 1) << plane->name;
      }
      FV_remove_boundary_contour_vertex(*plane, 1);
    }
  }
}

/// Runs `make` on the workers, then with one processor, then on the workers again: all three must give the same text.
template <typename Make>
void expect_the_same_on_one_thread(const Make& make) {
  const std::string on_workers = make();
  const int limit = maximum_processors_setting();
  set_maximum_processors_setting(1);
  const std::string alone = make();
  set_maximum_processors_setting(limit);
  EXPECT_EQ(on_workers, alone);
  EXPECT_EQ(make(), on_workers);
}

TEST_F(SubdivisionModel, ARegenerationOnTheWorkersLeavesWhatOneThreadLeaves) {
  launch(wigley::polyline_frames());
  start_layout();
  for (const vector_type0& plane : layout_planes(16)) insert_layout_plane(plane);
  const auto regenerate = [] {
    BSP_regenerate(BSP_tree_root, FV_physical_plane_list, true, lost_space_repair::keep, false, nullptr);
    FV_flag_lost_contour_vertices_all();
    return subdivision_record() + contour_state();
  };
  expect_the_same_on_one_thread(regenerate);
  clear_layout();
}

TEST_F(SubdivisionModel, RemovalsOnTheWorkersLeaveWhatOneThreadLeaves) {
  // The checks of the contours that ended on each removed plane go side by side with the making of the faces; the last
  // removal leaves contours with dangling ends, which are traced again side by side before a second regeneration.
  launch(wigley::polyline_frames());
  const auto removed = [] {
    CP_last_compartment_ID = 0;
    CP_shape_name_counter = 0;
    start_layout();
    for (const vector_type0& plane : layout_planes(30)) insert_layout_plane(plane);
    for (const std::int32_t index : {14, 10, 3}) {
      FV_remove_physical_plane(index, true, true, false, [](std::string_view, int) {});
    }
    return subdivision_record() + contour_state();
  };
  expect_the_same_on_one_thread(removed);
  clear_layout();
}

TEST_F(SubdivisionModel, CentresFoundOnTheWorkersAreThoseOfTheFrustumPoints) {
  launch(wigley::polyline_frames());
  start_layout();
  for (const vector_type0& plane : layout_planes(25)) insert_layout_plane(plane);
  ASSERT_GT(CP_number_of_compartments(), 200);
  for (std::int32_t i = 1; i <= CP_number_of_compartments(); ++i) {
    CP_compartment_class& compartment = *CP_compartment(i);
    EXPECT_EQ(compartment.number, i);
    const vector_type0 found = compartment.centre;
    CP_compartment_extents(compartment, false);
    EXPECT_EQ(hex(found), hex(compartment.centre)) << compartment.name;
  }
  clear_layout();
}

TEST_F(SubdivisionModel, ANewPlaneTracedOnTheWorkersGetsTheContourThatOneThreadTraces) {
  // The search for a new plane's contour tries its paths side by side and keeps, of equally short ones, the first in
  // its order, as one thread does: the same corners from the same start, and the same weights left in the graph.
  launch(wigley::polyline_frames());
  start_layout();
  const std::vector<vector_type0> planes = layout_planes(100);
  for (std::size_t i = 0; i < 30; ++i) insert_layout_plane(planes[i]);
  const auto traced = [&] {
    std::string text;
    for (std::size_t i = 30; i < planes.size(); i += 5) {
      text += contour_state(*FV_new_plane_with_contour(RV_make_plane_equation(planes[i])));
    }
    return text;
  };
  expect_the_same_on_one_thread(traced);
  clear_layout();
}

}  // namespace
}  // namespace sombrelk
