/*
 * Checks what is read from the curve of righting arms: the heel at which the ship rests, its
 * upright GM and the areas under the curve. Some tests feed hand-made points or overwrite the
 * stored arms, so that the crossings are known exactly. Others calculate the barge and compare
 * with the wall-sided formula or with a second way of integrating. Arms are stored positive when
 * they right the ship on their own side, so port values must be mirrored before both sides form
 * one curve.
 */
#include "stability/curve/detail/both_sides.hpp"
#include "stability/curve/detail/gz_curve.hpp"
#include "stability/curve/resting_heel.hpp"
#include "tests/shared/stability/barge.hpp"

namespace sombrelk {
namespace {

/// A curve of straight lines that is the same to both sides, from its positive half.
std::optional<double> rest_of(const std::vector<spline2D_point>& half) {
  std::vector<spline2D_point> points;
  // Runs from the last point down to the second, which puts the mirrored angles in rising order
  // and leaves the origin in just once. `half` must hold a point, as `size() - 1` would wrap on an
  // empty one.
  for (std::size_t i = half.size() - 1; i > 0; --i) points.push_back({-half[i].x, -half[i].y});
  points.insert(points.end(), half.begin(), half.end());
  return HYDLIB_zoek_nuldoorgang(points, true);
}

TEST(StaticHeel, IsTheFirstRisingCrossingThatHoldsTheShip) {
  // Crossings follow by interpolation: the list rises through zero at 10 * 1 / 4 = 2.5. A first
  // range from 0.5 to 1.5 degrees is too short to count. One from 5 to 15 gives way to a longer
  // range that starts at 25, but not to one that starts at 35.
  const struct {
    const char* curve;
    std::vector<spline2D_point> half;
    double heel;
  } cases[] = {
      {"stable, vanishing later", {{0, 0}, {10, 1}, {20, -1}}, 0},
      {"a rounding error above zero", {{0, 5e-6}, {10, 1}, {20, -1}}, 0},
      {"a list", {{0, -1}, {10, 3}, {20, 4}}, 2.5},
      {"a short first range", {{0, -1}, {1, 1}, {2, -1}, {40, -1}, {42, 1}, {43, 1}}, 41},
      {"a longer second range before 30 degrees", {{0, -1}, {10, 1}, {20, -1}, {30, 1}, {50, 1}}, 25},
      {"a longer second range after 30 degrees", {{0, -1}, {10, 1}, {20, -1}, {50, 1}, {80, 1}}, 5},
      {"a shorter second range", {{0, -1}, {10, 1}, {20, -1}, {24, 1}, {28, -1}}, 5},
  };
  for (const auto& [curve, half, heel] : cases) EXPECT_NEAR(rest_of(half).value_or(-1000), heel, 1e-6) << curve;
  EXPECT_EQ(rest_of({{0, 0}, {10, -1}, {20, -2}}), std::nullopt);
  // The curve only reaches zero at its last point and never gets above it, so nothing holds the
  // ship.
  EXPECT_EQ(rest_of({{0, -1}, {10, -1}, {20, 0}}), std::nullopt);
}

using Curve = Barge;

TEST_F(Curve, AShipThatLollsToOneSideAndCapsizesToTheOtherKeepsItsGMButHasNoHeel) {
  use_angles({0, 10, 20});
  Ruvoinstellingen.beladingstoestanden.gzcurve_rechte_lijnen = true;
  fill();
  prepare();
  heel();
  // The arms belong to -20, -10, 0, 10 and 20 degrees. To starboard they rise through zero halfway
  // between 10 and 20; to port they only get worse, and one side without a heel leaves the ship
  // without one.
  const float arms[] = {-2, -1, 0, -1, 1};
  for (auto& record : model.angles()) record.GZ = arms[record.index - 1];
  const static_heel rest = HYDLIB_find_equilibrium_heel_and_trim(computed());
  EXPECT_NEAR(rest.hoek_stuurboord, 15, 1e-5);
  EXPECT_EQ(rest.hoek_bakboord, -1000);
  EXPECT_EQ(rest.hoek, -1000);
  EXPECT_NEAR(rest.GM_rechtop, -1 / radians(10), 1e-5);

  const static_heel heels = HYDLIB_find_equilibrium_heel_and_trim(computed(), static_heel_parts::heels_only);
  EXPECT_EQ(heels.hoek_stuurboord, rest.hoek_stuurboord);
  EXPECT_EQ(heels.hoek_bakboord, rest.hoek_bakboord);
  EXPECT_EQ(heels.GM_rechtop, equilibrium_not_found);
}

TEST_F(Curve, OneSideOfAMirroredListReadsAsIfItStoodAlone) {
  model.MVO_TCG = 0.2;
  calculate();
  // Index 1 is upright on either side and index 3 is 10 degrees. The same upright record rights
  // the ship towards port and heels it towards starboard, so its sign depends on the side asked
  // for.
  EXPECT_NEAR(HYDLIB_resultaat_op_zijde(model, 1, heel_side::port).GZ, 0.2, 1e-6);
  EXPECT_NEAR(HYDLIB_resultaat_op_zijde(model, 1, heel_side::starboard).GZ, -0.2, 1e-6);
  EXPECT_EQ(HYDLIB_resultaat_op_zijde(model, 3, heel_side::port).GZ, at(-10).GZ);
}

/// Where the wall-sided arm of the barge, with its weight `tcg` to starboard, first rises through nought to starboard.
double wall_sided_rest(double tcg, double GM) {
  // Halves the range 60 times, keeping a negative arm at `low` and a positive one at `high`. The
  // limit of 30 degrees stays just within the 30.96 up to which the sides are walls. With the
  // weight at 9 m, tan(heel) is 0.4 and the result 21.8 degrees.
  double low = 0, high = 30;
  for (int i = 0; i < 60; ++i) {
    const double middle = (low + high) / 2;
    (wall_sided_arm(middle, GM) - tcg * std::cos(radians(middle)) > 0 ? high : low) = middle;
  }
  return low;
}

TEST_F(Curve, TheShipRestsWhereItsExactArmFirstRightsItAndFloatsThere) {
  const struct {
    const char* loading;
    float tcg, vcg;
    helling_zijde_type sides;
    std::optional<double> heel;
  } cases[] = {
      {"upright", 0, 7, helling_zijde_type::both_sides, 0},
      {"a list", 0.3F, 7, helling_zijde_type::both_sides, wall_sided_rest(0.3, 14.0 / 9)},
      {"a list to port", -0.3F, 7, helling_zijde_type::both_sides, -wall_sided_rest(0.3, 14.0 / 9)},
      {"a list, one side calculated", 0.3F, 7, helling_zijde_type::side_of_heel, wall_sided_rest(0.3, 14.0 / 9)},
      {"a list to port, the other side calculated", -0.3F, 7, helling_zijde_type::starboard,
       -wall_sided_rest(0.3, 14.0 / 9)},
      {"a list, the other side calculated", 0.3F, 7, helling_zijde_type::portside, wall_sided_rest(0.3, 14.0 / 9)},
      {"a list to port, one side calculated", -0.3F, 7, helling_zijde_type::side_of_heel,
       -wall_sided_rest(0.3, 14.0 / 9)},
      {"a loll, to starboard", 0, 9, helling_zijde_type::both_sides, wall_sided_rest(0, 14.0 / 9 - 2)},
      {"capsizing", 0, 12, helling_zijde_type::both_sides, std::nullopt},
  };
  for (const auto& [loading, tcg, vcg, sides, heel] : cases) {
    SCOPED_TRACE(loading);
    use_sides(sides);
    model = loaded();
    model.MVO_TCG = tcg;
    model.MVO_VCG = vcg;
    calculate();
    // Settling floats the ship at its resting heel, but the stored results per angle must stay
    // exactly as they were, also when it capsizes.
    std::vector<std::pair<float, float>> arms;
    for (const auto& record : model.angles()) arms.emplace_back(record.GZ, record.diepgang);

    const std::optional<double> rest = settle_at_resting_heel(computed());
    ASSERT_EQ(rest.has_value(), heel.has_value());
    for (std::size_t i = 0; i < arms.size(); ++i) {
      EXPECT_EQ(model.angles()[i].GZ, arms[i].first);
      EXPECT_EQ(model.angles()[i].diepgang, arms[i].second);
    }
    if (!rest) continue;
    EXPECT_NEAR(*rest, *heel, resting_heel_tolerance);
    // Wall-sided, the ship keeps its draught on the centre line as it heels.
    EXPECT_NEAR(model.MVO_diepgang, 6, 1e-5);
    EXPECT_NEAR(model.MVO_trim, 0, 1e-5);
  }
}

TEST_F(Curve, AnAsymmetricShipRestsAtTheSameHeelWhicheverSidesItsListHolds) {
  use_hull({{0, 100, -10, 10, 0, 12}, {20, 80, 10, 13, 4, 9}});
  for (const float tcg : {-1.5F, 1.5F}) {
    // The heel with both sides calculated serves as the reference for the other three settings. It
    // must exceed 1 degree, or the test would say nothing about a list.
    std::vector<double> heels;
    for (const auto sides : {helling_zijde_type::both_sides, helling_zijde_type::starboard,
                             helling_zijde_type::portside, helling_zijde_type::side_of_heel}) {
      use_sides(sides);
      model = loaded();
      model.MVO_TCG = tcg;
      calculate();
      heels.push_back(settle_at_resting_heel(computed()).value_or(-1000));
    }
    EXPECT_GT(std::abs(heels[0]), 1) << tcg;
    for (const double heel : heels) EXPECT_NEAR(heel, heels[0], resting_heel_tolerance) << tcg;
  }
}

TEST(Area, IsTakenAboveBelowOrUnderTheReference) {
  // The line is heel / 10 and crosses the reference of 1 at 10 degrees. Above it lies a triangle
  // of 30 degrees by 3 m, below it one of 10 degrees by 1 m. Areas are in metre-radians.
  const spline2D_type line = HYDLIB_fit_gz_curve(std::vector<spline2D_point>{{0, 0}, {40, 4}}, false);
  const auto area = [&](area_kind kind) { return HYDLIB_dynamische_arm([](double) { return 1; }, 0, 40, kind, line); };
  EXPECT_NEAR(area(area_kind::above_reference), radians(30) * 3 / 2, 1e-9);
  EXPECT_NEAR(area(area_kind::below_reference), radians(10) * 1 / 2, 1e-9);
  EXPECT_NEAR(area(area_kind::under_reference), radians(40), 1e-9);
}

TEST_F(Curve, TheDynamicLeversAreThoseOfTheTrapezoidalRule) {
  const struct { float weight, tcg, vcg; } loads[] = {{12000, 0.3, 7}, {12000, 0, 9}, {20000, -0.1, 6.2}, {600, 1, 9}};
  for (const bool straight : {false, true}) {
    Ruvoinstellingen.beladingstoestanden.gzcurve_rechte_lijnen = straight;
    for (const auto& [weight, tcg, vcg] : loads) {
      model.MVO_GEWICHT = weight;
      model.MVO_TCG = tcg;
      model.MVO_VCG = vcg;
      const float rest = calculate().hoek;
      ASSERT_NE(rest, -1000);
      for (const auto& record : model.angles()) {
        const double signed_angle = record.surface().heel;
        // The area runs outwards from the resting heel on the side where the angle lies.
        // Multiplying by the sign puts both limits on that side's own axis, so that the upper one
        // is never below the lower, also for angles between upright and the list.
        const heel_side side = signed_angle > rest ? heel_side::starboard : heel_side::port;
        const double stepwise =
            HYDLIB_dynamische_arm([](double) { return 0; }, sign_of(side) * rest, sign_of(side) * signed_angle,
                                  area_kind::above_reference, HYDLIB_fit_gz_curve(gz_points(model, side), straight));
        EXPECT_NEAR(record.dynamische_arm, stepwise, 1e-5) << weight << " t at " << signed_angle << ' ' << straight;
      }
    }
  }
}

}  // namespace
}  // namespace sombrelk
