/*
 * Checks that the subdivision survives planes that coincide or nearly do. One test moves a
 * bulkhead onto its neighbours and back and compares areas, contours and the count of owned leaves
 * with those taken at the start. The other puts two bulkheads a micrometre to a millimetre apart
 * and follows the slab between them through later insertions, a removal and a regeneration. Both
 * work on the shared tree and plane list, so each step starts from what the one before it left.
 */
#include <gtest/gtest.h>

#include "brep/model/walks.hpp"
#include "geom/plane.hpp"
#include "layout/subdivision/detail/plane_changes.hpp"
#include "tests/shared/layout/subdivision_model.hpp"

namespace sombrelk {
namespace {

class SubdivisionEdges : public SubdivisionModel {
 protected:
  /// The area of the plane's faces in the subdivision, and the span in x of their corners.
  struct faces_of_plane {
    double area = 0;
    // The limits start the wrong way round so that the first corner sets both; a plane without
    // faces keeps from_x above to_x and an area of 0.
    double from_x = 1e10;
    double to_x = -1e10;
  };

  static faces_of_plane faces(const FV_physical_plane_class& plane) {
    faces_of_plane found;
    for (const BSP_node_type* node : plane.leaf_nodes) {
      found.area += std::abs(poly_polygon_area(BSP_face_polygon(*node)));
      for (const grens_vertex_type& corner : node->face_vertices) {
        found.from_x = std::min(found.from_x, corner.ship_point.x);
        found.to_x = std::max(found.to_x, corner.ship_point.x);
      }
    }
    return found;
  }

