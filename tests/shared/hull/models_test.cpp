/*
 * Exercises the register of integration models and the current ship: composing, releasing and
 * owning models, and which hull and length apply when no handle is passed. Handles are plain names
 * that can go stale, while owned_model releases its model and ship_scope temporarily replaces the
 * current ship. The tests change global state, so they share a fixture that restores it after each
 * one.
 */
#include <gtest/gtest.h>

#include <set>

#include "hull/bodies/body.hpp"
#include "settings/store.hpp"
#include "test_bodies.hpp"
#include "tests/support/errors.hpp"

namespace sombrelk {
namespace {

class Models : public testing::Test {
 protected:
  // Displacements are turned into weights with 1.025 here, so the tests can tell volume and weight
  // apart.
  Models() { push_specific_gravity(1.025); }
  ~Models() override {
    // The pop pairs with the push in the constructor. Clearing the parameters and models as well
    // keeps one test's bodies out of the next one's totals.
    pop_specific_gravity();
    Ruvoinstellingen.globale_Ruvoparameters = {};
    integ_release_all_models();
    integ_initialise();
  }
};

TEST_F(Models, OverlapsCountTwiceAndCompartmentsNotAtAllInTheMaximumWeight) {
  // The boxes hold 100 and 50, and the factor 2 makes the second count as 100 as well. That gives
  // a weight of 200 × 1.025 = 205 and a transverse centre of (100 × 1 + 100 × 0.5) / 200 = 0.75.
  const integ_model parts[] = {integ_create_box({0, 10, 0, 2, 2000, 2005}),
                               integ_create_box({0, 10, 0, 1, 2000, 2005}, 2)};
  const integ_model composed = integ_compose_model(parts);
  integ_create_box(barge, 1, model_role::compartment);
  // Both calls agree because the parts count once, through their composition, and the compartment
  // is left out.
  for (const volume_properties& most : {integ_maximum_weight(), integ_maximum_weight(composed)}) {
    EXPECT_DOUBLE_EQ(most.weight, 205);
    EXPECT_EQ(most.longitudinal, 5);
    EXPECT_EQ(most.transverse, 0.75);
    EXPECT_EQ(most.vertical, 2002.5);
  }

  integ_create_box(barge);
  // Without a handle the total covers the separate barge too, 200 + 24000.
  EXPECT_EQ(integ_maximum_weight().volume, 24200);
  EXPECT_EQ(integ_maximum_weight(composed).volume, 200);
}

TEST_F(Models, AStaleHandleIsAnErrorAndNeverAnotherBody) {
  const integ_model part = integ_create_box(barge);
  const std::shared_ptr<const body> held = part.shape();
  // Releasing a composition releases its parts, so the handle to the part goes stale. The shared
  // pointer taken before keeps the body itself alive.
  integ_release_model(integ_compose_model({&part, 1}));
  const integ_model later = integ_create_box(barge);
  EXPECT_FALSE(part);
  EXPECT_NE(part, later);
  EXPECT_EQ(program_error_of([&] { integ_maximum_weight(part); }), "The handle names no integration model");
  EXPECT_EQ(held->whole().volume, 24000);

  // Releasing a stale handle must do nothing, and above all not hit the later model.
  integ_release_model(part);
  EXPECT_TRUE(later);
  integ_release_all_models();
  EXPECT_FALSE(later);
  EXPECT_EQ(integ_maximum_weight().weight, 0);
}

TEST_F(Models, AnOwnerReleasesWhatItHoldsLast) {
  owned_model owner(integ_create_box(barge));
  const integ_model first = owner;
  // Assigning a new model releases the one held before. Below, the moved-to owner releases the
  // second at the end of its block.
  owner = owned_model(integ_create_box(barge));
  const integ_model second = owner;
  EXPECT_FALSE(first);
  EXPECT_TRUE(second);
  { const owned_model heir = std::move(owner); }
  EXPECT_FALSE(second);
}

TEST_F(Models, TheCurrentShipIsTheProcesssUnlessAScopeSaysOtherwise) {
  const integ_model empty = integ_setup_hullform_model("");
  EXPECT_EQ(integ_current_model(), empty);
  EXPECT_EQ(integ_hull_properties({6}).weight, 0);
  EXPECT_EQ(integ_default_tolerance(), 5e-5);

  integ_set_current_model(integ_create_box(barge));
  Ruvoinstellingen.globale_Ruvoparameters.lengte_loodlijnen = 50;
  Ruvoinstellingen.globale_Ruvoparameters.aanhangsel_coefficient = 1.5;
  {
    const ship_scope scope({integ_create_box({0, 10, 0, 1, 0, 9}), 10});
    // The scope's length of 10 puts the level of 6 at x = 5, the middle of the box, so the trim
    // cancels out: 10 × 1 × 6 = 60.
    EXPECT_DOUBLE_EQ(integ_hull_properties({6, 2}).volume, 60);
  }
  // With a length of 50 the level of 6 applies at x = 25 and the slope is 2 / 50. The draught at
  // the barge's middle is then 6 + 25 × 0.04 = 7, giving 100 × 20 × 7 = 14000.
  EXPECT_DOUBLE_EQ(integ_hull_properties({6, 2}).volume, 14000);
  EXPECT_DOUBLE_EQ(integ_hull_properties({6, 2}).weight, 14000 * 1.025 * 1.5);
}

TEST_F(Models, AScopeHoldsItsOwnHullAndNoOtherAndAReleasedOneIsStillAnError) {
  const integ_model outer = integ_create_box(barge);
  const ship_scope scope({outer, 100});
  EXPECT_DOUBLE_EQ(integ_hull_properties({6}).volume, 12000);
  {
    const ship_scope nested({integ_create_box({0, 10, 0, 1, 0, 9}), 10});
    EXPECT_DOUBLE_EQ(integ_hull_properties({6, 2}).volume, 60);
    // An explicit handle reaches the outer hull even inside the nested scope.
    EXPECT_DOUBLE_EQ(integ_hull_properties(outer, {6}, 1).volume, 12000);
  }
  EXPECT_DOUBLE_EQ(integ_hull_properties({6}).volume, 12000);
  integ_release_model(outer);
  // The scope still names the released hull, and this must raise an error instead of falling back
  // to another ship.
  EXPECT_EQ(program_error_of([] { integ_hull_properties({6}); }), "The handle names no integration model");
}

TEST_F(Models, TheSurfacesPlaneFacesOutOfTheWater) {
  // Sets the length of 100 over which the trim is measured.
  const box_ship ship({barge});
  const vector_type0 plane = integ_heel_transform({6, 2, 45});
  EXPECT_NEAR(vector_length(plane), 1, 1e-15);
  EXPECT_GT(plane.z, 0);
  // The level of 6 holds at x = 50, half the trim of 2 is added at x = 100 and taken off at x = 0,
  // and at 45 degrees the surface rises by 1 for each unit of y: 6 - 1 + 3 = 8.
  for (const vector_type0& point : {vector_make(50, 0, 6), vector_make(100, 0, 7), vector_make(0, 3, 8)}) {
    EXPECT_NEAR(plane_value(plane, point), 0, 1e-9);
  }
}

TEST_F(Models, TheWalkVisitsEveryCornerOfEveryPart) {
  const integ_model parts[] = {integ_create_box(barge), integ_create_box({1, 2, 3, 4, 5, 6})};
  // A multiset keeps repeated visits, so a corner reported twice would push the count past 2 × 8 =
  // 16.
  std::multiset<std::array<double, 3>> corners;
  integ_visit_parts_default(integ_compose_model(parts), [&](const vector_type0& p) {
    corners.insert({p.x, p.y, p.z});
  });
  EXPECT_EQ(corners.size(), 16);
  EXPECT_EQ(corners.count({100, -10, 12}), 1);
  EXPECT_EQ(corners.count({1, 4, 5}), 1);
}

}  // namespace
}  // namespace sombrelk
