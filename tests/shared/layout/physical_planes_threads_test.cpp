#include <gtest/gtest.h>

#include "base/threads/processors.hpp"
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

}  // namespace
}  // namespace sombrelk
