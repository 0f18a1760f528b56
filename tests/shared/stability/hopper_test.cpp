/*
 * Checks how much cargo and water stays in an open hopper as the ship heels and trims, against
 * volumes worked out by hand from wedges, triangles and sectors. Most tests load the hopper,
 * incline the ship to one waterline and read the details of that single angle; two others run the
 * whole curve of arms. Each inclination overwrites those details, so they have to be read before
 * the next one. A rule and a density decide which share of the ship's angle the cargo surface
 * follows.
 */
#include "brep/shapes/primitives.hpp"
#include "hull/models/integration.hpp"
#include "hull/models/prepared_solids.hpp"
#include "stability/cargo/detail/hopper_levels.hpp"
#include "stability/cargo/detail/space_above_cargo.hpp"
#include "stability/contents/detail/contents_at_heel.hpp"
#include "tests/shared/stability/barge.hpp"

namespace sombrelk {
namespace {

using enum HYDLIB_afschenk_hopper_berekenings_wijze_type;
using rule_type = HYDLIB_afschenk_hopper_berekenings_wijze_type;

double slope(double degrees) { return std::tan(radians(degrees)); }

/// The barge with a hopper of 20 × 10 m amidships, from 2 m up to its coaming at 12 m.
class Hopper : public Barge {
 protected:
  Hopper() {
    cargo.afschenken = true;
    cargo.lcg = 50;
    for (const double x : {40, 60}) {
      for (const double y : {-5, 5}) hopper.overvloeipunten.push_back(vector_make(x, y, 12));
    }
  }

  /// Fills it to `depth`, and prepares the model.
  void load(rule_type rule, float density, float depth, float water = 0) {
    hopper.berekeningswijze = rule;
    hopper.water_op_lading_volume = water;
    cargo.soortelijk_gewicht = density;
    // The weight assumes the box of 200 m². In a test with another compartment, `depth` only sets
    // the weight.
    cargo.intact_gewicht = 200 * depth * density;
    cargo.vcg = 2 + depth / 2;
    // The rule, weights and any new compartment must be in place before this point.
    fill();
    prepare();
  }

  weight_moments incline(const water_surface& sea) {
    // Goes straight to record 1, the same index that `result` reads.
    return HYDLIB_weight_of_contents(sea, model.MVO_resultaten[1], content_pass::added_weight);
  }

  const HYDLIB_VO_perhoek_afschenkdetails_type& result() const { return hopper.perhoek[1]; }
  HYDLIB_MVO_afschenk_parameters_type& rules() { return *model.MVO_afschenk_parameters; }

