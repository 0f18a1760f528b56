/*
 * Runs the searches that float, ground and moor a ship on cases simple enough to work out by hand.
 * Many of them build a box_ship and pass one of its functions, which the search calls with trial
 * surfaces until weight, and where asked trim and position, balance. The outcome is compared with
 * known figures or put through the same function again. External forces reach
 * integ_find_level_and_trim through an installed port, so the port object has to live as long as
 * the search.
 */
#include <gtest/gtest.h>

#include <random>

#include "hull/solvers/aground.hpp"
#include "hull/solvers/body_properties.hpp"
#include "hull/solvers/level_and_trim.hpp"
#include "hull/solvers/level_search.hpp"
#include "test_bodies.hpp"

namespace sombrelk {
namespace {

TEST(LevelSearch, TakesLimitedNewtonStepsOnAForwardDifference) {
  std::vector<double> levels;
  const auto found = integ_find_floating_position(50, {0}, [&](const water_surface& at) {
    levels.push_back(at.level);
    return 2 * at.level;
  });
  // The pairs 0.01 apart yield the slope of 2. From 0 the full step would be 25, but it is held to
  // 10, twice; from 20 the remaining 5 fits. The last evaluation is at the answer itself.
  const std::vector<double> expected{0, 0.01, 10, 10.01, 20, 20.01, 25};
  ASSERT_EQ(levels.size(), expected.size());
  for (std::size_t i = 0; i < levels.size(); ++i) EXPECT_NEAR(levels[i], expected[i], 1e-9);
  EXPECT_FALSE(found.failed);
  EXPECT_EQ(found.level, levels.back());
}

TEST(LevelSearch, BothSearchesGetThroughGapsAndFromAfarAtAnyHeel) {
  // The boxes hold 2000, 6 and 2000 m³ with empty heights between them, where displacement does
  // not change with level and a slope is of no help. A target of 2003 lies halfway up the tiny
  // middle box, and 4006 needs the whole hull under water.
  box_ship ship({{0, 100, -10, 10, 0, 1}, {40, 41, -1, 1, 6, 9}, {0, 100, -10, 10, 14, 15}});
  for (const double target : {1e-4, 1000.0, 2003.0, 3900.0, 4006.0}) {
    for (const water_surface& start :
         std::initializer_list<water_surface>{{0.5}, {14.5}, {4}, {1000}, {-30, 2, 60}, {7, -1, 150}}) {
      for (const floating_position& found : {integ_find_floating_position(target, start, ship.displacement),
                                             integ_floating_position(target, start, ship.displacement)}) {
        EXPECT_FALSE(found.failed) << target << " from " << start.level;
        EXPECT_NEAR(ship.displacement({found.level, found.trim, start.heel}), target, 5e-5 * target);
      }
    }
  }
}

TEST(LevelSearch, AFailureLeavesTheBestLevelSeen) {
  box_ship ship({barge});
  // The barge holds 100·20·12 = 24000, so 25000 is out of reach and the best level is one that
  // immerses it fully.
  const auto by_newton = integ_find_floating_position(25000, {3}, ship.displacement);
  // Checked before the second search, which adds to the same counter.
  EXPECT_LE(ship.evaluations, 251);
  for (const floating_position& found : {by_newton, integ_floating_position(25000, {3}, ship.displacement)}) {
    EXPECT_TRUE(found.failed);
    EXPECT_EQ(ship.displacement({found.level}), 24000);
  }
  EXPECT_TRUE(integ_find_floating_position(std::nan(""), {3}, ship.displacement).failed);
}

TEST(LevelSearch, KeepsToAGivenTolerance) {
  box_ship ship({barge});
  const auto found = integ_find_floating_position(500, {6, 3, 40}, ship.displacement, 1e-9);
  // The tolerance is relative: 1e-9 of 500 is 5e-7.
  EXPECT_NEAR(ship.displacement({found.level, 3, 40}), 500, 5e-7);
}

TEST(Aground, TheReactionMatchesTheHandCalculationToEitherSide) {
  // With the stern 1 m higher than afloat, a trim t displaces 2000·(5 + t/2) t with a moment about the stern of
  // 2000·(250 + 100·t/3), which must be 12000·50: t = 1.5, and the ground carries 500 t.
  box_ship ship({barge});
  for (const double heel : {0.0, 10.0, -10.0}) {
    // The point lies 0.5 m under the keel, so a depth of 5.5 leaves 5 m of draught at the stern.
    // The tangent makes up for the point's 4 m off the centre line, which gives the same answer at
    // any of the heels.
    const ground_point ground{.water_depth = 5.5 + 4 * std::tan(radians(heel)), .x = 0, .y = 4, .z = -0.5};
    const auto found = integ_find_floating_position_aground(ground, 12000, 50, {6, 0, heel}, ship.buoyancy);
    ASSERT_FALSE(found.failed);
    EXPECT_NEAR(found.trim, 1.5, 1e-6);
    // The level is taken amidships: 5 m at the stern plus half the trim of 1.5.
    EXPECT_NEAR(found.level, 5.75, 1e-6);
    EXPECT_NEAR(found.ground_reaction, 500, 1e-3);
  }
}

TEST(Aground, CarriesAnOverloadButNeitherPullsNorTipsOver) {
  box_ship ship({barge});
  // Resting amidships at a draught of 8, the barge displaces 16000 of the 30000 and the ground
  // carries the rest.
  EXPECT_NEAR(integ_find_floating_position_aground({8, 50}, 30000, 50, {8}, ship.buoyancy).ground_reaction, 14000,
              1e-3);
  // Afloat the barge draws 6 m and does not reach the ground at 7; holding it there would take a
  // pull.
  EXPECT_TRUE(integ_find_floating_position_aground({7, 0}, 12000, 50, {6}, ship.buoyancy).failed);
  // Even fully immersed, buoyancy has a moment of 24000·50 about the stern against 30000·50 from
  // the load, so no trim balances it.
  EXPECT_TRUE(integ_find_floating_position_aground({5, 0}, 30000, 50, {6}, ship.buoyancy).failed);
}

TEST(BodyProperties, FullImmersionGivesThePlaneThroughTheCentre) {
  box_ship ship({{60, 100, 2, 4, 1, 5}});
  for (const double heel : {0.0, 45.0, 135.0}) {
    const full_immersion full = integ_equilibrium_residual(ship.buoyancy, 2, heel);
    EXPECT_EQ(full.properties.weight, 320);
    // The box's centre is at (80, 3, 3). The plane through it rises 2·(80 - 50) / 100 = 0.6 from
    // amidships by trim and 3·tan(heel) from the centre line, and the level is what remains.
    EXPECT_NEAR(full.level, 3 - 0.6 - 3 * std::tan(radians(heel)), 1e-8);
  }
  // At -90 degrees the tangent has no usable value, yet the volume must still come out whole.
  EXPECT_EQ(integ_equilibrium_residual(ship.buoyancy, 0, -90).properties.volume, 320);
}

TEST(BodyProperties, TheWaterplaneHasItsInertiaAboutItsOwnCentre) {
  box_ship ship({{60, 80, 5, 15, 0, 8}});
  // Measured by a layer and tilts, and told by the boxes.
  const std::function<small_heel_properties(const water_surface&)> ways[] = {
      [&](const water_surface& surface) { return integ_small_heel_properties(surface, ship.buoyancy); },
      [&](const water_surface& surface) { return integ_small_heel_properties(surface, ship.with_waterplane); }};
  for (const auto& properties : ways)
    for (const water_surface& surface : std::initializer_list<water_surface>{{4}, {2, 1, 10}, {4, 0, 180}}) {
      SCOPED_TRACE(&properties == ways ? "measured" : "told");
      const small_heel_properties found = properties(surface);
      EXPECT_EQ(found.volume, ship.buoyancy(surface).volume);
      EXPECT_NEAR(found.waterplane_area, 200, 1e-6);
      EXPECT_NEAR(found.waterplane_longitudinal, 70, 1e-6);
      EXPECT_NEAR(found.waterplane_transverse, 10, 1e-6);
      // Length 20 times breadth 10 cubed, over 12. About y = 0 it would be larger by 200·10².
      EXPECT_NEAR(found.transverse_inertia, 20 * 1000 / 12.0, 1e-4);
      EXPECT_NEAR(found.longitudinal_inertia, 10 * 8000 / 12.0, 1e-4);
    }
  // At level 9 the box, 8 m high, is under water and has no waterplane.
  EXPECT_EQ(integ_small_heel_properties({9}, ship.buoyancy).transverse_inertia, 0);
}

/// A taut line from the keel at the bow to an anchor, and a steady push astern at the stern. All in single precision.
struct anchored_in_a_current final : external_forces_port {
  // The port points at this object until the destructor clears it, so one left installed past its
  // lifetime would dangle.
  anchored_in_a_current() { install_external_forces(this); }
  ~anchored_in_a_current() override { install_external_forces(nullptr); }

