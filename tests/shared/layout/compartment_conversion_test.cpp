#include <gtest/gtest.h>

#include "brep/shapes/copy.hpp"
#include "hull/bodies/facet_mesh.hpp"
#include "layout/compartments/detail/default_shape.hpp"
#include "layout/subdivision/detail/compartment_conversion.hpp"
#include "layout/subdivision/detail/from_solids.hpp"
#include "tests/shared/layout/subdivision_model.hpp"

namespace sombrelk {
namespace {

class CompartmentConversion : public SubdivisionModel {
 protected:
  /// A frustum tank between two frames whose section runs through the (y, z) corners given, counter-clockwise.
  static CP_compartment_class& prism_tank(double aft, double fore, const std::vector<std::pair<double, double>>& ring) {
    CP_compartment_class& c = CP_new_compartment(CP_number_of_compartments() + 1);
    CP_subcompartment_class& s = CP_new_subcompartment(c, 1, true);
    CP_subcompartment_shape_type& shape = *s.shape;
    shape.number_of_point_pairs = static_cast<std::int32_t>(ring.size());
    shape.frustum_kind = CP_frustum_soorten::frustum_general;
    shape.side = zijde_type::no_specific_side;
    for (std::size_t i = 0; i < ring.size(); ++i) {
      for (int end = aft_end; end <= forward_end; ++end) {
        RV_point& p = shape.point(static_cast<int>(i + 1), end);
        p = RV_point_as_absolute_constraints(end == aft_end ? aft : fore, ring[i].first, ring[i].second);
      }
    }
    CP_touch_shape(shape);
    return c;
  }

  static std::map<const CP_compartment_class*, double> volumes() {
    std::map<const CP_compartment_class*, double> found;
    CP_for_each_compartment([&](CP_compartment_class& c) { found[&c] = CP_net_tank_volume(c); });
    return found;
  }

