// The face polygons of the splitting nodes, which a regeneration makes only where their clips come near to closing a
// face and which are otherwise made when they are read: what a reader gets, and the ancestors that a face's lines come
// from, must be what making every polygon with its cut gives, to the bit.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "geom/plane.hpp"
#include "layout/subdivision/detail/build.hpp"
#include "layout/subdivision/detail/plane_changes.hpp"
#include "tests/shared/layout/bench_layouts.hpp"
#include "tests/shared/layout/contour_state.hpp"
#include "tests/shared/layout/subdivision_model.hpp"

namespace sombrelk {
namespace {

/// Every splitting node's count of ancestors and its polygon as read, in hexadecimal, in the order of the tree.
std::string faces_read(BSP_node_type* root) {
  std::string text;
  BSP_for_each_node(root, [&text](BSP_node_type& node) {
    if (node.is_leaf()) return;
    text += std::to_string(node.line_ancestors);
    for (const Tpoly_vertex_list& contour : BSP_face_polygon(node).contours) {
      text += contour.hole ? " hole" : " ring";
      for (const Tpoly_vertex& v : contour.vertices) text += hex(v.x) + hex(v.y);
    }
    text += "\n";
  });
  return text;
}

class FacePolygons : public SubdivisionModel {
 protected:
  void TearDown() override {
    BSP_face_polygons_made_with_their_cuts = false;
    clear_layout();
    SubdivisionModel::TearDown();
  }

  /// The faces read after each change of the layout that `run` makes, which calls the function that it is given after
  /// each.
  static std::vector<std::string> faces_through(const std::function<void(const std::function<void()>&)>& run) {
    std::vector<std::string> read;
    run([&read] { read.push_back(faces_read(BSP_tree_root.get())); });
    return read;
  }
};

void remove_plane(std::int32_t index) {
  FV_remove_physical_plane(index, true, true, false, [](std::string_view, int) {});
}

double position_of(std::int32_t index) {
  return plane_signed_offset(FV_absolute_plane_equation(*FV_physical_plane(index)));
}

void move(std::int32_t index, double position) { FV_set_plane_position(*FV_physical_plane(index), position, false); }

TEST_F(FacePolygons, ReadLaterAreThoseMadeWithTheCutsThroughTheChangesOfALayout) {
  // The benchmark's 40 planes on coarse hulls of both kinds, then moves within the planes around them and past them,
  // onto another plane and to 10 µm beside it, removals of each kind and a regeneration: the splits put back, the
  // faces that the memory keeps and those whose ancestors moved, read after each change.
  const auto changes = [this](const facet_mesh& mesh) {
    return [this, mesh](const std::function<void()>& note) {
      CP_last_compartment_ID = 0;
      CP_shape_name_counter = 0;
      launch(mesh);
      start_layout();
      for (const vector_type0& plane : layout_planes(40)) insert_layout_plane(plane);
      note();
      const std::function<void()> steps[] = {
          [] { move(12, position_of(12) + 0.6); },
          [] { move(10, position_of(10) + 0.2); },
          [] { move(11, position_of(11) + 0.1); },
          [] { move(7, 60); },
          [] { move(8, 60); },
          [] { move(9, 60.00001); },
          [] { move(10, 6); },
          [] { move(11, position_of(11) + 1); },
          [] { remove_plane(35); },
          [] { remove_plane(24); },
          [] { remove_plane(23); },
          [] { remove_plane(14); },
          [] {
            BSP_regenerate(BSP_tree_root, FV_physical_plane_list, true, lost_space_repair::and_assign, false, nullptr);
          },
          [] { remove_plane(11); },
      };
      for (const auto& step : steps) {
        step();
        note();
      }
    };
  };
  for (const auto& [name, mesh] :
       {std::pair{"ship mesh", sheer_ship::triangles(8, 3)}, std::pair{"Wigley hull", wigley::triangles(8, 3)}}) {
    SCOPED_TRACE(name);
    BSP_face_polygons_made_with_their_cuts = true;
    const std::vector<std::string> with_cuts = faces_through(changes(mesh));
    BSP_face_polygons_made_with_their_cuts = false;
    const std::vector<std::string> when_read = faces_through(changes(mesh));
    ASSERT_EQ(when_read.size(), with_cuts.size());
    for (std::size_t k = 0; k < with_cuts.size(); ++k) EXPECT_EQ(when_read[k], with_cuts[k]) << "after change " << k;
  }
}

TEST_F(FacePolygons, AFaceClosedOnTheWayUpTakesTheLinesOfTheAncestorsUpToWhereItClosed) {
  // In the box of the layout, a bulkhead halfway along, and then a plane in the cell forward of it whose face there is
  // open, closes at once beyond the ship, or is a strip along the edge of the bulkhead and the bottom, narrower than
  // the polygon clipper tells apart or wider. Its seven ancestors, nearest first: the bulkhead, the box's top and
  // bottom, its sides, its ends.
  box_ship();
  const vector_type0 lo = ship_extents.minimum;
  const vector_type0 hi = ship_extents.maximum;
  const double middle = (lo.x + hi.x) / 2;
  const auto along_the_edge = [&](double width) {
    return vector_make(1 / std::sqrt(2.0), 0, 1 / std::sqrt(2.0), -(middle + lo.z + width) / std::sqrt(2.0));
  };
  const struct {
    const char* what;
    vector_type0 plane;
    std::int32_t ancestors;
  } cases[] = {
      {"a deck", vector_make(0, 0, 1, -(lo.z + hi.z) / 2), 7},
      // Aft of the bulkhead within the ship, forward of it only more than 100 m below the bottom.
      {"a plate that leans forward down", vector_make(1, 0, 0.01, -(middle - 1)), 3},
      {"a strip 1 nm wide", along_the_edge(1e-9), 3},
      {"a strip 1 µm wide", along_the_edge(1e-6), 7},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string read[2];
    for (const bool with_cuts : {true, false}) {
      BSP_face_polygons_made_with_their_cuts = with_cuts;
      std::unique_ptr<BSP_node_type> root;
      BSP_node_type* free = BSP_make_world_box_tree(root);
      BSP_node_type* bulkhead =
          BSP_insert_plane_at_node(free->parent->positive_child, vector_make(1, 0, 0, -middle), false);
      BSP_node_type* plane = BSP_insert_plane_at_node(bulkhead->positive_child, c.plane, false);
      EXPECT_EQ(plane->line_ancestors, c.ancestors) << (with_cuts ? "made with the cuts" : "made when read");
      read[with_cuts ? 0 : 1] = faces_read(root.get());
      BSP_release_tree(root);
    }
    EXPECT_EQ(read[1], read[0]);
  }
}

}  // namespace
}  // namespace sombrelk
