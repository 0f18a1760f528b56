/*
 * Compares righting arms, heels and floating positions with values worked out by hand for simple
 * hulls. For the box the arm is sin φ × (GM + BM / 2 × tan² φ) until the deck edge dips or the
 * bilge comes out. Most settings live in the model and go back to their defaults when a loaded
 * model is put in, so that has to happen before the fields of a case are set. A calculation leaves
 * one record per angle, and a later call can interpolate between those records to place the ship
 * at a given heel.
 */
#include "hull/models/thread_wave.hpp"
#include "stability/buoyancy/wind_area_lever.hpp"
#include "stability/curve/both_sides.hpp"

#include "tests/shared/stability/barge.hpp"

namespace sombrelk {
namespace {

using ::testing::ElementsAre;
using RightingArm = Barge;

TEST_F(RightingArm, FollowsTheWallSidedFormulaToBothSides) {
  // With a GM of 1.5556 m and a BM of 5.5556 m the arm at 30 degrees is 0.5 × (1.5556 + 2.7778 /
  // 3) = 1.24074 m. KN is measured from the keel and adds 7 × sin 30 = 3.5 m.
  const static_heel rest = calculate();
  EXPECT_THAT(messages, ElementsAre());
  for (const float side : {1, -1}) {
    EXPECT_NEAR(at(10 * side).GZ, 0.28512, 1e-5);
    EXPECT_NEAR(at(30 * side).GZ, 1.24074, 1e-5);
    EXPECT_NEAR(at(30 * side).KN, 1.24074 + 3.5, 1e-5);
    EXPECT_NEAR(at(30 * side).dynamische_arm, 0.266, 2e-4);
    // At half its depth the box is symmetrical about the waterline, so its draught stays 6 m even
    // after the deck edge has dipped.
    EXPECT_NEAR(at(75 * side).diepgang, 6, 1e-4);
  }
  EXPECT_NEAR(rest.hoek, 0, 1e-4);
  EXPECT_NEAR(rest.GM_rechtop, 1.5556, 1e-3);
  // Records count from 1; place 0 stays undefined.
  EXPECT_FALSE(is_gedefinieerd(model.MVO_resultaten[0].diepgang));
}

TEST_F(RightingArm, TheFourSideModesGiveOneCurveAndOneHeel) {
  using enum helling_zijde_type;
  for (const float list : {10, -10}) {
    for (const helling_zijde_type sides : {starboard, portside, side_of_heel, both_sides}) {
      SCOPED_TRACE(testing::Message() << list << " degrees, mode " << static_cast<int>(sides));
      use_sides(sides);
      model = loaded();
      // The arm of 0.28512 m at 10 degrees divided by cos 10 gives the shift of G that makes the
      // ship rest at that angle.
      model.MVO_TCG = 0.28951F * list / 10;
      EXPECT_NEAR(calculate().hoek, list, 2e-3);
      for (const int angle : {-30, -10, 0, 5, 25}) {
        // There are 16 angles from 0 to 75 on a side, so upright is at place 16 of the full list.
        // The lookup takes that place in each mode, also when only one side was calculated.
        const auto record = HYDLIB_resultaat_in_lijst(model, 16 + angle / 5);
        EXPECT_EQ(record.hoek, angle);
        EXPECT_NEAR(record.GZ, wall_sided_arm(angle) - model.MVO_TCG * std::cos(radians(angle)), 1e-5) << angle;
      }
      if (sides == side_of_heel) {
        EXPECT_EQ(model.MVO_teken_evenwicht, list / 10);
        EXPECT_EQ(model.MVO_resultaten[16].zijde, model.MVO_hellingszijde);
        // From 10 to 30 degrees: 0.26598 - 0.02428 under the upright curve, less 0.28951 × (sin 30 - sin 10).
        EXPECT_NEAR(at(3 * list).dynamische_arm, 0.1472, 5e-4);
      }
    }
  }
}

TEST_F(RightingArm, ANegativeGMGivesALoll) {
  model.MVO_VCG = 9;
  // The fitted curve feels the knuckle where the deck edge dips, some way before it.
  EXPECT_NEAR(calculate().hoek, 21.8, 0.1);

  // The deck edge dips at 31 degrees, where 6 m of freeboard meets a half breadth of 10 m. Angles
  // up to 30 keep the fitted curve clear of it, which allows a tolerance ten times smaller.
  use_angles({0, 5, 10, 15, 20, 25, 30});
  const static_heel rest = calculate();
  // The loll follows from tan² φ = 2 × 0.4444 / 5.5556 = 0.16, so tan φ = 0.4 and φ = 21.801
  // degrees. Both sides have one.
  EXPECT_NEAR(rest.hoek, 21.801, 0.01);
  EXPECT_NEAR(rest.hoek_bakboord, -21.801, 0.01);
  EXPECT_NEAR(rest.GM_rechtop, -0.4444, 1e-3);
  EXPECT_NEAR(rest.GM_bij_hoek, 2 * 0.4444 / std::cos(radians(21.8)), 0.03);
}

TEST_F(RightingArm, AShipThatCapsizesHasNoHeelAndNoAreas) {
  model.MVO_VCG = 12;
  EXPECT_EQ(calculate().hoek, -1000);
  // Areas are measured from the heel at rest, so without a heel they stay 0.
  EXPECT_EQ(at(30).dynamische_arm, 0);
}

TEST_F(RightingArm, AnOverloadedShipHasNoEquilibriumAndIsNotHeeled) {
  // The whole hull displaces 24000 t, so this is one tonne too much to float.
  model.MVO_GEWICHT = 24001;
  fill();
  prepare();
  EXPECT_TRUE(model.MVO_geen_evenwicht);
  heel();
  EXPECT_TRUE(model.MVO_geen_evenwicht);
  for (const float angle : {0, 5, -5, 30, -75}) {
    EXPECT_TRUE(at(angle).geen_evenwicht) << angle;
    // Angles that were not calculated still get recognisable values, -1 for the arm and 1000 for
    // the draught, on both sides.
    EXPECT_EQ(at(angle).GZ, -1) << angle;
    EXPECT_EQ(at(angle).diepgang, 1000) << angle;
  }
}

TEST_F(RightingArm, NumbersThatAreNoneNeverGiveAHeel) {
  for (const float bad : {NAN, INFINITY}) {
    for (const auto field : {&HYDLIB_MVO_type::MVO_GEWICHT, &HYDLIB_MVO_type::MVO_LCG, &HYDLIB_MVO_type::MVO_TCG,
                             &HYDLIB_MVO_type::MVO_VCG}) {
      model = loaded();
      model.*field = bad;
      const float found = calculate().hoek;
      EXPECT_EQ(found, -1000);
      // The -1000 for no heel is passed on as it comes, so placing the ship has to cope with it
      // and with the bad number in the model.
      HYDLIB_set_floating_position_at_heel(computed(), found);
    }
  }
}

TEST_F(RightingArm, EachMethodTrimsInItsOwnWay) {
  using enum stabiliteit_berekeningswijze_type;
  // LCB - 50 = trim × 100 / 72, and with the VCG effect G lies (7 - KB) × trim / 100 further forward.
  for (const auto& [method, trim] : {std::pair{fixed_trim, 0.72}, {free_trim, 0.72}, {free_trim_with_vcg, 0.7413}}) {
    use_method(method);
    model = loaded();
    model.MVO_LCG = 51;
    calculate();
    // G 1 m forward needs a trim of 0.72 m. With the VCG effect the shift grows by 4 × trim / 100,
    // and 0.72 × 1.0296 gives 0.7413 m.
    EXPECT_NEAR(model.MVO_TRIM_BIJ_HOEK_NUL, trim, 1e-4);
    if (method == fixed_trim) {
      EXPECT_EQ(at(-60).trim, model.MVO_TRIM_BIJ_HOEK_NUL);
    } else {
      EXPECT_GT(at(-60).trim, 2 * trim);
    }
  }
}

TEST_F(RightingArm, ThePositionAtAHeelLiesBetweenTheAnglesAroundIt) {
  model.MVO_GEWICHT = 4000;
  model.MVO_LCG = 53;
  calculate();
  HYDLIB_set_floating_position_at_heel(computed(), -21);
  // A heel of 21 degrees lies one fifth of the way from 20 to 25, hence the weights 0.8 and 0.2.
  EXPECT_NEAR(model.MVO_diepgang, 0.8 * at(-20).diepgang + 0.2 * at(-25).diepgang, 1e-6);
  EXPECT_NEAR(model.MVO_trim, 0.8 * at(-20).trim + 0.2 * at(-25).trim, 1e-6);
  // The records hold KN as positive towards their own side; at a heel to port the result gets a
  // minus sign.
  EXPECT_NEAR(model.MVO_KN_bij_hoek, -0.8 * at(-20).KN - 0.2 * at(-25).KN, 1e-5);
  EXPECT_NEAR(model.MVO_diepgang_voor - model.MVO_diepgang_achter, model.MVO_trim, 1e-6);
  EXPECT_FLOAT_EQ(model.MVO_lcg_met_lekwater, 53);
  // A heel close to 0, one beyond the last angle and the value for no heel each give the upright
  // position.
  for (const float outside : {0.005F, 80.0F, -1000.0F}) {
    HYDLIB_set_floating_position_at_heel(computed(), outside);
    EXPECT_EQ(model.MVO_diepgang, model.MVO_DIEPGANG_BIJ_HOEK_NUL);
  }

  use_sides(helling_zijde_type::starboard);
  calculate();
  // Only starboard was calculated, so a heel to port borrows the record of the same angle on the
  // other side.
  HYDLIB_set_floating_position_at_heel(computed(), -20);
  EXPECT_FLOAT_EQ(model.MVO_diepgang, at(20).diepgang);
}

class Aground : public Barge {
 protected:
  // Puts in a new model first, so other fields have to be set after this call or they are lost.
  void put_ground_at(float y, float water_depth) {
    model = loaded();
    model.MVO_aan_de_grond = true;
    model.MVO_lengte_grondpunt = 50;
    model.MVO_breedte_grondpunt = y;
    model.MVO_waterdiepte_grondpunt = water_depth;
  }
};

TEST_F(Aground, TheBilgeTouchesOnlyWhenTheShipHeelsTowardsIt) {
  // At 10 degrees the bilge lies 8 × tan 10 = 1.41 m deeper than the centre line, which limits the
  // draught to 5.09 m in 6.5 m of water. The ground carries the rest of the weight, about 1821 t.
  const double draught = 6.5 - 8 * std::tan(radians(10));
  const double displacement = 2000 * draught;
  const double reaction = 12000 - displacement;
  const double BM = 400 / (12 * draught);
  // The lever of the ground reaction about G, which is 7 m above the keel. It is scaled by
  // reaction over displacement because GZ belongs to the displacement.
  const double ground_arm = 8 * std::cos(radians(10)) - 7 * std::sin(radians(10));
  for (const float side : {1, -1}) {
    put_ground_at(8 * side, 6.5);
    calculate();
    EXPECT_FALSE(at(0).aan_de_grond);
    EXPECT_FALSE(at(-10 * side).aan_de_grond);
    EXPECT_NEAR(at(-10 * side).GZ, 0.28512, 1e-5);
    ASSERT_TRUE(at(10 * side).aan_de_grond);
    EXPECT_NEAR(at(10 * side).grondreactie, reaction, 0.01);
    EXPECT_NEAR(at(10 * side).GZ, wall_sided_arm(10, draught / 2 + BM - 7, BM) + ground_arm * reaction / displacement,
                1e-5);
    HYDLIB_set_floating_position_at_heel(computed(), 2.5F * side);
    // The reaction is 0 upright and about 400 t at 5 degrees, so halfway between them it is about
    // 200 t.
    EXPECT_NEAR(model.MVO_grondreactie_bij_hoek, (8 * std::tan(radians(5)) - 0.5) * 2000 / 2, 0.01);
  }
}

TEST_F(Aground, AShipThatOnlyTheVcgEffectTrimsOntoTheGroundStillFloats) {
  // The bow draws 6.36 m at constant LCB, and 6.37 m with that effect.
  put_ground_at(0, 6.365);
  // Moves the ground point from midships to the bow, where the trim brings the hull closest to it.
  model.MVO_lengte_grondpunt = 100;
  model.MVO_LCG = 51;
  use_method(stabiliteit_berekeningswijze_type::free_trim_with_vcg);
  calculate();
  EXPECT_FALSE(model.MVO_geen_evenwicht);
  EXPECT_NEAR(at(0).trim, 0.7413, 1e-4);
}

TEST_F(Aground, UprightTheReactionCountsOnce) {
  put_ground_at(2, 5);
  use_sides(helling_zijde_type::side_of_heel);
  calculate();
  EXPECT_EQ(model.MVO_hellingszijde, heel_side::port);
  // The water holds the ship at 5 m, so it displaces 10000 t and leaves 2000 t on the ground, 2 m
  // to starboard. That pushes it over to port with an arm of 0.4 m.
  EXPECT_NEAR(at(0).GZ, -2 * 2000.0 / 10000, 1e-5);
  HYDLIB_set_floating_position_at_heel(computed(), 0);
  EXPECT_NEAR(model.MVO_grondreactie_bij_hoek, 2000, 0.01);
}

TEST_F(RightingArm, AGivenPositionIsTakenAsItIs) {
  model.MVO_vaste_ligging = true;
  model.MVO_vaste_diepgang = 5;
  calculate();
  // The displacement follows from the given 5 m, not from the weight of 12000 t, and KB and BM are
  // those of that draught as well.
  EXPECT_NEAR(at(10).deplacement, 10000, 0.01);
  EXPECT_NEAR(at(10).GZ, wall_sided_arm(10, 2.5 + 20.0 / 3 - 7, 20.0 / 3), 1e-5);
}

TEST_F(RightingArm, AShipThatSinksMayHangWithGUnderB) {
  // The hull displaces 24000 t at most, so this ship cannot float. Hanging fully under water, B
  // lies at mid-depth, 6 m up, and 2 m above G.
  model.MVO_GEWICHT = 30000;
  model.MVO_LCG = 50.1;
  model.MVO_VCG = 4;
  model.MVO_hangend_bij_geen_evenwicht = true;
  model.MVO_diepgang_zonder_evenwicht = 50;
  calculate();
  EXPECT_FALSE(model.MVO_geen_evenwicht);
  EXPECT_EQ(at(30).diepgang, 50);
  // G comes to lie under B when the slope of the trim is 0.1 / 2, which is 5 m over the length.
  // The arm is 2 × sin 30 = 1 m.
  EXPECT_NEAR(at(30).trim, 100 * 0.1 / 2, 1e-3);
  EXPECT_NEAR(at(30).GZ, 1, 1e-5);
}

TEST_F(RightingArm, EveryAngleThatFailsKeepsItsFlag) {
  // A hold whose vent dips at 17 degrees to starboard, and then takes the ship down.
  HYDLIB_VO_type& hold = add_breach({0, 100, -10, 10, 0, 11});
  hold.kritische_opening = HYDLIB_kritische_opening_type::outside_water;
  hold.kritisch_punt = vector_make(50, 10, 9);
  model.MVO_startdiepgang = 6;
  use_method(stabiliteit_berekeningswijze_type::fixed_trim);
  use_angles({0, 10, 20, 30});
  calculate();
  EXPECT_FALSE(at(10).geen_evenwicht);
  // To port the vent rises out of the water, so that side floats at the same angle.
  EXPECT_FALSE(at(-30).geen_evenwicht);
  EXPECT_TRUE(at(20).geen_evenwicht);

  // Calculated in this order, 20 degrees fails between two angles that float.
  use_angles({0, 20, 10, 30});
  calculate();
  EXPECT_TRUE(at(20).geen_evenwicht);
  EXPECT_EQ(at(20).GZ, -1);
  EXPECT_EQ(at(20).diepgang, 1000);
  // The angle of 10 was calculated in between and floats, but it must not clear the failure of 20
  // or stop 30 from failing.
  EXPECT_TRUE(at(30).geen_evenwicht);
}

TEST_F(RightingArm, WavesAreCalculatedBesideStillWaterAndLeaveTheThreadCalm) {
  // The narrow hull has 1000 m² of waterplane and the two side boxes add 500 m² amidships, so 9000
  // t floats at 6 m. The wave averages out over the full length and leaves only the side boxes to
  // lift the ship.
  use_hull({{0, 100, -5, 5, 0, 12}, {25, 75, -10, -5, 0, 12}, {25, 75, 5, 10, 0, 12}});
  use_angles({0, 5, 10});
  model.MVO_GEWICHT = 9000;
  model.MVO_met_golftop_midscheeps = model.MVO_met_golfdal_midscheeps = true;
  model.MVO_golf_amplitude = 1;
  calculate();
  // Over the middle half the wave stands 2/π m high on average, on a third of the waterplane.
  const double lift = 2 / std::numbers::pi / 3;
  EXPECT_NEAR(HYDLIB_resultaat_beide_zijden(model, 3, sea_state::wave_crest).diepgang, 6 - lift, 2e-3);
  EXPECT_NEAR(HYDLIB_resultaat_beide_zijden(model, 3, sea_state::wave_trough).diepgang, 6 + lift, 2e-3);
  EXPECT_EQ(HYDLIB_resultaat_beide_zijden(model, 1, sea_state::wave_trough).hoek, -10);
  EXPECT_NEAR(model.MVO_DIEPGANG_BIJ_HOEK_NUL, 6, 1e-5);
  // The wave is a setting of the thread. Left on, it would disturb whatever is calculated next on
  // the same thread.
  EXPECT_FALSE(integ_get_thread_setting().met_golf);
}

TEST_F(RightingArm, TheWavesKeepToTheSideThatStillWaterChose) {
  // A sponson amidships that only the crest reaches, and that then lifts starboard.
  use_hull({{0, 100, -10, 10, 0, 12}, {45, 55, 10, 12, 6.5, 12}});
  use_angles({0, 5, 10});
  model.MVO_met_golftop_midscheeps = true;
  model.MVO_golf_amplitude = 1;
  calculate();
  // A copy, because the next calculation overwrites the records of the wave crest.
  const auto both_sides = model.MVO_resultaten_golftop;
  use_sides(helling_zijde_type::side_of_heel);
  calculate();
  for (const int place : {3, 4, 5}) {
    EXPECT_NEAR(HYDLIB_resultaat_beide_zijden(model, place, sea_state::wave_crest).GZ, both_sides[place].GZ, 1e-5);
  }
}

TEST_F(RightingArm, TheHullFactorFollowsItsTable) {
  model.MVO_rompfactor_per_diepgang = true;
  hull_factor_table = {{2, 1.5}, {4, 1.3}, {6, 1.1}};
  // Factors are interpolated between the rows, so 3 m gives 1.4. Below the first row its factor
  // holds; beyond the last the slope continues to 1.0 at 7 m but stops at 0.9, where 11 m would
  // have given 0.6.
  for (const auto& [draught, factor] : {std::pair{1.0, 1.5}, {3.0, 1.4}, {5.0, 1.2}, {7.0, 1.0}, {11.0, 0.9}}) {
    model.MVO_GEWICHT = 2000 * draught * factor;
    calculate();
    EXPECT_NEAR(at(0).diepgang, draught, 1e-4);
  }
  // The factor from the table is used without being stored in the model's own field.
  EXPECT_EQ(model.MVO_rompfactor, 1);

  // Light and heeled, its centre line is dry: it floats on a triangle of 10 m².
  model.MVO_GEWICHT = 1500;
  calculate();
  // At 45 degrees the triangle has two equal sides of √20 m along bottom and side. The waterline
  // meets the side √20 m up, and 10 m further in it is √20 - 10 = -5.53 m at the centre line.
  EXPECT_NEAR(at(45).diepgang, std::sqrt(20) - 10, 1e-4);
}

// Makes two upright rectangles for each box, and for each a slanting triangle towards the centre
// line. Seen from the side that triangle is only a line, so it adds no area to the projection.
triangle_mesh side_plates(std::initializer_list<box_bounds> plates) {
  triangle_mesh mesh;
  for (const box_bounds& plate : plates) {
    for (const double y : {plate.y_from, plate.y_to}) {
      const vector_type0 low = vector_make(plate.x_from, y, plate.z_from);
      const vector_type0 high = vector_make(plate.x_to, y, plate.z_to);
      mesh.triangles.push_back({low, vector_make(high.x, y, low.z), high});
      mesh.triangles.push_back({low, vector_make(low.x, y, high.z), high});
      mesh.triangles.push_back({low, high, vector_make(low.x, 0, low.z)});
    }
  }
  return mesh;
}

TEST_F(RightingArm, WindAndAnExtraMomentHeelTheShipToStarboard) {
  // A gantry stands on the deck, and its legs go down into the hull.
  const triangle_mesh profile =
      side_plates({{0, 100, -10, 10, 0, 12}, {10, 15, -2, 2, 8, 20}, {35, 40, -2, 2, 8, 20}, {10, 40, -2, 2, 20, 22}});
  // The legs start at 8 m, below the deck at 12 m. Overlapping parts count once, so they add only
  // 2 × 5 × 8 = 80 m² above the hull.
  EXPECT_NEAR(poly_polygon_area(Projecteer_object(profile, 0, -90)), 1200 + 80 + 60, 1e-4);
  // Each part above the water counts with its height over half the draught, 3 m. The hull itself
  // shows 6 m of side, or 600 m² with its centre at 9 m.
  const double area_lever = 600 * (9 - 3) + 80 * (16 - 3) + 60 * (21 - 3);
  EXPECT_NEAR(HYDLIB_wind_area_lever(profile, 6, 50), area_lever * 50 / 1000, 1e-4);
  EXPECT_EQ(HYDLIB_wind_area_lever(profile, 30, 50), 0);

  model.MVO_windprofiel = &profile;
  model.MVO_windoppervlakfactor = 50;
  // Wind and extra moment are added together. This leaves the extra moment just what the wind
  // lacks of the 0.28951 × 12000 t·m that belong to 10 degrees.
  model.MVO_extra_hellend_moment = 0.28951 * 12000 - area_lever * 50 / 1000;
  EXPECT_NEAR(calculate().hoek, 10, 2e-3);
}

TEST_F(RightingArm, KeptMessagesArriveOnceInTheOrderOfTheAngles) {
  fill();
  prepare();
  // A record keeps one message, and the next one replaces it. Place 3 is filled last but has to be
  // reported first.
  keep_message(model.MVO_resultaten[20], "overwritten", HYDLIB_message_kind::notice);
  keep_message(model.MVO_resultaten[20], "second", HYDLIB_message_kind::input_error);
  keep_message(model.MVO_resultaten[3], "first", HYDLIB_message_kind::notice);
  heel();
  // Reporting also removes the kept messages, so heeling again adds none.
  heel();
  EXPECT_THAT(messages, ElementsAre("first", "second"));
  EXPECT_THAT(message_kinds, ElementsAre(HYDLIB_message_kind::notice, HYDLIB_message_kind::input_error));
}

}  // namespace
}  // namespace sombrelk
