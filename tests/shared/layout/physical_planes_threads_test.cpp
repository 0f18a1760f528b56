#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "base/threads/processors.hpp"
#include "brep/model/records.hpp"
#include "brep/model/solid_lists.hpp"
#include "brep/model/walks.hpp"
#include "layout/compartments/bookkeeping.hpp"
#include "layout/compartments/detail/extents.hpp"
#include "layout/compartments/detail/solid_update.hpp"
#include "layout/subdivision/detail/insertion_path.hpp"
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

TEST_F(SubdivisionModel, ARemovalOnTheWorkersRepairsTheShapesAsOneThreadDoes) {
  // The repair after it finds the spaces, which of them were made again as they were, and the classifications of the
  // others side by side, and writes what many shapes take again side by side.
  launch(wigley::polyline_frames());
  const auto removed = [] {
    layout_of_planes(16);
    const std::size_t by_make = CP_space_classifications_reused_by_make;
    FV_remove_physical_plane(8, true, true, false, [](std::string_view, int) {});
    EXPECT_GT(CP_space_classifications_reused_by_make, by_make);
    std::string made = subdivision_record();
    CP_for_each_subcompartment_of_all([&made](CP_subcompartment_class& s) {
      if (!s.shape) return;
      const CP_subcompartment_shape_type& shape = *s.shape;
      made += std::to_string(static_cast<int>(shape.frustum_kind)) + " " + std::to_string(shape.number_of_point_pairs);
      for (int pair = 1; pair <= shape.number_of_point_pairs; ++pair) {
        for (int axis = 0; axis < 3; ++axis) made += hex(shape.frustum_points[pair][aft_end][axis].value);
      }
      for (int axis = 0; axis < 3; ++axis) made += " " + hex(shape.identification_point[axis].value);
      made += "\n";
    });
    clear_layout();
    return made;
  };
  expect_the_same_on_one_thread(removed);
}

/// Every node's face and face contour, and every leaf's solid with the modeller's numbers of its solid and its faces
/// counted from where the counters stood at `first`, all in hexadecimal.
std::string cells_faces_and_numbers(const std::array<std::int32_t, 3>& first) {
  std::string text;
  BSP_for_each_node(BSP_tree_root.get(), [&](BSP_node_type& node) {
    text += node.is_leaf() ? "L" : "P";
    for (const auto& contour : BSP_face_polygon(node).contours) {
      for (const Tpoly_vertex& v : contour.vertices) text += hex(v.x) + hex(v.y);
    }
    text += " |";
    for (const grens_vertex_type& corner : node.face_vertices) text += hex(corner.ship_point);
    if (const solid_type* solid = node.space_solid.solid.get()) {
      text += " | " + std::to_string(solid->number - first[0]) + " " + std::to_string(solid->serial - first[1]);
      for (const face_type* face : faces_of(solid)) text += " " + std::to_string(face->number - first[2]);
      text += hex(solid_volume(solid));
    }
    text += "\n";
  });
  return text;
}

TEST_F(SubdivisionModel, ARemovalOnTheWorkersLeavesWhatOneThreadLeaves) {
  // A removal inserts the planes after the removed one again: the cuts of each, its faces and contours are made side
  // by side, and the modeller's numbers that the cuts drew are given while faces are made. The faces that must be
  // clipped are keyed and remembered side by side too: a few, or, the second time, every face.
  launch(wigley::polyline_frames());
  const std::vector<vector_type0> planes = layout_planes(16);
  const auto removed = [&planes] {
    start_layout();
    for (const vector_type0& plane : planes) insert_layout_plane(plane);
    const std::array<std::int32_t, 3> first{numbering.solids.load(), solid_serial_counter().load(),
                                            numbering.faces.load()};
    const std::size_t by_insertion = BSP_regenerations_by_insertion;
    FV_remove_physical_plane(3, true, true, false, [](std::string_view, int) {});
    EXPECT_GT(BSP_regenerations_by_insertion, by_insertion);
    // The compartments take new numbers in each layout, and are left out.
    std::string text = cells_faces_and_numbers(first) + contour_state();
    clear_layout();
    return text;
  };
  for (const bool every_face_clipped : {false, true}) {
    SCOPED_TRACE(every_face_clipped ? "every face clipped" : "the faces that must be clipped");
    BSP_face_polygons_made_with_their_cuts = every_face_clipped;
    expect_the_same_on_one_thread(removed);
  }
  BSP_face_polygons_made_with_their_cuts = false;
}

TEST_F(SubdivisionModel, RemovalsOnTheWorkersLeaveWhatOneThreadLeaves) {
  // The checks of the contours that ended on each removed plane go side by side with the making of the faces; the last
  // removal leaves contours with dangling ends, which are traced again side by side before a second regeneration.
  launch(wigley::polyline_frames());
  const auto removed = [] {
    layout_of_planes(30);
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
