/*
 * Checks the volume and moments of a floating box, 100 m long and 20 m broad, in sinusoidal,
 * trochoidal and parabolic waves, against closed-form integrals or another body's result. `afloat`
 * stores the wave in the thread's setting and then integrates the body up to the sea surface. That
 * setting outlives the call, so the fixture resets it after each test.
 */
#include <gtest/gtest.h>

#include "hull/bodies/detail/box_body.hpp"
#include "hull/bodies/facet_body.hpp"
#include "hull/models/thread_wave.hpp"
#include "test_bodies.hpp"

namespace sombrelk {
namespace {

using std::numbers::pi;

class Waves : public testing::Test {
 protected:
  ~Waves() override { integ_set_thread_setting(nullptr); }

  volume_moments afloat(const golfgegevens_type& wave, const water_surface& surface = {6}) {
    return afloat(ship.hull, wave, surface);
  }

  static volume_moments afloat(const integ_model& model, const golfgegevens_type& wave, const water_surface& surface) {
    // The sum takes no wave as an argument, so the setting must be in place before it runs.
    integ_get_thread_setting() = wave;
    volume_moments sums;
    integ_sum_part_properties(model, 1, surface, sums, surface_kind::sea);
    return sums;
  }

  box_ship ship{{barge}};
};

TEST_F(Waves, ASineOfTheShipsLengthKeepsTheVolumeAndShiftsTheCentre) {
  for (const float crest : {0.0f, 25.0f, 50.0f, 83.0f}) {
    // First moment of 2·cos(2π(x - crest)/100) over the length, divided by the draught of 6 m and
    // the length: a crest at 25 m gives -5.3 m, one at 0 or 50 m nothing.
    const double shift = -2 * 100 / (2 * pi * 6) * std::sin(2 * pi * crest / 100);
    expect_same(afloat({true, 2, crest, 100}), centred_at(12000, 50 + shift, 0, 3 + 4.0 / 24), 12000, 1e-7);
  }
}

TEST_F(Waves, ABeamSeaShiftsTheCentreSideways) {
  expect_same(afloat({true, 1, 5, 20, 90}), centred_at(12000, 50, 20 / (2 * pi * 6), 3 + 1.0 / 24), 12000, 1e-7);
}

// Water stands above the bottom along half the length only: 2·2·100/(2π) = 200/π m² of side, times
// 20 m of breadth.
TEST_F(Waves, OnlyTheCrestsWetAnEmergedBottom) { EXPECT_NEAR(afloat({true, 2, 50, 100}, {0}).volume, 4000 / pi, 0.01); }

TEST_F(Waves, ATrochoidHasItsMeanAtTheLevelAndSharpCrests) {
  const golfgegevens_type wave{true, 4, 50, 100, 0, 0, 0, 0, golfvorm_type::trochoidal};
  EXPECT_NEAR(afloat(wave).volume, 12000, 1e-3);
  // The height is a·cos(t) at x = t/k - a·sin(t), about an axis k·a²/2 above the mean.
  const double ka = 2 * pi / 100 * 4;
  EXPECT_NEAR(weighed(afloat(wave), 1).vertical, 3 + 16 * (0.5 - ka * ka / 4) / 12, 1e-5);
  // The crest rises 4 + k·a²/2 = 4.50 m above the level, so it reaches the bottom from -4.2 but
  // not from -4.6.
  EXPECT_GT(afloat(wave, {-4.2}).volume, 0);
  EXPECT_EQ(afloat(wave, {-4.6}).volume, 0);
  // A negative amplitude puts a trough at 0 and so the crest at 50, still sharp.
  expect_same(afloat({true, -4, 0, 100, 0, 0, 0, 0, wave.golfvorm}, {1}), afloat(wave, {1}), 12000);
}

TEST_F(Waves, AParabolaFollowsItsCoefficients) {
  const golfgegevens_type wave{.met_golf = true,
                               .A_parabool = -1.0f / 1024,
                               .B_parabool = 0.125f,
                               .C_parabool = -2,
                               .golfvorm = golfvorm_type::parabolic};
  const volume_moments found = afloat(wave);
  EXPECT_NEAR(found.volume, 20 * (400 + 0.125 * 1e4 / 2 - 1e6 / 3 / 1024), 1e-6);
  EXPECT_NEAR(found.longitudinal, 20 * (4 * 1e4 / 2 + 0.125 * 1e6 / 3 - 1e8 / 4 / 1024), 1e-4);
}

TEST_F(Waves, StandOnTheWaterAndNotOnTheHeeledShip) {
  // On its side the ship sinks into a rise of 1 m by its breadth.
  const golfgegevens_type rise{.met_golf = true, .C_parabool = 1, .golfvorm = golfvorm_type::parabolic};
  // Without the rise the water covers y from 0 to 10; with it, from -1: 11·12·100 = 13200, centred
  // at 4.5.
  expect_same(afloat(rise, {6, 0, 90}), centred_at(13200, 50, 4.5, 6), 12000);
}

TEST_F(Waves, GiveEveryKindOfBodyTheSameAnswer) {
  std::vector<integ_model> pieces;
  for (const box_bounds& piece : pieces_of(barge, 5, 4, 3)) pieces.push_back(integ_create_box(piece));
  const owned_model composed(integ_compose_model(pieces));
  const owned_model facets(
      integ_register_model(std::make_shared<facet_body>(box_body({&barge, 1}).mesh()), model_role::buoyant));
  for (const auto shape : {golfvorm_type::sinusoidal, golfvorm_type::parabolic, golfvorm_type::trochoidal}) {
    // One list serves all three shapes, as it fills both the periodic wave's values and the
    // parabola's coefficients.
    const golfgegevens_type wave{true, 3, 17, 45, 35, 0.002f, -0.1f, 1, shape};
    const water_surface surface{7, -3, 25};
    expect_same(afloat(composed, wave, surface), afloat(wave, surface), 12000);
    expect_same(afloat(facets, wave, surface), afloat(wave, surface), 12000);
  }
}

TEST_F(Waves, LeaveTanksAloneAndAreStillWaterWhenTheyHaveNoSize) {
  integ_get_thread_setting() = {true, 2, 25, 100};
  volume_moments tank;
  integ_sum_part_properties(ship.hull, 1, {6}, tank);
  EXPECT_EQ(tank.longitudinal, 12000 * 50);
  // The same wave does move the ship's own buoyancy, to about 44.7 m.
  EXPECT_LT(ship.buoyancy({6}).longitudinal, 45);
  for (const golfgegevens_type& wave :
       {golfgegevens_type{false, 2, 25, 100}, {true, 0, 25, 100}, {true, 2, 25, 0}, {true, 2, 25, 1e-20f}}) {
    expect_same(afloat(wave), tank, 12000);
  }
}

}  // namespace
}  // namespace sombrelk
