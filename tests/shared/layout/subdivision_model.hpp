#pragma once

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "brep/geometry/face_planes.hpp"
#include "brep/model/validity.hpp"
#include "geom/matrix.hpp"
#include "geom/plane.hpp"
#include "hull/models/prepared_solids.hpp"
#include "layout/compartments/bookkeeping.hpp"
#include "layout/compartments/detail/extents.hpp"
#include "layout/subdivision/derived_planes.hpp"
#include "layout/subdivision/detail/build.hpp"
#include "layout/subdivision/detail/contours.hpp"
#include "layout/subdivision/layout_start.hpp"
#include "layout/subdivision/regeneration.hpp"
#include "tests/shared/hull/test_hulls.hpp"
#include "tests/shared/layout/layout_model.hpp"

namespace sombrelk {

/// The layout model with a subdivision, on the hull of a ship of its own.
class SubdivisionModel : public LayoutModel, protected shipyard {
 protected:
  static void clear_subdivision() {
    BSP_release_tree(BSP_tree_root);
    FV_remove_all_physical_planes();
    FV_last_plane_ID = 0;
    LL_close_ship_model();
    BSP_install_functions(nullptr);
  }

  /// The box hull of 100 x 20 x 10 m, from x 0, y -10 and z 0, with its layout started.
  void box_ship() {
    launch(box_frames(100, 10, 10));
    LL_start_layout(true);
  }

  /// The compartment "Cargo hold" of one subcompartment "Hold", whose shape is to come from a file that is not there.
  static CP_subcompartment_class& hold_of_a_missing_shape_file() {
    CP_compartment_class& c = CP_new_compartment(1);
    c.name = "Cargo hold";
    CP_subcompartment_class& s = CP_new_subcompartment(c, 1, true);
    s.shape->shape_type = CP_subcompartment_shape_types::shapetype_external_file;
    s.shape->external_file_name = "&nowhere";
    s.shape->name = "Hold";
    return s;
  }

  /// A plane n·p + d = 0 through the ship, put in the list and the subdivision as the layout exchange does it.
  static FV_physical_plane_class& insert_plane(const vector_type0& plane,
                                               lost_space_repair repair = lost_space_repair::and_assign) {
    std::unique_ptr<FV_physical_plane_class> made = FV_new_plane_with_contour(RV_make_plane_equation(plane));
    FV_assign_new_ID(*made);
    FV_physical_plane_class& inserted = FV_insert_physical_plane(std::move(made), FV_number_of_physical_planes() + 1);
    BSP_regenerate(BSP_tree_root, FV_physical_plane_list, true, repair, false, &inserted);
    return inserted;
  }

  /// A plane whose contour runs round the planes of `ring` in order, each vertex between two of them.
  static FV_physical_plane_class& insert_partial_plane(const vector_type0& plane,
                                                       const std::vector<FV_physical_plane_class*>& ring) {
    std::unique_ptr<FV_physical_plane_class> made = FV_new_physical_plane(true);
    FV_set_plane_definition(*made, RV_make_plane_equation(plane));
    for (std::size_t i = 0; i < ring.size(); ++i) {
      FV_boundary_contour_vertex_class& v = FV_add_boundary_contour_vertex(*made, static_cast<std::int32_t>(i + 1));
      v.plane_ID_1 = ring[i]->ID;
      v.plane_ID_2 = ring[(i + 1) % ring.size()]->ID;
      v.fixed = 1;
      v.vertex_state = 2;
    }
    FV_physical_plane_class& inserted = FV_insert_physical_plane(std::move(made), FV_number_of_physical_planes() + 1);
    BSP_regenerate(BSP_tree_root, FV_physical_plane_list, true, lost_space_repair::and_assign, false, &inserted);
    return inserted;
  }

  /// A partial deck at z 5.25 and a partial longitudinal plate at y 0.35, both from the aft face of the extent box to
  /// `bulkhead`. The deck's trace on the plate ends on the bulkhead: taking the bulkhead out leaves the plate's graph
  /// with a dangling end, so that its contour is traced again and the removal regenerates twice. A layout of full
  /// planes only never does: each line of a full plane on another runs from face to face of the box.
  static void insert_planes_ending_on(FV_physical_plane_class& bulkhead) {
    insert_partial_plane(vector_make(0, 0, 1, -5.25),
                         {FV_physical_plane(1), FV_physical_plane(3), &bulkhead, FV_physical_plane(4)});
    insert_partial_plane(vector_make(0, 1, 0, -0.35),
                         {FV_physical_plane(1), FV_physical_plane(5), &bulkhead, FV_physical_plane(6)});
  }

