/*
 * Takes a ship model through the steps around a stability calculation, and checks at compile time
 * that a step accepts only the result of the one before it. Filling lays out the angles of
 * inclination, preparing settles weight, centre of gravity and upright draught, and heeling
 * calculates the curve over the angles. The fixture holds one model and one list of messages that
 * outlive each step, so tests with several cases put in a fresh model and clear the messages in
 * between. Expected draughts follow from a box-shaped hull that displaces 2000 t per metre at a
 * specific gravity of 1.
 */
#include "tests/shared/stability/barge.hpp"

#include <type_traits>
#include <utility>

namespace sombrelk {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// Undefined is a band around the sentinel, not one exact value. A float of this size steps by
// about 1.15e18, so a sentinel that has been through single precision still falls inside the band
// of 1e19, while a value 2e19 away already counts as a number.
TEST(Undefined, CoversTheSentinelItsNeighbourhoodAndNaN) {
  for (const double value : {-1.23456e25, -1.23456e25 + 1e19, double{NAN}}) EXPECT_FALSE(is_gedefinieerd(value));
  for (const double value : {0.0, -1.23456e25 + 2e19, 1.23456e25}) EXPECT_TRUE(is_gedefinieerd(value));
}

template <class Model>
concept preparable = requires(const Model& model) {
  // The call is not executed; the concept only asks whether it compiles for the given type, which
  // lets the assertions below prove that a wrong order is rejected.
  HYDLIB_prepareer_MVO(model, false, HYDLIB_error_callback{});
};
template <class Model>
concept computable = requires(const Model& model) {
  HYDLIB_bereken_hydrostatica_voor_alle_hellingshoeken(model, HYDLIB_error_callback{});
};
template <class Model>
concept readable = requires(const Model& model) {
  HYDLIB_find_equilibrium_heel_and_trim(model);
  HYDLIB_set_floating_position_at_heel(model, 0);
};

// Each call takes only the phase before it, and no phase is made of a bare model.
static_assert(preparable<filled_MVO> && !preparable<HYDLIB_MVO_type> && !preparable<computed_MVO>);
static_assert(computable<prepared_MVO> && !computable<HYDLIB_MVO_type> && !computable<filled_MVO>);
static_assert(readable<computed_MVO> && !readable<HYDLIB_MVO_type> && !readable<prepared_MVO>);
// This covers explicit construction too, so a bare model cannot be passed off as a finished phase
// by naming the type.
static_assert(!std::is_constructible_v<filled_MVO, HYDLIB_MVO_type&>);
static_assert(!std::is_constructible_v<computed_MVO, HYDLIB_MVO_type&>);
// Code that holds only a computed_MVO gets a const model from it and cannot change the input
// underneath the results.
static_assert(std::is_const_v<std::remove_reference_t<decltype(std::declval<computed_MVO>().model())>>);

class Filling : public Barge {
 protected:
  // A record keeps its side apart from hoek. Putting the sign back shows both the side and the
  // order of the records in one list.
  std::vector<float> signed_angles() const {
    std::vector<float> angles;
    for (const auto& record : model.angles()) angles.push_back(sign_of(record.zijde) * record.hoek);
    return angles;
  }