  /// The leaves between x = from and x = to, found by the corners of their solids.
  static std::vector<BSP_node_type*> leaves_between(double from, double to) {
    std::vector<BSP_node_type*> found;
    for (BSP_node_type* leaf : leaves()) {
      // Without a solid there are no corners to test, and the leaf would otherwise count as within
      // any range.
      if (!leaf->space_solid.solid) continue;
      bool within = true;
      for (const vertex_type* corner : vertices_of(leaf->space_solid.solid.get())) {
        // The margin takes up rounding in the corners, yet stays far below the thinnest slab of
        // 1e-6, so a neighbouring leaf can't slip in.
        within = within && corner->point.x >= from - 1e-12 && corner->point.x <= to + 1e-12;
      }
      if (within) found.push_back(leaf);
    }
    return found;
  }
};

TEST_F(SubdivisionEdges, APlaneMovedOntoAnotherAndBackBoundsItsSpacesAgain) {
  box_ship();
  ASSERT_TRUE(BSP_assign_free_spaces(nullptr));
  insert_plane(vector_make(1, 0, 0, -32));
  FV_physical_plane_class& middle = insert_plane(vector_make(1, 0, 0, -44));
  FV_physical_plane_class& fore = insert_plane(vector_make(1, 0, 0, -70));
  FV_physical_plane_class& sb = *FV_physical_plane(4);
  FV_physical_plane_class& ps = *FV_physical_plane(3);
  // A deck from the middle bulkhead to the fore one, which rests on the middle one.
  FV_physical_plane_class& deck = insert_partial_plane(vector_make(0, 0, 1, -5), {&middle, &ps, &fore, &sb});
  expect_sound_subdivision("the layout");
  const auto deck_contour = contour_names(deck);
  const auto middle_contour = contour_names(middle);
  const auto owned_leaves = [] {
    int owned = 0;
    for (const BSP_node_type* leaf : leaves()) owned += leaf->soort == BSP_soort_node::owned_leaf ? 1 : 0;
    return owned;
  };
  const int spaces = owned_leaves();

  const auto expect_as_before = [&](const std::string& after) {
    SCOPED_TRACE(after);
    expect_sound_subdivision(after);
    // The bulkhead fills the ship's section, 20 wide and 10 high; the deck runs from x 44 to 70,
    // hence 26 by 20.
    EXPECT_NEAR(faces(middle).area, 20 * 10, 1e-6);
    EXPECT_NEAR(faces(deck).area, 26 * 20, 1e-6);
    EXPECT_NEAR(faces(deck).from_x, 44, 1e-9);
    EXPECT_NEAR(faces(deck).to_x, 70, 1e-9);
    EXPECT_EQ(contour_names(deck), deck_contour);
    EXPECT_EQ(contour_names(middle), middle_contour);
    EXPECT_EQ(owned_leaves(), spaces);
  };
  // Onto the aft bulkhead, 1 cm from it, and onto the fore bulkhead that closes the deck.
  for (const double onto : {32.0, 32.01, 70.0}) {
    SCOPED_TRACE(onto);
    FV_set_plane_position(middle, onto, false);
    expect_sound_subdivision("moved onto another");
    // Resting on the plane beneath it, the deck runs from there.
    if (onto < 70) {
      // Left out at 70, where both ends of the deck stand at the same x and no length remains
      // between them.
      EXPECT_NEAR(faces(deck).from_x, onto, 1e-9);
    }
    FV_set_plane_position(middle, 44, false);
    expect_as_before("moved back");
    BSP_assign_leaf_signatures(true, true);
    // The plane references taken at the start are used again after this, so regenerating must keep
    // the plane objects and renew only the tree.
    BSP_regenerate(BSP_tree_root, FV_physical_plane_list, true, lost_space_repair::remove, false, nullptr);
    BSP_assign_leaf_signatures(false, true);
    expect_as_before("regenerated");
  }
}

TEST_F(SubdivisionEdges, ThinSlabsKeepTheirVolumeAndOwner) {
  for (const double thickness : {1e-3, 1e-5, 1e-6}) {
    SCOPED_TRACE(thickness);
    // The tree and the planes outlive a round of the loop, so the last slab has to go before the
    // next thickness is tried.
    clear_subdivision();
    clear();
    box_ship();
    ASSERT_TRUE(BSP_assign_free_spaces(nullptr));
    const vector_type0 size = vector_subtract(ship_extents.maximum, ship_extents.minimum);
    // As far apart as the two positions are in doubles.
    const double slab_volume = size.y * size.z * ((40 + thickness) - 40);
    insert_plane(vector_make(1, 0, 0, -40));
    insert_plane(vector_make(1, 0, 0, -(40 + thickness)));
    const CP_subcompartment_class* owner = nullptr;
    const auto expect_slab = [&](const std::string& after, std::size_t pieces) {
      SCOPED_TRACE(after);
      expect_sound_subdivision(after);
      const std::vector<BSP_node_type*> slab = leaves_between(40, 40 + thickness);
      ASSERT_EQ(slab.size(), pieces);
      double volume = 0;
      for (const BSP_node_type* leaf : slab) {
        volume += solid_volume(leaf->space_solid.solid.get());
        EXPECT_EQ(leaf->soort, BSP_soort_node::owned_leaf);
      }
      // The tolerance is why the volume uses (40 + thickness) - 40. Doubles near 40 lie about
      // 7e-15 apart, so the sum can be off by 3.6e-15, which for a slab of 1e-6 is 3.6e-9 of its
      // thickness and more than the 1e-9 allowed here.
      EXPECT_NEAR(volume, slab_volume, 1e-9 * slab_volume);
      // The owner is followed only while the slab is whole. The first check records it, and the
      // later ones compare the pointer, so a new subcompartment in the same space would fail too.
      if (pieces > 1) return;
      if (!owner) owner = slab.front()->owner;
      EXPECT_EQ(slab.front()->owner, owner);
    };
    expect_slab("inserted", 1);
    FV_physical_plane_class& bulkhead = insert_plane(vector_make(1, 0, 0, -60));
    expect_slab("another bulkhead", 1);
    FV_remove_physical_plane(FV_index_of_physical_plane(&bulkhead), true, true, false, [](std::string_view, int) {});
    expect_slab("the other bulkhead removed", 1);
    BSP_regenerate(BSP_tree_root, FV_physical_plane_list, true, lost_space_repair::remove, false, nullptr);
    expect_slab("regenerated", 1);
    // The deck at z 5 cuts the slab in two, and the volumes of the pieces must still add up to
    // that of the whole.
    insert_plane(vector_make(0, 0, 1, -5));
    expect_slab("a deck through it", 2);
  }
}

}  // namespace
}  // namespace sombrelk