  HYDLIB_VO_type& cargo = model.MVO_VO_lijst.emplace_back(content_of({space({40, 60, -5, 5, 2, 12})}));
  HYDLIB_VO_afschenk_parameters_type& hopper = cargo.afschenk_parameters.emplace();
};

TEST_F(Hopper, AFullOneLosesTheWedgeOfItsSurfaceAngleUnderEachRule) {
  const struct {
    rule_type rule;
    float density;
    double share;
  } cases[] = {
      {liquid, 2, 1},
      {liquid_second, 2, 1},
      {liquid_third, 2, 1},
      {solid, 1, 0},
      {solid_second, 1, 0},
      {solid_open_to_the_sea, 1, 0},
      {stiffening_from_1_4, 1.2, 1},
      {stiffening_from_1_4, 1.7, 0.5},
      {stiffening_from_1_4, 2.2, 0},
      {stiffening_from_1_0, 0.9, 1},
      {stiffening_from_1_0, 1.5, 0.75},
      {stiffening_from_1_0, 3.1, 0},
      {liquid_up_to_1_3, 1.3, 1},
      {liquid_up_to_1_3, 1.31, 0},
  };
  for (const auto& [rule, density, share] : cases) {
    load(rule, density, 10);
    for (const double side : {-1, 1}) {
      SCOPED_TRACE(::testing::Message() << "rule " << int(rule) << ", density " << density << ", side " << side);
      const weight_moments stays = incline({6, 0, 20 * side});
      // The surface turns about the low coaming, so a triangle 10 m wide and 10·tan high is lost
      // over 20 m. Following the full 20 degrees that is 364 m³.
      const double wedge = 20 * 10 * 10 * slope(20 * share) / 2;
      EXPECT_NEAR(result().helling, 20 * side * share, 1e-5);
      EXPECT_EQ(result().afgeschonken, share > 0);
      EXPECT_NEAR(stays.weight / density, 2000 - wedge, 0.1);
      // The centroid of the lost triangle lies 5 - 10/3 = 10/6 m from the centreline on the high
      // side, so what stays has its moment to the low side.
      EXPECT_NEAR(stays.transverse / density, side * wedge * 10 / 6, 1e-3);
    }
  }
}

TEST_F(Hopper, TheTrimOfTheCargoFollowsItsOwnSetting) {
  load(stiffening_from_1_4, 1.7, 10);
  using enum trim_hopperlading_type;
  for (const auto& [setting, trim] : {std::pair{by_density_rule, 2.5}, {actual, 5.0}, {zero, 0.0}}) {
    rules().trimwijze = setting;
    incline({6, 5, 0});
    EXPECT_NEAR(result().trim, trim, 1e-5);
    // The trim is spread over the 100 m of the ship, so the 20 m hopper gets a fifth of it. A trim
    // of 5 m lowers one end by 1 m and takes off 200·1/2 = 100 m³.
    EXPECT_NEAR(result().volume_lading, 2000 - 200 * (trim / 5) / 2, 0.1);
  }
}

TEST_F(Hopper, WaterOnLiquidCargoIsALayerThatOverflowsFirstAndThatTheSeaTopsUp) {
  load(liquid, 1.6, 6, 400);
  // Cargo up to 8 m and water up to 10 m. At 10 degrees the low side rises by 5·tan 10° = 0.88 m,
  // still under the coaming, so nothing is lost.
  EXPECT_NEAR(incline({6, 0, 10}).weight, 1200 * 1.6 + 400, 0.2);
  EXPECT_NEAR(result().waterniveau, 10, 1e-3);

  incline({6, 0, 30});
  EXPECT_FALSE(result().afgeschonken || result().water_van_buiten);
  EXPECT_NEAR(result().afschenkniveau, 8, 1e-3);
  // About 1423 m³ fits under the coaming. That is more than the 1200 m³ of cargo, so only water
  // has run out.
  EXPECT_NEAR(result().volume_totaal, 200 * (10 - 5 * slope(30)), 1e-3);

  incline({6, 0, 45});
  // Only 200·(10 - 5) m³ fits now. All water is gone, and some cargo too.
  EXPECT_NEAR(result().volume_totaal, 1000, 1e-3);
  EXPECT_FALSE(is_gedefinieerd(result().waterniveau));

  incline({8, 0, 45});
  EXPECT_TRUE(result().water_van_buiten);
  // At 8 m the sea reaches 8 + 5 = 13 m at the low side, over the coaming. The empty triangle
  // above the cargo measures 10·10/2 = 50 m² and the one above the sea 9·9/2, which leaves 9.5 m²
  // of water over 20 m.
  EXPECT_NEAR(result().volume_water, 20 * (50 - 9 * 9 / 2.0), 1e-3);
}

TEST_F(Hopper, WaterOnSolidCargoIsAWedgeAtTheLowSide) {
  // 4 m wide and 4·tan 20° deep, against the starboard wall.
  const double depth = 4 * slope(20);
  const double wedge = 20 * 4 * depth / 2;
  load(solid, 2, 6, wedge);
  incline({6, 0, 20});
  const volume_properties water = weighed(result().water_momenten, 1);
  EXPECT_NEAR(water.volume, wedge, 0.01);
  // A triangle has its centroid at a third from its upright side, here the wall at 5 m.
  EXPECT_NEAR(water.transverse, 5 - 4.0 / 3, 1e-3);
  EXPECT_NEAR(water.vertical, 8 + depth / 3, 1e-3);
}

TEST_F(Hopper, WaterFillsTheRoomBetweenTheCoamingAndCargoThatLagsBehind) {
  // At half the heel the cargo stays 1 m under the low coaming, from which the water slopes to meet it.
  load(stiffening_from_1_4, 1.7, 9 - 5 * slope(15), 1000);
  incline({6, 0, 30});
  // The two surfaces close the gap of 1 m over 1 / (tan 30° - tan 15°) = 3.23 m, so the triangle
  // holds 32.3 m³ of the 1000 m³ loaded.
  EXPECT_NEAR(result().volume_water, 20 / (slope(30) - slope(15)) / 2, 0.05);

  const water_surface steep{7, 3, 80};
  const auto volume_on = [&](side_of_cargo_surface side) {
    const auto parts = HYDLIB_make_hopper_parts(cargo, steep, side, model.MVO_resultaten[1]);
    return integ_maximum_weight(parts.at(0).integration_model);
  };
  EXPECT_NEAR(volume_on(side_of_cargo_surface::above).volume, 1000, 1e-3);
  // Near the vertical the part above the cargo surface lies to the high side, and the part below
  // it to the low side.
  EXPECT_LT(volume_on(side_of_cargo_surface::above).transverse, 0);
  EXPECT_GT(volume_on(side_of_cargo_surface::below).transverse, 0);
}

TEST_F(Hopper, OneThatIsOpenToTheSeaFillsToTheWaterlineAroundWhatIsTakenOff) {
  cargo.compartiment = content_of({space({40, 60, -5, 5, 2, 12}), space({45, 55, -1, 1, 2, 12}, -1)}).compartiment;
  // The inner box takes 20 of the 200 m². The weight stands for 200·1.8 = 360 m³, which fills the
  // remaining 180 m² to a height of 2 m, so to level 4.
  load(solid_open_to_the_sea, 2, 1.8);
  incline({7, 0, 10});
  EXPECT_NEAR(result().afschenkniveau, 4, 1e-3);
  EXPECT_NEAR(result().volume_water, 180 * 3, 0.05);

  // Under this rule the sea still comes in at a cargo density of 1.025, but no longer at 1.03.
  load(liquid_up_to_1_3, 1.025, 1.8);
  incline({7, 0, 10});
  EXPECT_NEAR(result().volume_water, 180 * 3, 0.05);
  load(liquid_up_to_1_3, 1.03, 1.8);
  incline({7, 0, 10});
  EXPECT_EQ(result().volume_water, 0);
}

TEST_F(Hopper, InARoundOneTheSeaFillsASectorAboveCargoThatLagsBehind) {
  // A cylinder of radius 4 m, half full. Its cargo and the sea both pass through the axis, 20 degrees apart.
  std::vector<polygon_corner> section;
  for (int degrees = 0; degrees < 360; ++degrees) {
    section.push_back({vector_make(40, 4 * std::cos(radians(degrees)), 7 + 4 * std::sin(radians(degrees)))});
  }
  const lamina cylinder = make_polygon_solid(section);
  sweep_face(cylinder.second_face, vector_make(20, 0, 0));
  // Needs the solid of the present compartment, so it comes before that is replaced.
  const owned_model body(integ_prepare_solid(cargo.subcompartments()[0].integration_model, *cylinder.solid));
  cargo.compartiment = content_of({{body, 1, 1, 1}}).compartiment;
  // With its only overflow point on the axis, the overfull cylinder drains to half full at any
  // heel.
  hopper.overvloeipunten = {vector_make(50, 0, 7)};
  load(stiffening_from_1_4, 1.7, 10);
  // A hair above the overflow point, so that the sea just comes in.
  incline({7.000001, 0, 40});

  const auto sector = [](double degrees) { return 20 * 16 * radians(degrees) / 2; };
  // The centroid of a sector with half angle a lies at 2·r·sin a / (3·a) from the axis. The water
  // lies between 20 and 40 degrees, hence the direction of 30 below.
  const double radius = 2 * 4 * std::sin(radians(10)) / (3 * radians(10));
  const volume_properties water = weighed(result().water_momenten, 1);
  EXPECT_NEAR(result().volume_lading, sector(180), 0.05);
  EXPECT_NEAR(water.volume, sector(20), 0.01);
  EXPECT_NEAR(water.transverse, radius * std::cos(radians(30)), 1e-3);
  EXPECT_NEAR(water.vertical, 7 + radius * std::sin(radians(30)), 1e-3);
}

TEST_F(Hopper, OpeningsCountAsTheRulesSay) {
  load(liquid, 1, 5);
  hopper.openingen = {{.punt = {50, 0, 9}, .hoogte = 10},
                      {.punt = {50, 0, 9.5}, .hoogte = 11, .uitgesloten_bij_uitstromen = false},
                      {.punt = {50, 0, 3}, .hoogte = 3, .actief = false}};
  const struct {
    bool out, in, via_inflow, damaged;
    double outflow, inflow;
  } cases[] = {
      {false, true, false, false, 12, 9},
      {true, false, false, false, 9, 12},
      {true, true, false, true, 10, 10},
      {true, true, true, true, 11, 9},
  };
  // Of the expected levels 12 is the coaming, 9 the point of the first opening, and 10 and 11 are
  // the `hoogte` of the first and second. The inactive opening at 3 may never show up.
  for (const auto& [out, in, via_inflow, damaged, outflow, inflow] : cases) {
    rules() = {
        .openingen_bij_uitstromen = out, .openingen_bij_instromen = in, .overvloei_via_instroomniveau = via_inflow};
    model.MVO_heeft_lek = damaged;
    EXPECT_EQ(HYDLIB_overflow_level(cargo, 0, 0, overflow_direction::outflow), outflow);
    EXPECT_EQ(HYDLIB_overflow_level(cargo, 0, 0, overflow_direction::inflow), inflow);
  }
  hopper.water_op_lading_volume = 1000;
  incline({6, 0, 0});
  // The rules of the last case still hold. The cargo reaches 7 m and the water would reach 12, but
  // it drains to the inflow level of 9.
  EXPECT_EQ(result().waterniveau, 9);
}

TEST_F(Hopper, TheShipRisesByWhatPoursOutAndItsArmFollowsWhatStays) {
  load(liquid, 1.5, 10);
  heel();
  EXPECT_NEAR(at(0).diepgang, 6, 1e-4);

  const double lost = 1.5 * 1000 * slope(20);
  const double weight = 12000 - lost;
  const double draught = weight / 2000;
  // The lost wedge is a triangle with its flat side at the coaming, so its centroid lies a third
  // of its height of 10·tan 20° below 12 m.
  const double vcg = (12000 * 7 - lost * (12 - 10 * slope(20) / 3)) / weight;
  const double BM = 400 / (12 * draught);
  // The arm of a wall-sided ship at the new weight, less the part due to the remaining cargo lying
  // towards the low side.
  const double arm = wall_sided_arm(20, draught / 2 + BM - vcg, BM) - lost * 10 / 6 / weight * std::cos(radians(20));
  for (const float angle : {-20, 20}) {
    EXPECT_NEAR(at(angle).diepgang, draught, 1e-4);
    EXPECT_NEAR(at(angle).GZ, arm, 1e-4);
  }
}

TEST_F(Hopper, TheCurveRunsOnToTheVerticalWhetherItIsEmptyOrOverfull) {
  use_angles({0, 30, 60, 89.9, 90});
  model.MVO_LCG = 51;
  Ruvoinstellingen.hopperstabiliteit.trim_hopperlading = trim_hopperlading_type::zero;
  model.MVO_afschenk_parameters.emplace();
  for (const rule_type rule : {liquid, solid_open_to_the_sea, stiffening_from_1_4}) {
    // Empty, half full, and 2200 m³ of cargo in a hopper that holds 2000.
    for (const float depth : {0, 5, 11}) {
      SCOPED_TRACE(::testing::Message() << "rule " << int(rule) << ", depth " << depth);
      load(rule, 1.7, depth, 300);
      heel();
      for (const auto& record : model.angles()) EXPECT_NE(record.diepgang, failed_draught) << record.hoek;
      // The tangent has no bound towards 90 degrees, so the values at the vertical are compared
      // with those just before it.
      EXPECT_NEAR(at(90).gewicht, at(89.9).gewicht, 10);
      EXPECT_NEAR(at(90).GZ, at(-89.9).GZ, 0.01);
    }
  }
  EXPECT_THAT(messages, ::testing::IsEmpty());
}

TEST_F(Hopper, ALeakingOneKeepsItsCargoUntilTheSeaReachesItsCriticalPoint) {
  cargo.is_lek = true;
  cargo.kritische_opening = HYDLIB_kritische_opening_type::outside_water;
  cargo.kritisch_punt = {50, 0, 7, 1};
  load(solid, 2, 3);
  const auto weight_at = [&](double draught) {
    // Counts both passes, as the contents may appear as lost buoyancy or as added weight.
    return HYDLIB_weight_of_contents({draught, 0, 0}, model.MVO_resultaten[1], content_pass::lost_buoyancy).weight +
           incline({draught, 0, 0}).weight;
  };
  EXPECT_NEAR(weight_at(6), 1200, 0.1);
  // Above the critical point at 7 m the 1200 t of cargo gives way to sea water up to 9 m: 200·(9 -
  // 2) = 1400.
  EXPECT_NEAR(weight_at(9), 1400, 0.1);
  EXPECT_EQ(result().volume_lading, 0);
}

}  // namespace
}  // namespace sombrelk
