/*
 * Lets water run between box-shaped tanks and the sea for one or more time steps and compares
 * volumes, weights and levels with values worked out by hand. A test adds tanks, joins them with
 * pipes in a network and calls step, after which the tanks hold the new state. Most tanks have a
 * level surface of 100 square metres, so a level of 4 is a volume of 400, and the waterline is at
 * 6. Between steps the counter remembers how well the common level did as a starting estimate.
 */
#include "stability/flooding/levels/detail/free_levels.hpp"
#include "tests/shared/stability/flooding/piped_barge.hpp"

namespace sombrelk {
namespace {

using testing::HasSubstr;
using testing::Not;

using FloodingStep = PipedBarge;

// With 10 losses the common level is no longer tried as a start, so tests that use this cover the
// other starting point.
constexpr CF_startpunt_teller_type estimate_lost{.schatting_slechter = 10};

TEST_F(FloodingStep, EqualTanksMeetHalfwayWithoutOvershootAndKeepTheirVolume) {
  // Left to cross the whole range by itself, the minimiser stops at changes of a millimetre.
  const struct {
    double seconds;
    CF_startpunt_teller_type start;
    double tolerance;
  } cases[] = {{1, {}, 1e-4}, {30, {}, 1e-4}, {5000, {}, 1e-4}, {30, estimate_lost, 1e-4}, {5000, estimate_lost, 2e-3}};
  for (const auto& [seconds, start, tolerance] : cases) {
    SCOPED_TRACE(testing::Message() << seconds << " s, lost " << start.schatting_slechter);
    networks = {{}};
    counter = start;
    HYDLIB_VO_type &fuller = add_tank(4), &emptier = add_tank(2);
    const std::int32_t from = into(fuller);
    pipe(from, into(emptier));
    // Covers at least 480 seconds whatever the step: 481 steps of 1 s, 17 of 30 s, or 2 of 5000 s.
    // The second long step shows that a settled level stays put.
    for (double time = 0; time < 480 + seconds; time += seconds) {
      step(seconds);
      // Checked after each step, since a level that swings past 3 and comes back would pass a
      // check at the end.
      ASSERT_GE(fuller.details(angle).niveau, 3 - tolerance);
      ASSERT_NEAR(volume_in(fuller) + volume_in(emptier), 600, 0.02);
    }
    EXPECT_NEAR(fuller.details(angle).niveau, 3, tolerance);
    EXPECT_NEAR(emptier.details(angle).niveau, 3, tolerance);
  }
}

TEST_F(FloodingStep, ATankFloodsFromTheSeaByTheSquareRootLawAndStopsAtTheWaterline) {
  HYDLIB_VO_type& tank = add_tank(0);
  pipe(sea(), into(tank));
  // The flow goes with the root of the head, so over 100 square metres that root falls by the same
  // amount each second: the flow at a head of 1, divided by 2 * 100.
  const double rate = flow_under(1) / (2 * 100);
  for (int time = 1; time <= 1700; ++time) {
    step(1);
    // Without the lower bound of zero the square would grow again once the tank is full.
    const double head = std::pow(std::max(0.0, std::sqrt(6) - rate * time), 2);
    ASSERT_NEAR(volume_in(tank) / 100, 6 - head, 0.002) << time;
    ASSERT_LE(volume_in(tank), 600);
  }
  EXPECT_NEAR(tank.intact_gewicht, 600, 1e-3);
  EXPECT_NEAR(tank.vcg, 3, 1e-5);
  EXPECT_NEAR(tank.lcg, 50, 1e-5);
  EXPECT_FALSE(tank.cf_data->ontvangt_instroom);
}

TEST_F(FloodingStep, LevelsMeetSquareToTheWaterInAHeeledAndTrimmedShip) {
  position = {6, 2, 10};
  HYDLIB_VO_type &port = add_tank({20, 30, -10, -5, 0, 10}, 200), &starboard = add_tank({70, 80, 5, 10, 0, 10}, 200);
  pipe(into(port), into(starboard));
  step(1e4);
  // The tank centres are 15 m apart across the ship, which gives 15 * tan(10°) = 2.645 m, and 50 m
  // apart along it, where the trim adds 1 m. Half of the 3.645 m over 50 square metres moves 91.1
  // cubic metres.
  const double difference = 15 * std::tan(radians(10)) + 1;
  EXPECT_NEAR(volume_in(starboard), 200 + 50 * difference / 2, 0.02);
  EXPECT_NEAR(volume_in(port), 200 - 50 * difference / 2, 0.02);
}

TEST_F(FloodingStep, AFullTankTakesNoMoreAndTheRestStaysBehind) {
  for (const CF_startpunt_teller_type& start : {CF_startpunt_teller_type{}, estimate_lost}) {
    networks = {{}};
    counter = start;
    HYDLIB_VO_type &deep = add_tank(5), &shallow = add_tank({45, 55, -5, 5, 0, 1}, 50);
    pipe(into(deep), into(shallow));
    // The first step already fills the 50 that are free in the shallow tank. The others show that
    // a full tank neither takes more nor gives back.
    for (int i = 0; i < 3; ++i) {
      step(200);
      EXPECT_NEAR(volume_in(shallow), 100, 0.02);
      EXPECT_NEAR(volume_in(deep), 450, 0.02);
    }
  }
}

TEST_F(FloodingStep, AWideTankWhoseLevelHardlyMovesStillFillsANarrowOne) {
  HYDLIB_VO_type &wide = add_tank({0, 100, -10, 10, 0, 10}, 8000), &narrow = add_tank({45, 46, 0, 1, 0, 10}, 2);
  pipe(into(wide), into(narrow));
  step(0.25);
  // The narrow tank rises by 0.11 m, but the same water lowers the 2000 square metres of the wide
  // one by 0.00006 m, too little to judge by its level whether anything flowed.
  EXPECT_NEAR(volume_in(narrow), 2 + 0.44287 / 4, 1e-3);
  EXPECT_NEAR(volume_in(wide) + volume_in(narrow), 8002, 1e-3);
}

TEST_F(FloodingStep, NetworksThatShareATankAreSettledTogether) {
  HYDLIB_VO_type &a = add_tank(5), &b = add_tank(1), &c = add_tank(5), &d = add_tank(1);
  HYDLIB_VO_type &e = add_tank(2), &f = add_tank(1);
  // The last network, from c to b, links the first and the third, which were separate until then.
  // The mean of 5, 1, 5 and 1 is 3, while e and f settle apart at 1.5.
  for (const auto& [from, to] : {std::pair{&a, &b}, {&e, &f}, {&c, &d}, {&c, &b}}) {
    networks.emplace_back();
    pipe(into(*from), into(*to));
  }
  step(1e4);
  for (const HYDLIB_VO_type* tank : {&a, &b, &c, &d}) EXPECT_NEAR(volume_in(*tank), 300, 0.02);
  for (const HYDLIB_VO_type* tank : {&e, &f}) EXPECT_NEAR(volume_in(*tank), 150, 0.02);
  // Counts one success for each of the two groups, not one for each network.
  EXPECT_EQ(counter.schatting_beter, 2);
}

TEST_F(FloodingStep, TheSeaCountsOnlyWhereItIsCoupledOrFillsABreach) {
  HYDLIB_VO_type &tank = add_tank(2), &breach = add_tank(5);
  breach.is_lek = true;
  const std::int32_t outside = sea();
  network().vertex(outside).zeekoppeling = 0;
  pipe(outside, into(tank));
  step(10);
  EXPECT_NEAR(volume_in(tank), 200, 1e-6);

  network().vertex(outside).reservoir = &breach;
  step(10);
  // The 3 is the level of 5 in the breach less the 2 in the tank. The breach itself ends at the
  // waterline, although it gave water away.
  EXPECT_NEAR(volume_in(tank), 200 + 10 * flow_under(3), 1e-4);
  EXPECT_NEAR(volume_in(breach), 600, 1e-6);
  EXPECT_TRUE(tank.cf_data->ontvangt_instroom);
}

TEST_F(FloodingStep, TanksBehindAShutSeaValveExchangeWhatTheirPipeCarries) {
  HYDLIB_VO_type &fuller = add_tank(4), &emptier = add_tank(2);
  const std::int32_t outside = sea(), first = into(fuller);
  // The shut valve leaves the sea in the network, yet the tanks must behave as if joined by their
  // own pipe alone.
  network().vertex(outside).is_afgesloten = true;
  pipe(outside, first);
  pipe(first, into(emptier));
  step(10);
  EXPECT_NEAR(volume_in(fuller), 400 - 4.4287, 1e-3);
  EXPECT_NEAR(volume_in(emptier), 200 + 4.4287, 1e-3);
  step(5000);
  EXPECT_NEAR(volume_in(fuller), 300, 0.02);
  EXPECT_NEAR(volume_in(emptier), 300, 0.02);
}

TEST_F(FloodingStep, BesideTheSeaAFullTankSwallowsNothingAndAnEmptyOneGivesNothing) {
  const struct {
    box_bounds other;
    // The first tank has room for 1 more and the second, higher up, has 1 to give, so the volume
    // in between changes by just that.
    double held, change;
  } cases[] = {{{45, 55, -5, 5, 0, 1}, 99, -1}, {{45, 55, -5, 5, 5, 6}, 1, 1}};
  for (const auto& [other, held, change] : cases) {
    networks = {{}};
    HYDLIB_VO_type& tank = add_tank(4);
    const std::int32_t inside = into(tank);
    // The tiny last value keeps what enters from the sea below the tolerance, while the sea still
    // takes part in the calculation.
    pipe(sea(), inside, 2, 1e-6);
    pipe(inside, into(add_tank(other, held), other.z_from));
    for (int i = 0; i < 10; ++i) step(30);
    EXPECT_NEAR(volume_in(tank), 400 + change, 0.02);
  }
}

TEST_F(FloodingStep, AnEmptyTankTakesOnTheOneLiquidOfItsGroup) {
  HYDLIB_VO_type &oil = add_tank(4, 0.75F), &empty = add_tank(0);
  pipe(into(oil), into(empty));
  step(1e4);
  EXPECT_EQ(empty.soortelijk_gewicht, 0.75F);
  EXPECT_NEAR(empty.details(angle).gewicht, 150, 0.01);
}

// 5 m of water against 2 m of oil at 0.75: the step moves 2 m, at which the two liquids as they were would balance.
TEST_F(FloodingStep, UnlikeLiquidsBalanceByWeightAndMixWithoutLosingAny) {
  HYDLIB_VO_type &water = add_tank(5), &oil = add_tank(2, 0.75F);
  pipe(into(oil), into(water));
  trace.on = true;
  step(1000);
  EXPECT_NEAR(volume_in(oil), 400, 0.1);
  // 200 of oil at 0.75 and 200 of water at 1 make 350 / 400 = 0.875. The water tank received
  // nothing, so it stays at 1.
  EXPECT_NEAR(oil.soortelijk_gewicht, 0.875, 1e-4);
  EXPECT_EQ(water.soortelijk_gewicht, 1);
  EXPECT_THAT(traced.str(), HasSubstr("> initialflow_volume_is_not_valid_anymore\n"));

  // The mixture is heavier than the oil was, so the balance has shifted and water has to flow
  // back. In the end the total weight of 150 + 500 is shared equally.
  for (int i = 0; i < 100; ++i) step(5);
  EXPECT_NEAR(oil.intact_gewicht, 325, 0.2);
  EXPECT_NEAR(water.intact_gewicht, 325, 0.2);
}

TEST_F(FloodingStep, TheSeaEntersUnderALighterLiquidUntilTheWeightsBalance) {
  // With two tanks on one sea vertex, the last must fill as it does alone.
  for (const int count : {1, 2}) {
    networks = {{}};
    const std::int32_t outside = sea();
    for (int i = 0; i < count; ++i) pipe(outside, into(add_tank(4, 0.75F)));
    step(10);
    EXPECT_NEAR(volume_in(tanks.back()), 400 + 10 * flow_under(3), 0.02) << count;
    for (int i = 0; i < 300; ++i) step(5);
    // The oil weighs 300 and the waterline asks for 600, so 300 of sea water comes in and the
    // volume ends at 700.
    EXPECT_NEAR(volume_in(tanks.back()), 700, 0.2) << count;
    EXPECT_NEAR(tanks.back().intact_gewicht, 600, 0.2) << count;
  }
}

TEST_F(FloodingStep, TheCommonLevelIsGivenUpAsAStartAfterTenLosses) {
  pipe(into(add_tank(4)), into(add_tank(2)));
  for (int i = 0; i < 10; ++i) step(1);
  EXPECT_EQ(counter.schatting_slechter, 10) << "in a short step it is no nearer than the levels from the pipes";

  // Tracing starts after the ten losses, so the text holds the eleventh step alone and would show
  // it if the common level were still tried.
  trace.on = true;
  CF_trace_niveau = 2;
  step(1);
  EXPECT_EQ(counter.schatting_slechter, 10);
  EXPECT_THAT(traced.str(), Not(HasSubstr("Common_levels")));
  for (const char* line : {"> Before NLOPT; number of free liquid levels     2\n", "\nNloptfunc1  false", "\nNLopt eq",
                           "> all_densities_are_equal=  true\n", "> End of CF_internal_quantity_limitation &&&&&\n"}) {
    EXPECT_THAT(traced.str(), HasSubstr(line));
  }
}

TEST_F(FloodingStep, TheObjectiveAndTheConstraintGiveTheirGradients) {
  CF_group_type group{CF_floating_position_type(position)};
  group.reservoirs = {{&add_tank(4), -100}, {&add_tank({0, 5, 0, 10, 0, 10}, 100, 0.5F), 100}};
  group.laagste_knoop_niveau = -6;
  bound_levels(group, angle, {});
  const free_levels problem = CF_select_free_levels(group);

  const std::vector<double> levels{-2.25, -3};
  std::vector<double> gradient(2);
  // Levels count from the waterline, and the lowest node is at -6. That leaves 3.75 m at density 1
  // against 3 m at 0.5, a difference of 2.25, which is squared and multiplied by 1000.
  EXPECT_NEAR(CF_objective(problem, levels, gradient), 1000 * 2.25 * 2.25, 1e-9);
  EXPECT_THAT(gradient, testing::Pointwise(testing::DoubleNear(1.1), {4500, -2250}));
  // The levels hold 375 + 150 = 525, which is 25 more than the 500 in the tanks. The gradient is
  // the surface of each tank, and it has to replace the earlier contents of the same vector.
  EXPECT_NEAR(CF_volume_constraint(problem, levels, gradient), 25, 1e-9);
  EXPECT_THAT(gradient, testing::Pointwise(testing::DoubleNear(1e-6), {100, 50}));
}

}  // namespace
}  // namespace sombrelk