  bool active() override { return true; }

  external_load in_world(const water_surface&, double, const horizontal_position& at) override {
    // The position is that of the stern; the bow lies 100 m ahead of it, turned by the yaw.
    const double bow_x = at.x + 100 * std::cos(radians(at.yaw)), bow_y = at.y + 100 * std::sin(radians(at.yaw));
    const auto pull_x = static_cast<float>(stiffness * (150 - bow_x));
    const auto pull_y = static_cast<float>(stiffness * (20 - bow_y));
    // The line pulls down ten times as hard as it pulls sideways.
    const float down = 10 * std::hypot(pull_x, pull_y);
    return {.force_x = pull_x - 20,
            .force_y = pull_y,
            .force_z = -down,
            .trim_moment = -100 * down,
            .yaw_moment = static_cast<float>(pull_y * bow_x - pull_x * bow_y + 20 * at.y)};
  }

  double stiffness = 2;
};

TEST(ExternalForces, TheShipSwingsToItsAnchorAndCarriesThePull) {
  box_ship ship({barge});
  anchored_in_a_current forces;
  const ship_weight load{.weight = 12000, .lcg = 50};
  const auto found = integ_find_level_and_trim(load, {6}, ship.buoyancy);
  ASSERT_FALSE(found.failed);
  // The push of 20 is met when 2·(150 - bow) = 20, so the bow lies at 140 and the stern at 40.
  EXPECT_NEAR(found.mooring.position.x, 40, 1e-3);
  EXPECT_NEAR(found.mooring.position.y, 20, 1e-2);
  EXPECT_NEAR(found.mooring.position.yaw, 0, 1e-2);
  EXPECT_NEAR(found.level, 6.1, 1e-5);  // 200 t at the bow
  // The line's 200 t act 50 m from amidships, a moment of 10000. Over the waterplane's 20·100³ /
  // 12 that is a slope of 0.006, or 0.6 m in 100 m.
  EXPECT_NEAR(found.trim, 0.6, 1e-5);

  EXPECT_EQ(integ_find_level_and_trim(load, {6}, ship.buoyancy, {.with_external_forces = false}).trim, 0);
  // Without stiffness nothing holds the ship against the push, so there is no equilibrium to find.
  forces.stiffness = 0;
  EXPECT_TRUE(integ_find_level_and_trim(load, {6}, ship.buoyancy).failed);
}

/// Three chains that hang slack up to their length and then stiffen in two stages.
struct spread_mooring final : external_forces_port {
  struct chain {
    double fairlead, anchor_x, anchor_y, length;
  };

