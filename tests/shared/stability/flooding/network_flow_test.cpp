/*
 * Builds small pipe networks between tanks and the sea, runs the flow solver on them and compares
 * the volume each pipe carried with Q = A·sqrt(2g·h/k). The fixture's two tanks differ by 2 m of
 * head, so a usual pipe carries 0.1·sqrt(19.6133·2/2) = 0.44287 m³ in a second, a number that
 * returns in many tests. Vertices and pipes are numbered from 1 in the order they are added, and a
 * flow from a pipe's end to its start is negative. State such as an opened valve stays in the
 * network between calls, so the order of calls within a test matters.
 */
#include <random>

#include "stability/flooding/network/detail/densities.hpp"
#include "tests/shared/stability/flooding/piped_barge.hpp"
#include "tests/support/scripted_user.hpp"

namespace sombrelk {
namespace {

using testing::HasSubstr;
using testing::Not;

auto volumes_are(const std::vector<double>& expected) {
  return testing::Pointwise(testing::DoubleNear(1e-5), expected);
}

/// Vertex 1 opens into a tank at 4 m, and vertex 2 into one at 2 m.
class NetworkFlow : public PipedBarge {
 protected:
  void refill(HYDLIB_VO_type& tank, double depth) {
    // Assumes the 100 m² tank of add_tank(depth). The level has to be found again after the volume
    // changes, because the solver works from the stored level.
    tank.cf_data->cf_volume = 100 * depth;
    find_level(tank);
  }