  static void convert() {
    convert_compartments_to_physical_planes(
        BSP_tree_root, FV_physical_plane_list, [](std::string_view) { return false; }, [](std::string_view, int) {});
  }
};

TEST_F(CompartmentConversion, FrustumTanksBecomeSpacesOfTheSameVolumeAndOwner) {
  box_ship();
  box_compartment(vector_make(10, -10, 0), vector_make(20, 0, 5), zijde_type::no_specific_side);
  CP_compartment_class& l_tank = prism_tank(30, 45, {{-10, 0}, {0, 0}, {0, 2}, {-6, 2}, {-6, 7}, {-10, 7}});
  CP_compartment_class& hollow =
      box_compartment(vector_make(60, -8, 1), vector_make(80, 8, 9), zijde_type::no_specific_side);
  add_box(hollow, vector_make(65, -2, 1), vector_make(70, 2, 9), zijde_type::no_specific_side, -1);
  const auto before = volumes();
  EXPECT_NEAR(before.at(&l_tank), 0.98 * 15 * (10 * 2 + 4 * 5), 1e-3);

  convert();
  expect_sound_subdivision("converted");
  const auto after = volumes();
  for (const auto& [compartment, volume] : before) {
    EXPECT_NEAR(after.at(compartment), volume, 1e-3 * volume) << compartment->name;
  }
  // Every converted part is a space of the subdivision; the L and the hollow tank need more than one.
  CP_for_each_subcompartment_of_all([](CP_subcompartment_class& s) {
    EXPECT_TRUE(s.shape->is(CP_subcompartment_shape_types::shapetype_derived_from_physical_planes));
    EXPECT_EQ(s.sign, 1) << "the negative parts are gone";
  });
  EXPECT_EQ(CP_number_of_subcompartments(CP_compartment(1)), 1);
  EXPECT_GE(CP_number_of_subcompartments(&l_tank), 2);
  EXPECT_GE(CP_number_of_subcompartments(&hollow), 2);
  EXPECT_EQ(CP_subcompartment(&l_tank, 1)->shape->name.substr(CP_subcompartment(&l_tank, 1)->shape->name.size() - 3),
            " #1");
  // The planes come from the tree: the six faces of the box first.
  EXPECT_GT(FV_number_of_physical_planes(), 6);
  for (std::int32_t i = 1; i <= 6; ++i) EXPECT_TRUE(FV_is_extreme(*FV_physical_plane(i)));
  // And they stand a regeneration.
  BSP_regenerate(BSP_tree_root, FV_physical_plane_list, true, lost_space_repair::remove, false, nullptr);
  expect_sound_subdivision("regenerated");
  const auto regenerated = volumes();
  for (const auto& [compartment, volume] : before) {
    EXPECT_NEAR(regenerated.at(compartment), volume, 1e-3 * volume) << compartment->name;
  }
}

TEST_F(CompartmentConversion, APartThatLosesAContestIsRemovedThoughItWonAnother) {
  box_ship();
  // The low box loses its aft half to the small box that coincides with it, and wins its fore half from the tall
  // tank, which is larger. It is removed, and the space that it won is left free.
  CP_compartment_class& low =
      box_compartment(vector_make(0, -10, 0), vector_make(20, -5, 2), zijde_type::no_specific_side);
  CP_compartment_class& tall =
      box_compartment(vector_make(10, -10, 0), vector_make(20, 0, 10), zijde_type::no_specific_side);
  CP_compartment_class& small =
      box_compartment(vector_make(0, -10, 0), vector_make(10, -5, 2), zijde_type::no_specific_side);
  convert();
  expect_sound_subdivision("converted");
  EXPECT_EQ(CP_number_of_subcompartments(&low), 0);
  EXPECT_NEAR(CP_net_tank_volume(small), 0.98 * 100, 1e-3);
  EXPECT_NEAR(CP_net_tank_volume(tall), 0.98 * 900, 1e-2);
  std::vector<const BSP_node_type*> free;
  BSP_for_each_node(BSP_tree_root.get(), [&](const BSP_node_type& n) {
    if (n.soort == BSP_soort_node::free_leaf && n.space_solid.solid) free.push_back(&n);
  });
  ASSERT_EQ(free.size(), 1U);
  EXPECT_NEAR(solid_volume_and_centroid(*free[0]->space_solid.solid).volume, 100, 1e-6);
}

TEST_F(CompartmentConversion, ATankThatCannotBeConvertedKeepsItsNegativeParts) {
  box_ship();
  // The positive part lies wholly within the negative one: nothing is left of it.
  CP_compartment_class& nothing =
      box_compartment(vector_make(10, -2, 1), vector_make(20, 2, 4), zijde_type::no_specific_side);
  add_box(nothing, vector_make(5, -5, 0), vector_make(25, 5, 5), zijde_type::no_specific_side, -1);
  box_compartment(vector_make(50, -10, 0), vector_make(60, 10, 10), zijde_type::no_specific_side);
  const auto before = volumes();
  convert();
  EXPECT_EQ(CP_number_of_subcompartments(&nothing), 2);
  EXPECT_NEAR(volumes().at(&nothing), before.at(&nothing), 1e-6);
  expect_sound_subdivision("partly converted");
}

TEST_F(CompartmentConversion, ABoxInsideTheExtentsIsCutOutFaceByFace) {
  box_ship();
  CP_compartment_class& c =
      box_compartment(vector_make(10, -5, 2), vector_make(20, 5, 6), zijde_type::no_specific_side);
  CP_subcompartment_class& s = *CP_subcompartment(&c, 1);
  CP_update_subcompartment_solid(s, update_stage::sided, update_mode::part_solids);
  std::vector<owned_piece> pieces;
  pieces.push_back({clone_solid(s.shape->current_solid->solid.get()), &s});
  BSP_build_from_solids(std::move(pieces), BSP_tree_root, [](const std::vector<owned_piece>&) { return 0; });
  // The z faces first, then y, then x: the box's space is the positive side of all, at the bottom of the chain.
  std::vector<int> orientations;
  BSP_node_type* owned = nullptr;
  BSP_for_each_node(BSP_tree_root.get(), [&](BSP_node_type& n) {
    if (n.soort == BSP_soort_node::owned_leaf) owned = &n;
  });
  ASSERT_TRUE(owned);
  EXPECT_EQ(owned->owner, &s);
  for (BSP_node_type* up = owned->parent; up && BSP_node_level(up) >= 6; up = up->parent) {
    orientations.insert(orientations.begin(), RV_plane_orientation(BSP_node_equation(*up)));
  }
  EXPECT_EQ(orientations, (std::vector<int>{2, 2, 1, 1, 0, 0}));
  EXPECT_NEAR(solid_volume(owned->space_solid.solid.get()), 400, 1e-6);
  expect_sound_subdivision("from one box");
}

}  // namespace
}  // namespace sombrelk