  static std::vector<BSP_node_type*> leaves() {
    std::vector<BSP_node_type*> found;
    BSP_for_each_node(BSP_tree_root.get(), [&](BSP_node_type& n) {
      if (n.is_leaf()) found.push_back(&n);
    });
    return found;
  }

  /// The interior planes of the list as they stand, in its order.
  static std::vector<vector_type0> interior_planes() {
    std::vector<vector_type0> planes;
    for (const auto& plane : FV_physical_plane_list) {
      if (FV_plane_position_kind(*plane) == plane_position::interior)
        planes.push_back(FV_absolute_plane_equation(*plane));
    }
    return planes;
  }

  static double extent_volume() {
    const vector_type0 size = vector_subtract(ship_extents.maximum, ship_extents.minimum);
    return size.x * size.y * size.z;
  }

  /// The volume of the leaves within the hull.
  static double leaves_in_hull() {
    double sum = 0;
    for (BSP_node_type* leaf : leaves()) {
      if (leaf->space_solid.solid) sum += volume_of(integ_prepare_solid(layout_hull(), *leaf->space_solid.solid));
    }
    return sum;
  }

  /// What must hold after every change: the leaves are closed solids that fill the extent box, and every subcompartment
  /// of a derived shape owns exactly one leaf.
  static void expect_sound_subdivision(const std::string& after) {
    SCOPED_TRACE(after);
    double sum = 0;
    std::map<const CP_subcompartment_class*, int> owned;
    for (BSP_node_type* leaf : leaves()) {
      if (leaf->soort == BSP_soort_node::owned_leaf) ++owned[leaf->owner];
      if (!leaf->space_solid.solid) continue;
      EXPECT_EQ(solid_defect(leaf->space_solid.solid.get()), std::nullopt);
      const double v = solid_volume(leaf->space_solid.solid.get());
      EXPECT_GT(v, 0);
      sum += v;
    }
    EXPECT_NEAR(sum, extent_volume(), 1e-6 * extent_volume());
    // The corners of every face, found from its lines, enclose what the clipper left of the plane in its cell, and
    // each side lies in the plane that bounds the face there.
    BSP_for_each_node(BSP_tree_root.get(), [](BSP_node_type& node) {
      if (node.is_leaf() || node.face_vertices.empty()) return;
      const plane_frame frame = transformation_matrix(BSP_node_equation(node));
      double twice = 0;
      const std::size_t k = node.face_vertices.size();
      for (std::size_t i = 0; i < k; ++i) {
        const vector_type0 a = matrix_times_vector(frame.to_plane, node.face_vertices[i].ship_point);
        const vector_type0 b = matrix_times_vector(frame.to_plane, node.face_vertices[(i + 1) % k].ship_point);
        twice += a.x * b.y - b.x * a.y;
      }
      const double clipped = std::abs(poly_polygon_area(BSP_face_polygon(node)));
      EXPECT_NEAR(std::abs(twice) / 2, clipped, 1e-6 * std::max(1.0, clipped));
      for (const grens_edge_type& side : node.face_edges) {
        if (!side.ancestor()) continue;
        const vector_type0 plane = BSP_node_equation(*side.ancestor());
        for (const std::int32_t corner : {side.from, side.to}) {
          EXPECT_NEAR(
              Afstand_van_punt_tot_vlak(node.face_vertices[static_cast<std::size_t>(corner - 1)].ship_point, plane), 0,
              1e-6);
        }
      }
    });
    CP_for_each_subcompartment_of_all([&](CP_subcompartment_class& s) {
      if (s.shape->is(CP_subcompartment_shape_types::shapetype_derived_from_physical_planes)) {
        EXPECT_EQ(owned[&s], 1) << s.shape->name;
      }
    });
  }

  static std::set<std::pair<std::int32_t, std::int32_t>> contour_names(const FV_physical_plane_class& plane) {
    std::set<std::pair<std::int32_t, std::int32_t>> names;
    for (const auto& v : plane.boundary_contour_vertices) {
      names.insert({std::min(v->plane_ID_1, v->plane_ID_2), std::max(v->plane_ID_1, v->plane_ID_2)});
    }
    return names;
  }
};

}  // namespace sombrelk