  HYDLIB_VO_type& fuller = add_tank(4);
  HYDLIB_VO_type& emptier = add_tank(2);
  // Makes the tanks vertices 1 and 2 of the first network only. A test that starts another network
  // must connect its tanks again.
  const std::int32_t high = into(fuller);
  const std::int32_t low = into(emptier);
};

TEST_F(NetworkFlow, EachParallelPipeCarriesWhatItsHeadAndLossAllow) {
  pipe(high, low);
  EXPECT_THAT(carried(), volumes_are({0.44287}));
  pipe(high, low);
  pipe(low, high, 8);
  // Two seconds double the volume. Four times the loss coefficient halves the flow, and drawing
  // the pipe from low to high makes it negative: -0.885738 / 2 = -0.442869.
  EXPECT_THAT(carried({.tijdstap = 2}), volumes_are({0.885738, 0.885738, -0.442869}));
}

TEST_F(NetworkFlow, AnyVertexMayBeNamedAsTheReference) {
  const std::int32_t middle = node();
  const std::int32_t apart = node();
  pipe(high, middle, 1);
  pipe(middle, low, 1);
  // The two coefficients of 1 in series add up to the usual 2. Reference 0 names no vertex, since
  // numbering starts at 1, and `apart` has no pipe at all; the flows may not depend on the choice.
  for (const std::int32_t reference : {0, high, middle, apart}) {
    network().referentie_vertex = reference;
    EXPECT_THAT(carried(), volumes_are({0.44287, 0.44287})) << reference;
    EXPECT_EQ(network().aantal_vertices(), 4);
  }
}

TEST_F(NetworkFlow, ACheckValveShutsAndOpensAsSoonAsTheHeadTurns) {
  pipe(high, low);
  pipe(low, high).richting = edge_directions::forward;
  pipe(low, high).richting = edge_directions::backward;
  pipe(high, low).richting = edge_directions::none;
  // The water runs from high to low. The second pipe lets it pass only from low to high and shuts,
  // the third only against its own direction and so carries a negative flow, and the fourth lets
  // nothing through.
  EXPECT_THAT(carried(), volumes_are({0.44287, 0, -0.44287, 0}));
  EXPECT_TRUE(network().edge(2).geblokkeerd);
  EXPECT_EQ(network().edge(2).weerstand, 1e20);

  // With 0 m against 2 m the head turns round at the same size. The second pipe must open again,
  // so a blockage found in one calculation may not last into the next.
  refill(fuller, 0);
  EXPECT_THAT(carried(), volumes_are({-0.44287, 0.44287, 0, 0}));
}

TEST_F(NetworkFlow, NothingAtAllPassesAPipeInLineWithAnObstruction) {
  const std::int32_t middle = node();
  pipe(high, middle);
  pipe(low, middle).richting = edge_directions::forward;
  EXPECT_THAT(carried(), testing::Each(0));
}

// Continuity and one head for each node fix the flows. The grid has parallel pipes, and loops that share edges.
TEST_F(NetworkFlow, InALoopedNetworkEveryNodeBalancesAndHasOneHead) {
  constexpr int side = 4;
  // The fixed seed gives the same coefficients and pipe directions on every run.
  std::mt19937 random(7);
  for (int i = 0; i < side * side; ++i) node();
  const auto join = [&](std::int32_t a, std::int32_t b) {
    const double coefficient = 1 + random() % 20;
    random() % 2 ? pipe(a, b, coefficient) : pipe(b, a, coefficient);
  };
  // The grid nodes are vertices 3 to 18, row by row. This order of joining matters below, where
  // the heads are worked out in one pass over the pipes.
  join(high, 3);
  for (int i = 0; i < side * side; ++i) {
    if (i % side != side - 1) join(3 + i, 4 + i);
    if (i / side != side - 1) join(3 + i, 3 + i + side);
    // Doubles the pipe from the node before, drawn the other way round: for i = 1 it joins 4 to 3,
    // next to the pipe between 3 and 4.
    if (i % 5 == 1) join(3 + i, 2 + i);
  }
  join(2 + side * side, low);
  join(9, sea());
  model.MVO_CF_parameters.convergentie_tolerantie = 1e-8;
  flow(network());

  // One place more than there are vertices, so that vertex numbers serve as indices and place 0
  // stays unused. The sea was added last, which makes `head.back()` its head.
  std::vector<double> inflow(network().vertices.size() + 1);
  std::vector<std::optional<double>> head(inflow.size());
  head[high] = 4;
  head[low] = 2;
  head.back() = 6;
  for (const CF_edge_type& edge : network().edges) {
    inflow[edge.start_vertex] -= edge.debiet;
    inflow[edge.eind_vertex] += edge.debiet;
    // The head loss k·Q·|Q| / (2g·A²), signed like the flow; 0.01 is the square of the 0.1 m² of
    // each pipe.
    const double loss = edge.weerstandscoefficient * edge.debiet * std::abs(edge.debiet) / (two_g * 0.01);
    auto &start = head[edge.start_vertex], &end = head[edge.eind_vertex];
    // By the order of joining, each pipe has at least one end with a known head when its turn
    // comes; otherwise `value()` would throw. A pipe that closes a loop finds both ends known, and
    // there the check below says something new.
    if (!start) start = end.value() + loss;
    if (!end) end = *start - loss;
    EXPECT_NEAR(*start - *end, loss, 1e-6);
  }
  // Only grid nodes have to balance. The tanks and the sea give or take water.
  for (int i = 0; i < side * side; ++i) EXPECT_NEAR(inflow[3 + i], 0, 1e-12);
}

TEST_F(NetworkFlow, DeadEndsAndLoosePartsStandStill) {
  const std::int32_t dead_end = node(), first = node(), second = node();
  node();
  pipe(high, dead_end);
  pipe(first, second);
  // The second pipe touches no tank or sea, and the last node has no pipe. Neither may upset the
  // solver.
  EXPECT_THAT(carried(), volumes_are({0, 0}));
  model.MVO_CF_parameters.convergentie_tolerantie = 1e-6;  // a ring keeps that share of its starting flow
  pipe(second, first);
  pipe(high, low);
  EXPECT_THAT(carried(), volumes_are({0, 0, 0, 0.44287}));
}

TEST_F(NetworkFlow, OnlyWidePipesAreInstantPassages) {
  model.MVO_CF_parameters.minimum_doorstroomoppervlak = 0.5;
  const CF_flow_options instant{.alleen_onmiddellijk = true};
  const std::int32_t throat = node();
  // Narrower than the minimum of 0.5, so it rules out both pipes of 1 m² that meet here. The first
  // pipe fails by its own 0.1 m².
  network().vertex(throat).doorstroomoppervlak = 0.4;
  pipe(high, low).signaal = 1;
  pipe(high, throat, 2, 1);
  pipe(throat, low, 2, 1);
  EXPECT_THAT(carried(instant), testing::Each(0));

  pipe(high, low, 2, 1);
  // Ten times the usual area gives ten times the usual flow.
  EXPECT_THAT(carried(instant), volumes_are({0, 0, 0, 4.42869}));
  // The first pipe carries a signal but is too narrow to count. Only a signal on the wide fourth
  // pipe is reported, and only in an instant calculation.
  EXPECT_FALSE(flow(network(), instant).signaal_gevonden);
  network().edge(4).signaal = 1;
  EXPECT_TRUE(flow(network(), instant).signaal_gevonden);
  EXPECT_FALSE(flow(network()).signaal_gevonden);
}

TEST_F(NetworkFlow, InATimeCalculationTheOutflowCostsAVelocityHeadAlsoAtADryConnection) {
  network().tijdberekening = true;
  const std::int32_t middle = node();
  pipe(high, middle, 1);
  pipe(middle, low, 1);
  for (const double z : {0, 3}) {
    network().vertex(low).position.z = z;
    // The velocity head adds 1 to the coefficients 1 + 1, hence 3. At z = 3 the connection lies
    // above the 2 m level in the tank, yet the flow stays the same.
    EXPECT_THAT(carried(), volumes_are({flow_under(2, 3), flow_under(2, 3)})) << z;
    // The network must come back with just its own vertices and pipes.
    EXPECT_EQ(network().aantal_vertices(), 3);
    EXPECT_EQ(network().aantal_edges(), 2);
    EXPECT_TRUE(network().vertex(low).is_reservoir);
  }
}

TEST_F(NetworkFlow, AContentWithoutALevelFillsFromItsFloor) {
  emptier.details(angle).niveau = empty_level;
  pipe(high, low);
  // The floor is at z = 0, so the head is the full 4 m of the other tank, even though 2 m of
  // volume is still recorded here.
  EXPECT_THAT(carried(), volumes_are({flow_under(4)}));
}

TEST_F(NetworkFlow, TheSeaPressesAgainstTheWeightOfALighterLiquid) {
  pipe(sea(1), into(add_tank(6, 0.8F), 1));
  // Both openings are at z = 1, with 5 m of liquid above each. The sea presses with 5 and the tank
  // with 5·0.8 = 4, which leaves 1 m of head.
  EXPECT_THAT(carried(), volumes_are({flow_under(5 - 5 * 0.8)}));
}

TEST_F(NetworkFlow, AnOpeningAboveTheSeaFloodsOnceItDips) {
  pipe(sea(7), low);
  EXPECT_THAT(carried(), testing::Each(0));
  position.level = 8;
  // The sea now stands at 8 m against 2 m in the tank.
  EXPECT_THAT(carried(), volumes_are({flow_under(6)}));
}

TEST_F(NetworkFlow, ANodeThatIsShutOrStandsDryObstructsItsPipes) {
  const CF_component_type vent{.kind = CF_component_class::WAPCD, .WAPCD_distance = 0.5};
  const struct {
    CF_vertex_type node;
    bool passes;
  } cases[] = {
      {{.position = vector_make(50, 0, 5.9)}, true},
      {{.position = vector_make(50, 0, 6.1)}, false},
      {{.position = vector_make(50, 0, 9), .geen_geometrie = true}, true},
      {{.is_afgesloten = true}, false},
      {{.position = vector_make(50, 0, 6.4), .component = vent}, true},
      {{.position = vector_make(50, 0, 6.6), .component = vent}, false},
      {{.is_afgesloten = true, .component = vent}, false},
      {{.component = {{.kind = CF_component_class::reducer}}}, true},
  };
  const std::int32_t middle = node();
  pipe(high, middle, 1);
  pipe(middle, low, 1);
  for (const auto& one : cases) {
    network().vertex(middle) = one.node;
    const double expected = one.passes ? 0.44287 : 0;
    EXPECT_THAT(carried(), volumes_are({expected, expected})) << &one - cases;
  }
}

TEST_F(NetworkFlow, AReliefValveOpensAboveItsSetPressureAndStaysOpenUnlessItCloses) {
  for (const bool backward : {false, true}) {
    for (const bool closes_again : {false, true}) {
      // A fresh network for each case, so that the valve starts shut.
      networks.emplace_back();
      const std::int32_t outside = sea(), valve = node(), inside = into(emptier);
      // Drawing the pipes the other way round swaps which set pressure applies. The other one, 9,
      // is out of reach at these depths.
      network().vertex(valve).component = {.kind = CF_component_class::pressure_relief_valve,
                                           .set_pressure_forward = backward ? 9.0 : 2.0,
                                           .set_pressure_backward = backward ? 2.0 : 9.0,
                                           .closes_again = closes_again};
      backward ? pipe(valve, outside) : pipe(outside, valve);
      backward ? pipe(inside, valve) : pipe(valve, inside);
      const auto passes_at = [&](double depth) {
        // Raising or lowering the valve sets the depth of water above it, as the sea stays at 6 m.
        network().vertex(valve).position.z = 6 - depth;
        return carried()[0] != 0;
      };
      // The order counts: under 1.5 m it stays shut, 2.5 m opens it, and the 0.1 m afterwards
      // tells whether it has stayed open.
      EXPECT_FALSE(passes_at(1.5));
      EXPECT_TRUE(passes_at(2.5));
      EXPECT_EQ(passes_at(0.1), !closes_again);
    }
  }
}

TEST_F(NetworkFlow, LiquidsMixWhereTheyMeetWhicheverWayThePipesAreDrawn) {
  const std::int32_t oil = into(add_tank(5, 0.75F)), outside = sea(), junction = node(), dead_end = node();
  pipe(low, junction).debiet = -4;
  pipe(junction, oil).debiet = -1;
  pipe(outside, junction).debiet = 3;
  // A trace of flow out of a dead end, as rounding may leave, must not disturb the mixture.
  pipe(dead_end, junction).debiet = 1e-17;
  for (const std::int32_t end : {low, oil}) network().vertex(end).is_reservoir = true;

  CF_propagate_densities(network(), 10);
  // The junction gets 3 of sea water and 1 of oil per second, with a density of (3·1 + 1·0.75) / 4
  // = 0.9375. All 4 go to the tank, in 10 s 40 m³ weighing 37.5.
  EXPECT_DOUBLE_EQ(network().vertex(low).inkomend_volume, 40);
  EXPECT_DOUBLE_EQ(network().vertex(low).inkomend_gewicht, 37.5);
  EXPECT_EQ(network().vertex(oil).inkomend_volume, 0);
}

TEST_F(NetworkFlow, TooManyReservoirsAreReportedOnceAndStillCalculated) {
  scripted_user user;
  // Each pipe gets a vertex of its own on the same tank. Together with `high` that is one
  // reservoir too many.
  for (int i = 0; i < CF_max_aantal_reservoirs; ++i) pipe(high, into(emptier));
  carried();
  EXPECT_THAT(carried(), testing::Each(testing::DoubleNear(0.44287, 1e-5)));
  ASSERT_EQ(user.messages.size(), 1);
  EXPECT_THAT(user.messages[0].text, HasSubstr("Capaciteit van CF_max_aantal_reservoirs te klein"));
}

TEST_F(NetworkFlow, TheTraceFollowsTheRoundsUpToTheirLimit) {
  pipe(high, low);
  // With a tolerance of 0 the limit of 7 rounds ends the calculation.
  model.MVO_CF_parameters = {.max_aantal_iteraties = 7, .convergentie_tolerantie = 0};
  flow(network());
  EXPECT_EQ(traced.str(), "");

  trace.on = true;
  flow(network(), {.tijdstap = 10});
  // Two tanks and one pipe become 3 vertices and 3 edges, which makes 3 - 3 + 1 = 1 cycle. The
  // level of -2 is the 4 m in the tank less the draught of 6.
  for (const char* line :
       {"> Waterplane ABCD     0.000     0.000     1.000    -6.000\n", "> #vertices, edges adjusted     3     3\n",
        "> Initial reservoir vloeistofhoogte & level       4.000     -2.000\n", "> Aantal_cycles=     1\n",
        ">    So, pipe#, obstructed_in_this_time_step 1 false\n", "> End iteration #     7\n",
        "> Final flow: pipe,rate,quantity 1  4.428691E-01  4.428691E+00\n"}) {
    EXPECT_THAT(traced.str(), HasSubstr(line));
  }
  EXPECT_THAT(traced.str(), Not(HasSubstr("iteration #     8")));
}

}  // namespace
}  // namespace sombrelk
