/*
 * Checks how the contents of compartments, both cargo and flood water, change the draught, trim
 * and righting arms of a box-shaped ship. The expected values come from hand formulas for
 * wall-sided bodies. Most tests change the model or the settings and then call `calculate`, which
 * fills, prepares, heels and seeks the equilibrium in that order. Tests of intermediate stages set
 * a percentage afterwards and run `heel` again on the same model. The last groups skip that chain
 * and call the functions for a single compartment, and for levels against a waterplane, directly.
 */
#include "hull/models/integration.hpp"
#include "stability/contents/detail/content_volume.hpp"
#include "stability/contents/detail/single_content.hpp"
#include "stability/flooding/detail/flooding_results.hpp"
#include "stability/flooding/detail/waterplane_levels.hpp"
#include "stability/model/detail/developer_switches.hpp"
#include "tests/shared/stability/barge.hpp"

namespace sombrelk {
namespace {

using Contents = Barge;

TEST_F(Contents, AHalfFullTankCostsItsFreeSurfaceInGM) {
  const HYDLIB_VO_type& tank = add_slack_tank();
  // The surface of the tank has an inertia of 20 * 10^3 / 12 = 1667 m4, which over 12000 t costs
  // 0.13889 m of GM. At 20 degrees the liquid rises 1.82 m at the side of a tank filled 2 m deep,
  // so it meets neither bottom nor top and the wall-sided formula holds for it too.
  EXPECT_NEAR(calculate().GM_rechtop, 1.55556 - 0.13889, 1e-3);
  EXPECT_NEAR(at(-20).GZ, wall_sided_arm(20) - wall_sided_arm(20, 0.13889, 0.13889), 2e-5);
  EXPECT_NEAR(tank.details(at(-20).index).tcg, -100.0 / 24 * std::tan(radians(20)), 1e-4);
  for (const auto& record : model.angles()) EXPECT_NEAR(record.deplacement, 12000, 0.03) << record.hoek;
}

TEST_F(Contents, LiquidThatRunsForwardTrimsTheShipFurther) {
  HYDLIB_VO_type& tank = add_slack_tank();
  // Only the compartment of the temporary content is taken over. The fixture owns it, so the
  // pointer stays valid.
  tank.compartiment = content_of({space({0, 100, -5, 5, 0, 4})}).compartiment;
  tank.intact_gewicht = 2000;
  model.MVO_LCG = 51;
  // A weight 1 m forward of amidships needs 100 * 12000 / 1666667 = 0.72 m of trim when nothing
  // shifts. Half the inertia doubles that.
  calculate();
  // The tank takes half the inertia of the waterplane away.
  EXPECT_NEAR(at(0).trim, 2 * 0.72, 1e-3);

  single_contents_pass_switch = true;
  calculate();
  // The switch is global, so it goes back before the next test can see it.
  single_contents_pass_switch = false;
  EXPECT_NEAR(at(0).trim, 0.72, 1e-3);
}

TEST_F(Contents, AnOverfullTankStaysWhereItWasGiven) {
  add_slack_tank().intact_gewicht = 900;
  calculate();
  // With 900 t for 800 m3 there is no free surface to compute, and the arm is that of the ship
  // without a tank.
  EXPECT_NEAR(at(10).GZ, 0.28512, 1e-5);
}

TEST_F(Contents, AChangeoverTankHasTheFreeSurfaceOfTheDifferenceInDensity) {
  HYDLIB_VO_type& tank = add_slack_tank();
  tank.is_wisseltank = true;
  tank.soortelijk_gewicht = 0.75;
  tank.intact_gewicht = 300;
  tank.vcg = 3;
  tank.wisseltank_parameters = {.gewicht = 400, .lcg = 50, .vcg = 1};
  // The 400 t of water and the 300 t at 0.75 take 400 m3 each and fill the tank together. Only
  // their interface can tilt, and it weighs by the difference in density, 1 - 0.75.
  EXPECT_NEAR(calculate().GM_rechtop, 1.55556 - 0.25 * 0.13889, 1e-3);
  EXPECT_NEAR(tank.wisseltank_deel_1.vcg, 1, 1e-3);
  EXPECT_NEAR(tank.wisseltank_deel_2.vcg, 3, 1e-3);
  EXPECT_NEAR(tank.details(at(30).index).volume, 800, 1e-3);

  // A breach that stays dry costs it neither liquid.
  tank.is_lek = true;
  tank.kritische_opening = HYDLIB_kritische_opening_type::outside_water;
  tank.kritisch_punt = vector_make(50, 0, 12);
  EXPECT_NEAR(calculate().GM_rechtop, 1.55556 - 0.25 * 0.13889, 1e-3);
  EXPECT_NEAR(at(0).diepgang, 6, 1e-4);
}

TEST_F(Contents, AnAddedVolumeFloatsLikeHull) {
  model.MVO_VO_lijst.push_back(content_of({space({0, 100, -10, 10, 0, 12})}));
  model.MVO_VO_lijst[0].vo_soort = content_kind::added_buoyancy;
  calculate();
  // Hull and added volume are the same box, so each carries half the weight at 3 m. Without the
  // hull's buoyancy, the volume alone must give the arm of the intact ship.
  EXPECT_NEAR(at(0).diepgang, 3, 1e-5);
  model.MVO_romp_drijfvermogen = false;
  calculate();
  EXPECT_NEAR(at(30).GZ, 1.24074, 1e-5);
}

using Damage = Barge;

TEST_F(Damage, AMidshipCompartmentOpenToTheSeaGivesOneCurveByEitherMethod) {
  add_breach();
  for (const content_pass pass : {content_pass::lost_buoyancy, content_pass::added_weight}) {
    model.MVO_pass_eindstadium = pass;
    // Flooding leaves 90 m of waterplane: the draught becomes 12000 / 1800 = 6.667 m, BM 60000 /
    // 12000 = 5 m and GM 3.333 + 5 - 7 = 1.333 m. The maximum weight stays that of the whole hull,
    // 100 * 20 * 12 = 24000 t.
    EXPECT_NEAR(calculate().GM_rechtop, 1.3333, 1e-3);
    EXPECT_NEAR(at(0).diepgang, 6.6667, 2e-4);
    EXPECT_NEAR(at(-20).GZ, wall_sided_arm(20, 4.0 / 3, 5), 2e-4);
    EXPECT_EQ(at(20).maximaal_gewicht, 24000);
  }
}

TEST_F(Damage, TheMaximumWeightIncludesTheAppendages) {
  Ruvoinstellingen.globale_Ruvoparameters.aanhangsel_coefficient = 1.25;
  add_breach();
  calculate();
  EXPECT_EQ(at(20).maximaal_gewicht, 30000);
}

TEST_F(Damage, TheCentreWithFloodWaterIncludesItOnce) {
  add_breach();
  for (const content_pass pass : {content_pass::added_weight, content_pass::lost_buoyancy}) {
    model.MVO_pass_eindstadium = pass;
    calculate();
    HYDLIB_set_floating_position_at_heel(computed(), 0);
    // The flood water is 1333 t of 13333 t in total, so it has a share of 0.1, with its centre at
    // half the draught of 6.667 m.
    EXPECT_NEAR(model.MVO_vcg_met_lekwater, 0.9 * 7 + 0.1 * 10 / 3, 1e-5);
  }
  // No angle of -7.5 was calculated, so the value is expected halfway between those at -5 and -10
  // degrees.
  HYDLIB_set_floating_position_at_heel(computed(), -7.5);
  EXPECT_NEAR(model.MVO_tcg_met_lekwater, -0.1 * 5 * (std::tan(radians(5)) + std::tan(radians(10))) / 2, 1e-5);
}

TEST_F(Damage, ATankLosesItsLiquidAndGZIsReferredToTheChosenWeight) {
  HYDLIB_VO_type& tank = add_breach();
  tank.intact_gewicht = 1200;
  tank.lcg = 50;
  tank.vcg = 7;
  tank.is_tank_met_meebewegend_oppervlak = true;
  calculate();
  // The lost cargo leaves 10800 t on 90 m of hull, which is 6 m of draught again. The moment is
  // then divided by the intact 12000 t, hence the factor 0.9; dividing by 10800 t removes it.
  EXPECT_NEAR(at(10).diepgang, 6, 1e-5);
  EXPECT_NEAR(at(10).GZ, 0.9 * 0.28512, 1e-5);

  Ruvoinstellingen.lekberekeningen.deler_van_oprichtende_momenten = deler_type::intact_minus_lost_cargo;
  calculate();
  EXPECT_NEAR(at(10).GZ, 0.28512, 1e-5);
  EXPECT_EQ(model.MVO_referentiegewicht_gz, 10800);
}

TEST_F(Damage, ACompartmentFloodsOnlyOnceItsCriticalPointDips) {
  use_angles({0, 10, 20});
  HYDLIB_VO_type& tank = add_slack_tank();
  tank.is_lek = true;
  tank.kritische_opening = HYDLIB_kritische_opening_type::outside_water;
  tank.kritisch_punt = vector_make(50, 10, 9);
  calculate();
  // The water at the ship's side stands at 6 + 10 * tan(heel): 7.76 m at 10 degrees and 9.64 m at
  // 20, so the point at 9 m dips only at the latter. Once open, the tank loses 400 t of cargo and
  // 800 m3 of buoyancy, and 12400 / 2000 gives 6.2 m.
  for (const float dry : {10, -20}) {
    EXPECT_NEAR(at(dry).diepgang, 6, 1e-4);
    EXPECT_NEAR(at(dry).GZ, wall_sided_arm(std::abs(dry), 14.0 / 9 - 0.13889, 50.0 / 9 - 0.13889), 2e-5);
    EXPECT_FALSE(tank.details(at(dry).index).lek_bij_hoek);
  }
  EXPECT_NEAR(at(20).diepgang, 6.2, 1e-4);

  tank.kritisch_punt_symmetrisch = true;
  tank.is_tank_met_meebewegend_oppervlak = false;
  calculate();
  EXPECT_NEAR(at(-20).diepgang, 6.2, 1e-4);
  EXPECT_NEAR(at(-10).GZ, 0.28512, 1e-5);
}

TEST_F(Damage, ACompartmentCanFloodOverTheWaterInAnother) {
  use_angles({0});
  // `second` points to `first`, so adding it must not move the elements of the list.
  model.MVO_VO_lijst.reserve(2);
  const HYDLIB_VO_type& first = add_breach({45, 55, -10, 0, 0, 12});
  HYDLIB_VO_type& second = add_breach({45, 55, 0, 10, 0, 12});
  second.kritische_opening = HYDLIB_kritische_opening_type::other_content;
  second.kritisch_ander_VO = &first;
  // With only the first compartment flooded, the draught is 12000 / 1900 = 6.32 m, below the sill
  // at 8 m. A sill at 5 m lets the water through, and both flood: 12000 / 1800 = 6.67 m.
  for (const auto& [sill, draught] : {std::pair{8.0, 120.0 / 19}, {5.0, 20.0 / 3}}) {
    second.kritisch_punt = vector_make(50, 0, sill);
    calculate();
    EXPECT_NEAR(at(0).diepgang, draught, 1e-4);
  }
}

TEST_F(Damage, AnIntermediateStageMixesItsShareOfTheFinalWaterWithTheCargo) {
  HYDLIB_VO_type& tank = add_breach();
  tank.intact_gewicht = 160;
  tank.soortelijk_gewicht = 0.8;
  tank.lcg = 50;
  calculate();
  // The hull carries 11840 t without the cargo and floats on 90 m, so the final water stands 6.58
  // m deep over 200 m2. The stage is heeled after `calculate` because its share is taken from that
  // final volume.
  const double final_volume = 200 * 11840.0 / 1800;
  model.MVO_stadium_percentage = 25;
  heel();
  const auto& details = tank.details(at(10).index);
  EXPECT_NEAR(details.volume, 0.75 * 200 + 0.25 * final_volume, 0.03);
  EXPECT_NEAR(at(10).gewicht, 11840 + 0.75 * 160 + 0.25 * final_volume, 0.03);
  EXPECT_NEAR(details.niveau, details.volume / 200, 1e-3);
}

TEST_F(Damage, AStageFillsToOwnLevelsOrToACommonOne) {
  use_angles({0, 5});
  add_breach({45, 55, -10, 10, 0, 2});
  add_breach({45, 55, -10, 10, 2, 12});
  const auto level = [&](int content) { return model.MVO_VO_lijst[content].details(2).niveau; };
  calculate();
  model.MVO_stadium_percentage = 0;
  heel();
  EXPECT_EQ(level(0), -100000);
  EXPECT_NEAR(at(0).diepgang, 6, 1e-5);

  model.MVO_stadium_percentage = 50;
  heel();
  // The final levels are 2 m and 6.667 m, so half of the water is 200 m3 in the lower space and
  // 467 m3 in the upper. At a common level these 667 m3 stand 3.333 m deep over 200 m2.
  EXPECT_NEAR(level(0), 1, 1e-3);
  EXPECT_NEAR(level(1), 2 + 7.0 / 3, 1e-3);

  model.MVO_gelijk_niveau_tussenstadia = true;
  heel();
  EXPECT_NEAR(level(0), 10.0 / 3, 1e-3);
  EXPECT_EQ(level(0), level(1));
  EXPECT_NEAR(at(0).diepgang, 19.0 / 3, 1e-3);
}

TEST_F(Damage, CargoBehindADryOpeningStaysOutOfTheCommonLevel) {
  use_angles({0, 5});
  HYDLIB_VO_type& hold = add_breach();
  hold.intact_gewicht = 1000;
  hold.lcg = 50;
  hold.vcg = 3;
  hold.kritische_opening = HYDLIB_kritische_opening_type::outside_water;
  hold.kritisch_punt = vector_make(50, 0, 12);
  calculate();
  model.MVO_stadium_percentage = 50;
  model.MVO_gelijk_niveau_tussenstadia = true;
  heel();
  EXPECT_NEAR(at(5).diepgang, 6, 1e-5);
  EXPECT_NEAR(at(5).GZ, wall_sided_arm(5), 1e-5);
}

TEST_F(Damage, TheStagesOfAShipThatSinksFloodAtEveryAngle) {
  use_angles({0, 5});
  add_breach({20, 80, -10, 10, 0, 12});
  calculate();
  // The 40 m of hull left intact would have to draw 15 m to carry 12000 t, and the ship is only 12
  // m deep.
  ASSERT_TRUE(model.MVO_geen_evenwicht);
  model.MVO_stadium_percentage = 25;
  heel();
  // A quarter of 14400 t stands 3 m deep, with a free surface over 60 m of the length.
  const double GM = 3.9 + (100 - 60) * 8000.0 / 12 / 15600 - (12000 * 7 + 3600 * 1.5) / 15600;
  EXPECT_NEAR(at(-5).diepgang, 7.8, 1e-3);
  EXPECT_NEAR(at(-5).GZ, wall_sided_arm(5, GM, 40 * 8000.0 / 12 / 15600) * 15600 / 12000, 1e-4);
}

using Compartment = Barge;

TEST_F(Compartment, ANegativePartSubtractsAndEachUseHasItsPermeability) {
  // Just the models are taken from `space`, because its views set their last two members to 1. The
  // third part has no model and must add nothing.
  std::vector<subcompartment_view> parts{
      {space({0, 10, -5, 5, 0, 4}).integration_model}, {space({0, 5, 0, 5, 0, 4}).integration_model, -1}, {}};
  HYDLIB_VO_type content = content_of(parts);
  content.MVO = &model;
  const auto volume = [&] { return HYDLIB_VO_volume_at_level({2, 0, 0}, content); };
  EXPECT_NEAR(volume().volume, 0.98 * 150, 1e-9);
  // The removed 50 m3 has its centre at 2.5 m, so the centre of the remaining 150 m3 moves to -50
  // * 2.5 / 150.
  EXPECT_NEAR(volume().transverse, -2.5 / 3, 1e-9);
  content.is_lek = true;
  EXPECT_NEAR(volume().volume, 0.95 * 150, 1e-9);
  content.cf_data.emplace();
  model.MVO_CF_parameters.doorlatendheid_keuze = CF_permeability_connected_compartments_type::tank;
  EXPECT_NEAR(volume().volume, 0.98 * 150, 1e-9);
  content.cf_data->doorlatendheid_verbonden = true;
  EXPECT_NEAR(volume().volume, 0.95 * 150, 1e-9);
  content.eigen_permeabiliteit = true;
  content.permeabiliteit = 0.5;
  EXPECT_NEAR(volume().volume, 75, 1e-9);
  content.permeabiliteiten = {0.5, 0.25, 1};
  // Each part now has its own factor: 0.5 * 200 - 0.25 * 50 = 87.5.
  EXPECT_NEAR(volume().volume, 87.5, 1e-9);
}

TEST_F(Compartment, LevelAndVolumeConvertBothWaysUpToEmptyAndFull) {
  HYDLIB_VO_type tank = content_of({space({60, 80, -5, 5, 1, 5})});
  const double side = 5 * std::tan(radians(10));
  using enum content_query;
  struct row {
    content_query query;
    double value, level, volume;
  };
  // A trim of 1 m lifts the surface by 0.1 m at the aft end of the tank and by 0.3 m at its forward end.
  for (const row& expected : {row{level, 2.8, 2.8, 400}, row{level, 9, 9, 800}, row{volume, 400, 2.8, 400},
                              row{volume, 0, 0.7 - side, 0}, row{volume, 900, 4.9 + side, 800}}) {
    EXPECT_TRUE(HYDLIB_bereken_volume_van_1_VO(tank, 1, expected.query, expected.value, 1, 10));
    EXPECT_NEAR(tank.details(1).niveau, expected.level, 2e-4) << expected.value;
    EXPECT_NEAR(tank.details(1).volume, expected.volume, 1e-3) << expected.value;
  }

  tank.lcg = 71;
  tank.details(1).soortelijk_gewicht = 0.5;
  // The trim passed is 0, yet the centre must come out at the given 71 m.
  EXPECT_TRUE(HYDLIB_bereken_volume_van_1_VO(tank, 1, volume_any_trim, 400, 0, 0));
  EXPECT_NEAR(tank.details(1).lcg, 71, 1e-4);
  EXPECT_EQ(tank.details(1).gewicht, 200);

  tank.MVO = &model;
  model.MVO_resultaten[1].hoek = 10;
  // Here the heel comes from the stored result of 10 degrees, not from the 0 that is passed.
  EXPECT_TRUE(HYDLIB_bereken_volume_van_1_VO(tank, 1, level, 3, 0, 0));
  EXPECT_NEAR(tank.details(1).tcg, side * 5 / 6, 1e-5);
}

TEST_F(Compartment, HasTheParticularsOfABox) {
  Ruvoinstellingen.globale_Ruvoparameters.gemalde_breedte = 20;
  HYDLIB_VO_type tank = content_of({space({60, 80, -5, 5, 0, 4})});
  tank.soortelijk_gewicht = 0.5;
  const hydrostatic_particulars found = HYDLIB_hydrostatic_particulars(tank, {2, 0, 0});
  EXPECT_NEAR(found.weight, 200, 1e-3);
  EXPECT_NEAR(found.waterplane_longitudinal, 70, 1e-3);
  EXPECT_NEAR(found.tonnes_per_centimetre, 1, 1e-4);
  EXPECT_NEAR(found.transverse_metacentre, 1 + 100.0 / 24, 1e-3);
  EXPECT_NEAR(found.longitudinal_metacentre, 1 + 400.0 / 24, 1e-3);
  EXPECT_NEAR(found.moment_to_change_trim, 80000.0 / 12 / 10000, 1e-4);
  // Both coefficients are measured against the ship, not the tank: 400 / (100 * 20 * 2) for the
  // block and 200 / (100 * 20) for the waterplane.
  EXPECT_NEAR(found.block_coefficient, 0.1, 1e-5);
  EXPECT_NEAR(found.vertical_prismatic_coefficient, 1, 1e-5);
  EXPECT_NEAR(found.waterplane_coefficient, 0.1, 1e-5);
}

TEST_F(Compartment, HasTheWaterplaneOfItsSurfaceRightUnderItsTopAndOverItsBottom) {
  Ruvoinstellingen.globale_Ruvoparameters.gemalde_breedte = 20;
  const HYDLIB_VO_type tank = content_of({space({60, 80, -5, 5, 0, 4})});
  // Within half a centimetre of the top or the bottom, a layer of the level would lie partly outside the tank.
  for (const double level : {3.998, 0.003}) {
    SCOPED_TRACE(level);
    const hydrostatic_particulars found = HYDLIB_hydrostatic_particulars(tank, {level, 0, 0});
    EXPECT_NEAR(found.waterplane_area, 200, 1e-4);
    EXPECT_NEAR(found.waterplane_longitudinal, 70, 1e-5);
    EXPECT_NEAR(found.transverse_inertia, 20 * 1000.0 / 12, 1e-3);
    EXPECT_NEAR(found.longitudinal_inertia, 10 * 8000.0 / 12, 1e-3);
  }
}

using CrossFlooding = Barge;

TEST_F(CrossFlooding, LevelsAreMeasuredSquareToTheWaterplane) {
  const waterplane water{integ_heel_transform({6, 0, 60})};
  // On the centre line z = 10 is 4 m above the water, which at 60 degrees is 4 * cos(60) = 2 m
  // square to it.
  EXPECT_NEAR(HYDLIB_level_of_z(water, 10), 2, 1e-9);
  EXPECT_NEAR(HYDLIB_z_of_level(water, 2), 10, 1e-9);

  const waterplane trimmed{integ_heel_transform({6, 2, 0})};
  EXPECT_NEAR(HYDLIB_z_of_level(trimmed, 0), 6, 1e-9);
  // The reference is global and has to be reset below. At x = 100 the surface lies half the trim,
  // 1 m, above its level amidships.
  CF_referentie_x = 100;
  EXPECT_NEAR(HYDLIB_z_of_level(trimmed, 0), 7, 1e-9);
  CF_referentie_x.reset();
}

TEST_F(CrossFlooding, OnlyAFailureHasAMessage) {
  EXPECT_EQ(CF_succes_message(CF_tijdstap_te_klein),
            "The time interval is less than the allowed minimum of 0.01 seconds.");
  EXPECT_EQ(CF_succes_message(CF_succes), "");
  EXPECT_EQ(CF_succes_message(static_cast<CF_succes_type>(10)), "");
  EXPECT_FALSE(is_gedefinieerd(CF_result_per_stage_type{}.results[26]));
}

}  // namespace
}  // namespace sombrelk