  // The method, the side and the breach must be set before the first fill, because prepare works
  // on what that fill laid out. The second fill then runs on a prepared model, and its angles are
  // the ones the tests read.
  void refine_for_cross_flooding() {
    Ruvoinstellingen.lekberekeningen.lekstabiliteitsberekenings_methode =
        lekstabiliteitsberekenings_type::consecutive_flooding;
    use_sides(helling_zijde_type::starboard);
    add_breach();
    fill();
    prepare();
    fill();
  }
};

TEST_F(Filling, LaysOutBothSidesOrOne) {
  use_angles({0, 5, 10});
  fill();
  // Three angles give 2 × 3 - 1 = 5 records, since the upright one is shared by both sides. Places
  // count from 1, which makes upright the third.
  EXPECT_THAT(signed_angles(), ElementsAre(-10, -5, 0, 5, 10));
  EXPECT_EQ(model.MVO_evenwichtsindex, 3);

  Ruvoinstellingen.hellingshoeken.helling_zijde_lekberekeningen = helling_zijde_type::portside;
  fill(/*for_damage=*/true);
  // With one side filled, upright comes first and the angles run outwards. The count for both
  // sides stays 5, so it does not tell how many records are filled.
  EXPECT_THAT(signed_angles(), ElementsAre(0, -5, -10));
  EXPECT_EQ(model.MVO_evenwichtsindex, 1);
  EXPECT_EQ(model.MVO_aantal_hoeken_beide_zijden, 5);

  use_angles({});
  // Without angles only the upright record is left. It still gets its draught of 12000 / 2000 = 6
  // m, but one point makes no curve to find a heel on, and -1000 stands for no heel.
  EXPECT_EQ(calculate().hoek, -1000);
  EXPECT_THAT(signed_angles(), ElementsAre(0));
  EXPECT_NEAR(at(0).diepgang, 6, 1e-5);
}

TEST_F(Filling, FallsBackOnTheAutomaticAnglesWithOneNoticeAndKeepsThoseThatFit) {
  use_angles({7});
  use_sides(helling_zijde_type::starboard);
  // The undefined entry in the middle has to be skipped without ending the list, so 10 must still
  // arrive.
  model.MVO_automatische_hoeken = {0, not_given, 10};
  fill();
  // Filling again must not repeat the notice, which is why the list below holds one message after
  // two fills.
  fill();
  EXPECT_THAT(signed_angles(), ElementsAre(0, 10));
  EXPECT_THAT(messages, ElementsAre(HasSubstr("have been given. Therefore the angles are being determined")));

  model.MVO_automatische_hoeken.clear();
  // This gives 150 angles from 0 to 74.5 degrees, 30 more than the 120 there is room for.
  for (int half = 0; half < 150; ++half) model.MVO_automatische_hoeken.push_back(half / 2.0F);
  // For the box at 6 m draught KB is 3 m and BM is 20² / (12 × 6) = 5.5556 m. With G at 7 m that
  // leaves a GM of 1.5556 m, so the shortened list still gives a usable curve.
  EXPECT_NEAR(calculate().GM_rechtop, 1.5556, 1e-3);
  EXPECT_EQ(messages.back(), "There is room for 120 angles of inclination; the other 30 are left out.");
}

TEST_F(Filling, CrossFloodingAddsWholeDegreesThatCanBeCalculatedAtOnce) {
  use_angles({0, 2.5, 4.4});
  Ruvoinstellingen.lekberekeningen.CF_tijddomein_stabiliteitsberekening_interval = 30;
  model.MVO_CF_keuze = cross_flooding_choice::with_time_domain;
  model.MVO_tijdstap_uit_instellingen = false;
  model.MVO_eigen_tijdstap = 0.5;
  refine_for_cross_flooding();
  // The whole degrees 1 to 4 are merged in order with the given 0, 2.5 and 4.4. That makes 7
  // angles on a side and 13 records, and no whole degree is added beyond the largest given angle.
  EXPECT_THAT(signed_angles(), ElementsAre(-4.4F, -4, -3, -2.5, -2, -1, 0, 1, 2, 2.5, 3, 4, 4.4F));
  // The interval of 30 times the model's own time step of 0.5 gives 15.
  EXPECT_EQ(model.MVO_CF_parameters.stabiliteitsberekening_interval, 15);
  // Heeling follows the last fill directly, without another prepare, so the added angles need no
  // preparation of their own.
  heel();
  EXPECT_NEAR(HYDLIB_find_equilibrium_heel_and_trim(computed()).GM_rechtop, 4.0 / 3, 1e-3);
}

TEST_F(Filling, RefinedAnglesThatDoNotFitAreReportedAndTheUsersOwnStay) {
  use_angles({0, 60, 120});
  refine_for_cross_flooding();
  // Whole degrees up to 120 would need 121 angles on a side, or 241 records. The 199 records hold
  // 100 angles on a side, and the last one is still the 120 that was given, so added degrees gave
  // way to it.
  EXPECT_EQ(model.MVO_aantal_hoeken, 199);
  EXPECT_EQ(model.MVO_resultaten[199].hoek, 120);
  EXPECT_THAT(message_kinds, ElementsAre(HYDLIB_message_kind::input_error));
}

using Preparing = Barge;

TEST_F(Preparing, TellsWhatEachBasisLacks) {
  for (const auto& [basis, complaint] : {std::pair{HYDLIB_gewichtsbasis, "HYDLIB: berekening is op gewichtsbasis"},
                                         {HYDLIB_diepgangsbasis, "HYDLIB: berekening is niet op gewichtsbasis"},
                                         {HYDLIB_vaste_trim, "HYDLIB: berekening is op vaste trim"}}) {
    // Each pass starts from a new model, so a value worked out for one basis cannot fill in what
    // the next one lacks.
    model = loaded();
    add_slack_tank();
    model.MVO_LCG = not_given;
    model.MVO_berekeningsbasis = basis;
    messages.clear();
    fill();
    prepare();
    EXPECT_THAT(messages, ElementsAre(StartsWith(complaint)));
    EXPECT_EQ(message_kinds.back(), HYDLIB_message_kind::input_error);
    // Missing input is reported as an input error only. The flag for no equilibrium stays clear,
    // so a caller has to look at the messages as well.
    EXPECT_FALSE(model.MVO_geen_evenwicht);
  }
}

TEST_F(Preparing, RefusesALengthBetweenPerpendicularsOfNothing) {
  // NaN compares false with every number, so a test for length <= 0 would let it through; the
  // condition has to be that the length is greater than 0.
  for (const double length : {0.0, -100.0, double{NAN}}) {
    use_hull({{0, 100, -10, 10, 0, 12}}, length);
    model = loaded();
    messages.clear();
    fill();
    prepare();
    EXPECT_THAT(messages, ElementsAre("The length between perpendiculars must be greater than 0.")) << length;
    EXPECT_TRUE(model.MVO_geen_evenwicht);
  }
  // The same hull with a valid length passes without a message, which ties the refusals above to
  // the length alone.
  use_hull({{0, 100, -10, 10, 0, 12}}, 100);
  model = loaded();
  messages.clear();
  fill();
  prepare();
  EXPECT_THAT(messages, testing::IsEmpty());
  EXPECT_FALSE(model.MVO_geen_evenwicht);
}

TEST_F(Preparing, SearchesStartWhereAHullOfEvenSectionWouldFloat) {
  // The level through the middle of the hull would lie in the gap between the two decks, where nothing changes.
  const std::vector<box_bounds> decks = {{0, 100, -10, 10, 0, 5.99}, {0, 100, -10, 10, 6, 11.99}};
  const struct {
    std::vector<box_bounds> hull;
    float tonnes;
    float start;
  } cases[] = {{{{0, 100, -10, 10, 0, 12}}, 12000, 6},
               {{{0, 100, -10, 10, 0, 12}}, 3000, 1.5F},
               {decks, 12000, 11.99F * 12000 / 23960}};
  // The start is the depth of the hull times the share of its volume that the weight needs: 12 ×
  // 3000 / 24000 = 1.5 m. The two decks hold 23960 m³ over 11.99 m, so 12000 t starts at 6.005 m,
  // just above the gap.
  for (const auto& [hull, tonnes, start] : cases) {
    use_hull(hull);
    model = loaded();
    model.MVO_GEWICHT = tonnes;
    fill();
    prepare();
    EXPECT_NEAR(model.MVO_startdiepgang, start, 1e-5) << tonnes;
    EXPECT_FALSE(model.MVO_geen_evenwicht);
  }
}

TEST_F(Preparing, DraughtAndWeightFollowFromEachOther) {
  model = {};
  model.MVO_VCG = 7;
  model.MVO_berekeningsbasis = HYDLIB_diepgangsbasis;
  model.MVO_DIEPGANG_BIJ_HOEK_NUL = 6;
  model.MVO_TRIM_BIJ_HOEK_NUL = 0.72;
  calculate();
  EXPECT_NEAR(model.MVO_GEWICHT, 12000, 0.01);
  // A trim of 0.72 m moves the centre of buoyancy 0.72 × 100 / 72 = 1 m forward of 50, and the
  // centre of gravity is placed above it.
  EXPECT_NEAR(model.MVO_LCG, 51, 1e-5);
  EXPECT_NEAR(at(0).trim, 0.72, 1e-4);
  EXPECT_EQ(at(0).VCG, 7);

  model.MVO_berekeningsbasis = HYDLIB_vaste_trim;
  // On this basis the weight is input again and the draught is the result: 8000 / 2000 = 4 m at
  // the trim that was already there.
  model.MVO_GEWICHT = 8000;
  prepare();
  EXPECT_NEAR(model.MVO_DIEPGANG_BIJ_HOEK_NUL, 4, 3e-4);
}

TEST_F(Preparing, TheUprightShipCarriesItsSlackTanksOnEveryBasis) {
  use_method(stabiliteit_berekeningswijze_type::fixed_trim);
  for (const auto category : {HYDLIB_totaal_intact_gewicht, HYDLIB_totaal_vast_gewicht}) {
    for (const auto basis : {HYDLIB_gewichtsbasis, HYDLIB_diepgangsbasis, HYDLIB_vaste_trim}) {
      SCOPED_TRACE(testing::Message() << "category " << int{category} << ", basis " << int{basis});
      model = loaded();
      HYDLIB_VO_type& tank = add_slack_tank();
      tank.compartiment = content_of({space({69, 89, -5, 5, 0, 4})}).compartiment;
      tank.lcg = 79;
      // The fixed weight leaves out the 400 t in the tank. Together they give the same ship as the
      // other category: (11600 × 49 + 400 × 79) / 12000 = 50 m.
      if (category == HYDLIB_totaal_vast_gewicht) {
        model.MVO_GEWICHT = 11600;
        model.MVO_LCG = 49;
      }
      model.MVO_gewicht_categorie = category;
      model.MVO_berekeningsbasis = basis;
      model.MVO_DIEPGANG_BIJ_HOEK_NUL = 6;
      model.MVO_TRIM_BIJ_HOEK_NUL = 0;
      fill();
      prepare();
      EXPECT_NEAR(model.MVO_DIEPGANG_BIJ_HOEK_NUL, 6, 1e-4);
      EXPECT_NEAR(model.MVO_intact_gewicht, 12000, 0.01);
      EXPECT_NEAR(model.MVO_intact_lcg, 50, 1e-4);
      heel();
      EXPECT_NEAR(at(10).diepgang, 6, 1e-4);
      EXPECT_NEAR(at(10).trim, 0, 1e-4);
    }
  }
}

TEST_F(Preparing, AnIntactWeightAndAFixedWeightDescribeTheSameShip) {
  add_slack_tank().intact_fsmdwars = 1500;
  // This is the moment the tank already brings along, so it must count once. G rises by 1500 /
  // 12000 = 0.125 m to 7.125 m; counted twice it would reach 7.25 m.
  model.MVO_FSMDWARS = 1500;
  fill();
  prepare();
  EXPECT_EQ(model.MVO_vast_gewicht, 11600);
  EXPECT_FLOAT_EQ(model.MVO_vast_vcg, (12000 * 7 - 400) / 11600.0);
  EXPECT_FLOAT_EQ(model.MVO_intact_vcg_gecorrigeerd_dwars, 7.125);

  // Feeding the derived fixed weight back in under the other category has to return the intact
  // weight it came from.
  model.MVO_gewicht_categorie = HYDLIB_totaal_vast_gewicht;
  model.MVO_GEWICHT = model.MVO_vast_gewicht;
  model.MVO_VCG = model.MVO_vast_vcg;
  prepare();
  EXPECT_THAT(messages, ElementsAre(HasSubstr("geen positief FSM")));
  EXPECT_EQ(model.MVO_intact_gewicht, 12000);
  EXPECT_FLOAT_EQ(model.MVO_intact_vcg_gecorrigeerd_dwars, 7.125);
}

TEST_F(Preparing, AGivenFreeSurfaceMomentRaisesGInFullBesideSlackTanks) {
  model.MVO_FSMDWARS = 6000;
  EXPECT_NEAR(calculate().GM_rechtop, 1.5556 - 0.5, 1e-3);
  add_slack_tank();
  // The given moment takes 6000 / 12000 = 0.5 m off GM. The slack tank adds its own loss of
  // 0.13889 m, so neither replaces the other.
  EXPECT_NEAR(calculate().GM_rechtop, 1.5556 - 0.5 - 0.13889, 1e-3);
}

TEST_F(Preparing, ItsSpecificGravityIsPushedOnceAndPoppedOnce) {
  // This value lies under the model's own one on the stack, so the release below can be seen to
  // uncover it again.
  push_specific_gravity(1.1);
  model.MVO_soortelijk_gewicht = 1.25;
  fill();
  prepare();
  prepare();
  // The draught is 12000 / (2000 × 1.25) = 4.8 m, which shows that the model's value was in force
  // while preparing.
  EXPECT_NEAR(model.MVO_DIEPGANG_BIJ_HOEK_NUL, 4.8, 1e-5);
  EXPECT_EQ(current_specific_gravity(), 1.25);

  model.MVO_GEWICHT = 5000;
  // The model counts as prepared already, so the new weight of 5000 is not taken up and the fixed
  // weight stays 12000. A change of input needs a full prepare.
  prepare(/*only_if_needed=*/true);
  EXPECT_EQ(model.MVO_vast_gewicht, 12000);

  // The weak pointer does not keep the object alive, so it expires once the release has dropped
  // the last owner.
  const std::weak_ptr<void> owned = add_slack_tank().eigen_objecten.emplace_back(std::make_shared<int>());
  // The second release must do nothing. If it popped again, the value pushed by this test would be
  // gone.
  for (int release = 0; release < 2; ++release) {
    HYDLIB_release_MVO(model);
    EXPECT_EQ(current_specific_gravity(), 1.1);
  }
  EXPECT_TRUE(owned.expired());
  pop_specific_gravity();
}

TEST_F(Preparing, ListsTheHopperWithItsSignsAndChoosesItsOpenings) {
  Ruvoinstellingen.hopperstabiliteit.berekeningswijze = hopperstabiliteit_berekeningswijze_type{3};
  use_angles({0, 95});
  model.MVO_afschenk_parameters.emplace();
  HYDLIB_VO_type& hopper =
      model.MVO_VO_lijst.emplace_back(content_of({space({20, 80, -6, 6, 1, 13}), space({40, 50, -1, 1, 1, 3}, -1)}));
  hopper.afschenken = true;
  fill();
  prepare();
  EXPECT_THAT(messages, ElementsAre("VO_afschenk_parameters=nil in Hydlib"));
  EXPECT_FALSE(model.MVO_heeft_afschenken);

  hopper.afschenken = true;
  const auto& parameters = hopper.afschenk_parameters.emplace();
  // The two densities lie on either side of the limit up to which the openings work both ways.
  for (const auto& [density, both_ways] : {std::pair{1.3001F, true}, {1.3002F, false}}) {
    model.MVO_soortelijk_gewicht = density;
    prepare();
    EXPECT_EQ(model.MVO_afschenk_parameters->openingen_bij_uitstromen, both_ways);
    EXPECT_EQ(model.MVO_afschenk_parameters->openingen_bij_instromen, both_ways);
  }
  EXPECT_THAT(messages.back(), HasSubstr("larger than 90 degrees."));
  ASSERT_EQ(parameters.hopperdelen.size(), 2);
  EXPECT_EQ(parameters.hopperdelen[1].factor, -1);
  // The subtracted part lies wholly inside the first one, so the outer bounds of the hopper are
  // those of the first part.
  EXPECT_THAT((std::array{parameters.hopper_x1, parameters.hopper_x2, parameters.hopper_y1, parameters.hopper_y2,
                          parameters.hopper_z1, parameters.hopper_z2}),
              ElementsAre(20, 80, -6, 6, 1, 13));
}

}  // namespace
}  // namespace sombrelk
