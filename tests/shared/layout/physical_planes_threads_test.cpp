#include <gtest/gtest.h>

#include <cstdio>
#include <map>

#include "base/threads/processors.hpp"
#include "layout/compartments/detail/extents.hpp"
#include "tests/shared/layout/bench_layouts.hpp"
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

std::string hex(double value) {
  char text[32];
  std::snprintf(text, sizeof text, " %a", value);
  return text;
}

std::string hex(const vector_type0& point) { return hex(point.x) + hex(point.y) + hex(point.z); }

/// What the contour work leaves in a plane, to the bit: the traces, the sections of the spaces, the graph with its
/// weights and the matched contour. Nodes by their place in the tree's pre-order.
std::string contour_state(const FV_physical_plane_class& plane) {
  std::map<const BSP_node_type*, int> place;
  BSP_for_each_node(BSP_tree_root.get(),
                    [&](BSP_node_type& node) { place.emplace(&node, static_cast<int>(place.size())); });
  const auto at = [&](const BSP_node_type* node) { return node ? std::to_string(place.at(node)) : "-"; };
  std::string text = "plane " + std::to_string(plane.ID) + "\n";
  for (const auto& end : plane.ve_vertices) {
    text += " end" + hex(end->point) + " " + at(end->own_node) + " " + at(end->other_node) + " " +
            std::to_string(end->number) + " " + std::to_string(end->vertex_state) + (end->pruned ? " p" : "") + "\n";
  }
  for (const intersection_connection_type& trace : plane.trace_segments) {
    text += " trace " + std::to_string(trace.vertex_1) + " " + std::to_string(trace.vertex_2) + " " + at(trace.node);
  }
  for (const intersection_solid_type& section : plane.leaf_sections) {
    text += " section " + at(section.leaf) + hex(section.area) + hex(section.centroid) +
            (section.within_contour ? " in" : "") + (section.new_in_contour ? " new" : "");
  }
  for (const VE_edge& edge : plane.ve_graph.edges) {
    text += " edge " + std::to_string(edge.from) + " " + std::to_string(edge.to) + " " +
            std::to_string(edge.info.fixed) + " " + std::to_string(edge.weight) +
            (edge.info.plane ? " " + std::to_string(edge.info.plane->ID) : "");
  }
  for (const auto& vertex : plane.boundary_contour_vertices) {
    text += " corner " + std::to_string(vertex->plane_ID_1) + "," + std::to_string(vertex->plane_ID_2) + " " +
            std::to_string(vertex->fixed) + " " + std::to_string(vertex->vertex_state) +
            (vertex->ve_vertex ? hex(vertex->ve_vertex->point) : " -");
  }
  return text + "\n";
}

std::string contour_state() {
  std::string text;
  for (const auto& plane : FV_physical_plane_list) text += contour_state(*plane);
  return text;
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
