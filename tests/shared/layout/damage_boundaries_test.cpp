/*
 * Checks which positions along the ship, across it and in height a subcompartment contributes as
 * possible bounds of a damage. DAM_insert_position keeps each list sorted and thinned, and
 * DAM_collect_boundary_positions fills the three lists of a damage_boundary_run from one
 * subcompartment. A run carries its own bounds and damaged side, so each case here starts a new
 * one.
 */
#include <gmock/gmock.h>

#include "hull/models/model.hpp"
#include "layout/compartments/detail/damage_boundaries.hpp"
#include "tests/shared/layout/layout_model.hpp"

namespace sombrelk {
namespace {

using DamageBoundaries = LayoutModel;

TEST(DamagePositions, StayInOrderWithoutNearDoublesOrFarOnes) {
  DAM_position_list list;
  // 2.0 comes after 2.0005 and lies within the tolerance of it, so the value that was there first
  // stays.
  for (const float v : {3.0F, 1.0F, 2.0005F, 2.0F}) DAM_insert_position(list, v, false);
  EXPECT_EQ(list.values, (std::vector<float>{1.0F, 2.0005F, 3.0F}));
  // Without the flag 600 is dropped, while -500 below is still taken; with the flag 600 goes in as
  // well.
  DAM_insert_position(list, 600, false);
  EXPECT_EQ(list.values.size(), 3U);
  DAM_insert_position(list, 600, true);
  DAM_insert_position(list, -500, false);
  EXPECT_EQ(list.values, (std::vector<float>{-500, 1.0F, 2.0005F, 3.0F, 600}));
}

TEST_F(DamageBoundaries, AFrustumGivesItsRibsAndAnyOtherShapeTheBoxOfItsBody) {
  CP_compartment_class& c = CP_new_compartment(1);
  CP_subcompartment_class& frustum = CP_new_subcompartment(c, 1, true);
  damage_boundary_run run{.lower_bound = -10, .upper_bound = 120};
  DAM_collect_boundary_positions(run, frustum);
  // The default box: x from 0 to 1, y from the centre line to infinity, z without end.
  EXPECT_EQ(run.transverse.values, (std::vector<float>{0, 1}));
  // The infinite side of the box appears as 500, a finite position that can be sorted with the
  // others.
  EXPECT_EQ(run.longitudinal.values, (std::vector<float>{0, 500}));
  EXPECT_EQ(run.decks.values, (std::vector<float>{-500, 500}));

  // A shape to starboard does not bound a damage to port.
  damage_boundary_run port{.damaged_side_port = true};
  DAM_collect_boundary_positions(port, frustum);
  EXPECT_TRUE(port.transverse.values.empty());

  CP_subcompartment_class& model = CP_new_subcompartment(c, 2, false);
  model.shape = CP_make_default_shape();
  model.shape->shape_type = CP_subcompartment_shape_types::shapetype_solidmodel;
  model.shape->held_body().integration_model =
      owned_model(integ_create_box({10, 14.5, -2, 3, 0, 4}, 1, model_role::compartment));
  damage_boundary_run body;
  DAM_collect_boundary_positions(body, model);
  // The body runs from x 10 to 14.5. The expected positions lie at 0, 0.05, 1 and 2 m from each
  // end, compared with a tolerance because they are floats.
  EXPECT_THAT(
      body.transverse.values,
      testing::Pointwise(testing::FloatNear(1e-5F), std::vector<float>{10, 10.05F, 11, 12, 12.5, 13.5, 14.45F, 14.5}));
  EXPECT_EQ(body.decks.values, (std::vector<float>{2}));
  EXPECT_EQ(body.longitudinal.values, (std::vector<float>{3}));
}

}  // namespace
}  // namespace sombrelk