  bool active() override { return true; }

  external_load in_world(const water_surface&, double, const horizontal_position& at) override {
    external_load sum;
    for (const auto& [fairlead, anchor_x, anchor_y, length] : chains) {
      const double x = at.x + fairlead * std::cos(radians(at.yaw)), y = at.y + fairlead * std::sin(radians(at.yaw));
      const double span = std::hypot(anchor_x - x, anchor_y - y);
      const double stretch = static_cast<float>(span) - length;
      // Zero while slack, then 1 per metre; at a stretch of 10 both lines give 10, and beyond it
      // the steeper one takes over with 8 per metre.
      const double tension = std::max({0.0, stretch, 8 * stretch - 70});
      sum.force_x += tension * (anchor_x - x) / span;
      sum.force_y += tension * (anchor_y - y) / span;
      // Moment about the world's origin, x·Fy - y·Fx, in which the terms with x·y cancel.
      sum.yaw_moment += tension * (anchor_y * x - anchor_x * y) / span;
    }
    return sum;
  }

  std::array<chain, 3> chains;
};

TEST(ExternalForces, ChainsThatGoSlackOrTautComeToRest) {
  std::mt19937 random(4);
  std::uniform_real_distribution<double> metres(-20, 20);
  for (int round = 0; round < 1000; ++round) {
    spread_mooring forces;
    // At the origin the chains span about 200, 197 and 197 m against lengths of 180 to 220, so
    // some rounds begin slack and others taut.
    forces.chains = {{{100, 300, metres(random), 200 + metres(random)},
                      {0, -100, 170, 200 + metres(random)},
                      {10, -90, -170, 200 + metres(random)}}};
    const auto found = find_mooring_equilibrium(forces, {}, 100, {metres(random), 10 * metres(random), 0});
    ASSERT_TRUE(found) << round;
    // Dividing the moment by a lever of 100 m makes it a force, so that one limit covers the three
    // residuals.
    ASSERT_LT(std::hypot(found->load.force_x, found->load.force_y, found->load.yaw_moment / 100), 0.03) << round;
  }
}

}  // namespace
}  // namespace sombrelk
