/*
 * Tests the optimisation that moves planes of the layout until their displacement and the
 * penalties on their constraints balance. The penalty and the satisfied check are tested on plain
 * values first; the other tests build a box-shaped ship, attach constraints to planes or
 * compartments and compare the result with a minimum worked out by hand. Planes and constraints
 * are collected into the shared layout_optimisation before the fitness is evaluated, and
 * evaluating it really moves the planes. The expected sums weigh a position constraint by 10000,
 * an area by 10 and a volume by 1.
 */
#include "layout/constraints/layout_optimisation.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "layout/planes/extended_reals.hpp"
#include "layout/subdivision/detail/plane_changes.hpp"
#include "tests/shared/layout/subdivision_model.hpp"
#include "tests/support/errors.hpp"
#include "tests/support/scripted_user.hpp"

namespace sombrelk {
namespace {

double square(double v) { return v * v; }

// Beyond a limit the penalty is the squared distance: 2.98 against a minimum of 3 gives 0.02² =
// 0.0004. Between outside limits of 10 and 20 the rows fit 15 (2 - ((v - 15) / 5)²), so 12.5 gives
// 15 × 1.75 = 26.25 and either limit gives 15. Beyond those limits they fit 1 + 0.001 times the
// distance. An unknown type counts as no constraint.
TEST(ConstraintPenalty, GrowsWithTheDistanceBeyondTheLimitsAndPeaksInsideOutsideLimits) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const struct {
    constraint_type type;
    double lower, upper, value, penalty;
  } cases[] = {
      {minimum_type, 3, 0, 2.98, 0.0004},
      {minimum_type, 3, 0, 3, 0},
      {minimum_type, 3, 0, 50, 0},
      {maximum_type, 0, 5, 7, 4},
      {maximum_type, 0, 5, -100, 0},
      {in_limits_type, 1, 1000, 1, 0},
      {in_limits_type, 1, 1000, 500.5, 0},
      {in_limits_type, 1, 1000, 1000, 0},
      {in_limits_type, 1, 1000, 0.5, 0.25},
      {in_limits_type, 1, 1000, 1003, 9},
      {out_limits_type, 10, 20, 15, 30},
      {out_limits_type, 10, 20, 10, 15},
      {out_limits_type, 10, 20, 20, 15},
      {out_limits_type, 10, 20, 9, 1.001},
      {out_limits_type, 10, 20, 22, 1.002},
      {out_limits_type, 10, 20, 12.5, 26.25},
      {out_limits_type, 10, 10, 10, 15},
      {out_limits_type, 10, 10, 11, 1.001},
      {exact_type, 4, 0, 6, 4},
      {exact_type, 4, 0, 4, 0},
      {exact_type, 4, 0, 1, 9},
      {no_constraint_type, 1, 2, 100, 0},
      {constraint_type{9}, 1, 2, 100, 0},
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(constraint_penalty(c.type, c.lower, c.upper, c.value), c.penalty, 1e-12)
        << c.type << ' ' << c.lower << ".." << c.upper << " at " << c.value;
  }
  // Comparisons with NaN are false, so a value that could not be computed might pass for one that
  // meets its limits. The penalty must stay NaN instead.
  EXPECT_TRUE(std::isnan(constraint_penalty(out_limits_type, 10, 20, nan)));
}

// Supplies a box of 100 by 20 by 10 m, the source of the areas and volumes expected below. The
// collected data are shared between tests and refer to planes by pointer, so they are emptied for
// each test.
class LayoutOptimisation : public SubdivisionModel {
 protected:
  LayoutOptimisation() {
    box_ship();
    layout_optimisation = {};
  }

  // The ID is the index plus 10, so the first constraint has ID 11 and code that takes an index
  // for an ID fails. Tests hold several of the returned references at once, which works because
  // adding a constraint does not move the earlier entries.
  static randvoorwaarde_type& add_constraint(constraint_group group, constraint_type type, double lower, double upper) {
    randvoorwaarde_type& c = layout_constraints.entries[++layout_constraints.count];
    c = {};
    c.ID = layout_constraints.count + 10;
    c.group = group;
    c.type = type;
    c.lower_limit = lower;
    c.upper_limit = upper;
    return c;
  }

  static void attach(randvoorwaarde_bij_onderdeel_type& attachment, const randvoorwaarde_type& c) {
    attachment.constraint_IDs[++attachment.count] = c.ID;
  }
};

// The centimetre widens what is allowed: with outside limits of 10 and 20, 10.009 passes although
// it lies between them, and 15 does not. An ID that is not in the list counts as met, while NaN
// fails even for the type without a constraint.
TEST_F(LayoutOptimisation, ValuesAreMetWithinACentimetre) {
  const randvoorwaarde_type& min = add_constraint(position_group, minimum_type, 3, 0);
  const randvoorwaarde_type& max = add_constraint(position_group, maximum_type, 0, 5);
  const randvoorwaarde_type& in = add_constraint(area_group, in_limits_type, 1, 2);
  const randvoorwaarde_type& out = add_constraint(area_group, out_limits_type, 10, 20);
  const randvoorwaarde_type& exact = add_constraint(volume_group, exact_type, 4, 0);
  const randvoorwaarde_type& none = add_constraint(volume_group, no_constraint_type, 4, 5);
  const struct {
    std::int32_t ID;
    double value;
    bool satisfied;
  } cases[] = {
      {min.ID, 2.995, true}, {min.ID, 2.98, false},  {max.ID, 5.009, true},   {max.ID, 5.02, false},
      {in.ID, 0.991, true},  {in.ID, 2.011, false},  {out.ID, 10.009, true},  {out.ID, 19.991, true},
      {out.ID, 15, false},   {exact.ID, 3.99, true}, {exact.ID, 4.02, false}, {none.ID, 1e9, true},
      {99, 1e9, true},       {min.ID, NAN, false},   {none.ID, NAN, false},
  };
  for (const auto& c : cases) EXPECT_EQ(constraint_satisfied(c.value, c.ID), c.satisfied) << c.ID << ' ' << c.value;
}

TEST_F(LayoutOptimisation, APlaneAtTenWithAMinimumOfTwelveEndsWhereDisplacementAndPenaltyBalance) {
  // The equation is x - 10 = 0, so the plane stands at 10 m; its position is measured along the
  // normal.
  FV_physical_plane_class& plane = insert_plane(vector_make(1, 0, 0, -10));
  attach(plane.constraints, add_constraint(position_group, minimum_type, 12, 0));
  EXPECT_NEAR(plane_position_of(plane), 10, 1e-12);

  int finished = 0;
  // The function passed in is called once, while the unit check is still off, and the check must
  // be on again by the time the call returns.
  optimise_layout([&] {
    ++finished;
    EXPECT_FALSE(RV_unit_check_enabled);
  });
  EXPECT_EQ(finished, 1);
  EXPECT_TRUE(RV_unit_check_enabled);
  // (x - 10)² + 10000 (12 - x)² is least at 120010 / 10001.
  const double optimum = 120010.0 / 10001;
  // Setting the derivative to zero gives 10001 x = 120010, about 11.9998: the heavy weight brings
  // the plane to within 0.2 mm of its minimum, but not quite onto it.
  ASSERT_EQ(layout_optimisation.x.size(), 1u);
  EXPECT_NEAR(layout_optimisation.x[0], optimum, 1e-5);
  // The plane stands where the best value was found, not where the minimiser tried last.
  EXPECT_NEAR(plane_position_of(plane), layout_optimisation.x[0], 1e-9);
  EXPECT_NEAR(constraint_value(plane.constraints.constraint_IDs[1]), optimum, 1e-5);
  // Evaluating the fitness again at the positions found must give the stored best value, about
  // 3.9996: nearly all of it is the displacement of almost 2 m squared.
  EXPECT_DOUBLE_EQ(layout_fitness(layout_optimisation.x), layout_optimisation.best_fitness);
  EXPECT_NEAR(layout_optimisation.best_fitness, square(optimum - 10) + 1e4 * square(12 - optimum), 1e-8);
  expect_sound_subdivision("optimised");
}

TEST_F(LayoutOptimisation, TrialsThatBringAPlaneTooNearAnotherAreToldOnceAndLeaveItWhereItWas) {
  // A deck at z 4 and a plane 2 m above it at 1e-6 rad, asked to lie at 4: the trials within some 3 mm of the deck
  // are refused.
  scripted_user user;
  insert_plane(vector_make(0, 0, 1, -4));
  // The plane passes through z 6 at x 50, the middle of the ship, and is tilted so little that it
  // counts as parallel to the deck when it comes close.
  const double angle = 1e-6;
  FV_physical_plane_class& plane =
      insert_plane(vector_make(std::sin(angle), 0, std::cos(angle), -50 * std::sin(angle) - 6 * std::cos(angle)));
  attach(plane.constraints, add_constraint(position_group, exact_type, 4, 0));
  // An empty function is accepted: the caller need not be told of the end.
  optimise_layout({});
  // Several trials are refused during the search, but the user gets one message about them
  // together.
  ASSERT_EQ(user.messages.size(), 1u) << testing::PrintToString(user.message_texts());
  EXPECT_NE(user.messages[0].text.find("cannot be cut exactly"), std::string::npos);
  EXPECT_NE(user.messages[0].text.find("trials"), std::string::npos) << "more than one trial was refused";
  // A refused trial must not leave its position behind. The plane is itself in the list that is
  // searched, so it is passed along to be told apart from the others.
  EXPECT_FALSE(FV_plane_too_near_another(FV_absolute_plane_equation(plane), FV_physical_plane_list, &plane));
  expect_sound_subdivision("after the optimisation");
}

TEST_F(LayoutOptimisation, TheMeasureCheckComesBackWhenTheOptimisationFails) {
  FV_physical_plane_class& plane = insert_plane(vector_make(1, 0, 0, -10));
  attach(plane.constraints, add_constraint(position_group, minimum_type, 12, 0));
  // The exception comes from the function called while the check is off. It must reach the caller
  // unchanged, with the check switched on again on the way out.
  EXPECT_THROW(optimise_layout([] { throw std::runtime_error("stopped"); }), std::runtime_error);
  EXPECT_TRUE(RV_unit_check_enabled);
}

TEST_F(LayoutOptimisation, FixedPlanesAndTheShipsFacesTakeNoPartAndWithoutConstraintsNothingMoves) {
  FV_physical_plane_class& fixed = insert_plane(vector_make(1, 0, 0, -30));
  fixed.excluded_from_optimisation = true;
  FV_physical_plane_class& movable = insert_plane(vector_make(0, 0, 1, -4));
  // Neither the excluded plane nor the faces of the box may be collected, which leaves the deck at
  // z 4 with 4 as its starting position.
  collect_optimisation_data(optimisation_collection::planes_and_constraints);
  ASSERT_EQ(layout_optimisation.planes.size(), 1u);
  EXPECT_EQ(layout_optimisation.planes[0].plane, &movable);
  EXPECT_EQ(layout_optimisation.x0[0], 4.0F);

  // Planes, but no constraint attached: nothing happens.
  bool called = false;
  // Without a constraint to consider the optimisation returns early, before the function would be
  // called.
  optimise_layout([&] { called = true; });
  EXPECT_FALSE(called);
  EXPECT_NEAR(plane_position_of(movable), 4, 1e-12);

  // A constraint on the fixed plane alone is not considered.
  attach(fixed.constraints, add_constraint(position_group, minimum_type, 40, 0));
  // The plane stands at 30 and its constraint asks for 40, so considering it would give a large
  // penalty and a reason to move. The movable deck cannot help to meet it.
  optimise_layout([&] { called = true; });
  EXPECT_FALSE(called);
  EXPECT_NEAR(plane_position_of(fixed), 30, 1e-12);
}

TEST_F(LayoutOptimisation, OnlyPositionsOfPlanesAreaAndVolumeAddToTheFitness) {
  FV_physical_plane_class& plane = insert_plane(vector_make(1, 0, 0, -30));
  const randvoorwaarde_type& amount = add_constraint(amount_group, minimum_type, 40, 0);
  const randvoorwaarde_type& position = add_constraint(position_group, minimum_type, 40, 0);
  attach(plane.constraints, amount);
  // Such an entry is counted in the attachment but must be passed over when the constraints are
  // collected.
  attach(plane.constraints, {});  // an empty entry
  CP_compartment_class& compartment = box_compartment(vector_make(50, 0, 0), vector_make(60, 4, 4));
  attach(compartment.compartment_constraint, position);
  attach(compartment.compartment_constraint, amount);
  collect_optimisation_data(optimisation_collection::planes_and_constraints);
  // The amount is attached to both the plane and the compartment but is listed once, in the order
  // in which the constraints were met.
  EXPECT_EQ(layout_optimisation.considered, (std::vector<std::int32_t>{amount.ID, position.ID}));
  // From 30 to 31 the displacement costs 1² = 1, and nothing else may be added: the amount and the
  // position on a compartment both ask for at least 40 and would show at once.
  EXPECT_NEAR(layout_fitness(std::vector<double>{31}), 1, 1e-12);
  EXPECT_NEAR(plane_position_of(plane), 31, 1e-12) << "the fitness moves the plane";
  EXPECT_EQ(constraint_value(amount.ID), 0);
  EXPECT_EQ(constraint_value(position.ID), 0) << "a position of a compartment is no value";

  // On the plane, the position counts ten thousand times.
  attach(plane.constraints, position);
  // Collecting the constraints alone keeps the starting position of 30, though the plane now
  // stands at 31. The fitness at 38 is therefore 8² + 10000 × 2² = 40064.
  collect_optimisation_data(optimisation_collection::constraints);
  EXPECT_NEAR(layout_fitness(std::vector<double>{38}), square(38 - 30.0) + 1e4 * 4, 1e-8);
  // Collecting the planes as well takes their present positions as the new start; the plane stands
  // at 38, where the last evaluation of the fitness left it.
  collect_optimisation_data(optimisation_collection::planes_and_constraints);
  EXPECT_NEAR(constraint_value(position.ID), 38, 1e-6);
  EXPECT_EQ(constraint_value(amount.ID), 0) << "an amount has no value, wherever it is attached";
}

TEST_F(LayoutOptimisation, AreasAndVolumesAreSummedOverWhatCarriesThem) {
  BSP_assign_free_spaces(nullptr);
  FV_physical_plane_class& aft = insert_plane(vector_make(-1, 0, 0, 25));
  FV_physical_plane_class& fore = insert_plane(vector_make(1, 0, 0, -60));
  FV_physical_plane_class& deck = insert_plane(vector_make(0, 0, 1, -4));
  const randvoorwaarde_type& area = add_constraint(area_group, in_limits_type, 0, 1e6);
  attach(aft.constraints, area);
  attach(fore.constraints, area);
  attach(deck.constraints, area);
  // A bulkhead measures 20 by 10 m and the deck 100 by 20 m, so one constraint attached to three
  // planes sums to 2400 m².
  EXPECT_NEAR(constraint_area(area.ID), 200 + 200 + 2000, 1e-3);

  const randvoorwaarde_type& volume = add_constraint(volume_group, in_limits_type, 0, 1e6);
  double expected = 0;
  // With the volume attached to every compartment the sum is that of the whole box, however the
  // planes divide it: 0.98 × 20000 = 19600 m³.
  CP_for_each_compartment([&](CP_compartment_class& c) {
    attach(c.compartment_constraint, volume);
    expected += CP_net_tank_volume(c);
  });
  // With more than two compartments the comparison tests a real sum and not a single volume.
  EXPECT_GT(CP_number_of_compartments(), 2);
  EXPECT_NEAR(expected, 0.98 * 100 * 20 * 10, 0.1);
  EXPECT_NEAR(constraint_volume(volume.ID), expected, 0.01);
  collect_optimisation_data(optimisation_collection::planes_and_constraints);
  EXPECT_NEAR(constraint_value(volume.ID), expected, 0.01);
  EXPECT_NEAR(constraint_value(area.ID), 2400, 1e-3) << "the value of an area is its sum, not a position";
}

TEST_F(LayoutOptimisation, ABulkheadMovesUntilItsCompartmentKeepsToAMaximumVolume) {
  BSP_assign_free_spaces(nullptr);
  FV_physical_plane_class& bulkhead = insert_plane(vector_make(-1, 0, 0, 25));
  CP_compartment_class* aft = nullptr;
  // The compartment aft of the bulkhead is recognised by its net volume, 0.98 × 25 × 200 = 4900
  // m³. The pointer is used again after the optimisation, so the compartment has to survive the
  // moves of its bulkhead.
  CP_for_each_compartment([&](CP_compartment_class& c) {
    if (std::abs(CP_net_tank_volume(c) - 0.98 * 25 * 200) < 0.1) aft = &c;
  });
  ASSERT_TRUE(aft);
  // 196 m³ for each metre of the compartment: at most 20 m.
  attach(aft->compartment_constraint, add_constraint(volume_group, maximum_type, 0, 196 * 20));
  // The limit is 196 × 20 = 3920 m³. Setting the derivative to zero gives 38417 x = 768345, about
  // 20.00013: the volume ends a trace above its maximum because the displacement pulls the
  // bulkhead back towards 25.
  optimise_layout({});
  // (x - 25)² + (196 x - 3920)² is least at 768345 / 38417.
  const double optimum = 768345.0 / 38417;
  EXPECT_NEAR(plane_position_of(bulkhead), optimum, 1e-3);
  EXPECT_NEAR(CP_net_tank_volume(*aft), 196 * optimum, 0.2);
  expect_sound_subdivision("optimised");
}

TEST_F(LayoutOptimisation, ABulkheadMovesUntilTheDeckThatEndsOnItKeepsToAMaximumArea) {
  FV_physical_plane_class& aft = insert_plane(vector_make(1, 0, 0, -30));
  FV_physical_plane_class& fore = insert_plane(vector_make(-1, 0, 0, 60));
  // With the fore bulkhead held, the deck can become smaller in one way: the aft bulkhead has to
  // move forward.
  fore.excluded_from_optimisation = true;
  FV_physical_plane_class& deck =
      insert_partial_plane(vector_make(0, 0, 1, -5), {&aft, FV_physical_plane(3), &fore, FV_physical_plane(4)});
  const randvoorwaarde_type& area = add_constraint(area_group, maximum_type, 0, 500);
  attach(deck.constraints, area);
  // The deck starts at 30 × 20 = 600 m², 100 over its maximum, and must end near 500, which puts
  // the aft bulkhead close to 35 m.
  EXPECT_NEAR(constraint_area(area.ID), 30 * 20, 1e-3);
  // On a fixed plane the area would not be considered; the deck is free, but its height changes nothing.
  optimise_layout({});
  // (a - 30)² + 10 (20 (60 - a) - 500)² is least at 280060 / 8002.
  const double optimum = 280060.0 / 8002;
  EXPECT_NEAR(plane_position_of(aft), optimum, 1e-3);
  EXPECT_NEAR(constraint_area(area.ID), 20 * (60 - optimum), 0.02);
  EXPECT_NEAR(plane_position_of(fore), 60, 1e-12);
  // The deck takes part, but leaving its height of 5 m would add displacement without reducing its
  // area, so the minimum keeps it there.
  EXPECT_NEAR(plane_position_of(deck), 5, 1e-6);
  expect_sound_subdivision("optimised");
}

TEST_F(LayoutOptimisation, AHundredPlanesTakePartAndTheMessageComesOnce) {
  // One plane more than can take part, half a metre apart. They are put in the list without
  // cutting the ship, which is enough for collecting them.
  for (int i = 1; i <= 101; ++i) {
    std::unique_ptr<FV_physical_plane_class> made = FV_new_physical_plane(true);
    FV_set_plane_definition(*made, RV_make_plane_equation(vector_make(1, 0, 0, -0.5 * i)));
    FV_insert_physical_plane(std::move(made), FV_number_of_physical_planes() + 1);
  }
  collect_optimisation_data(optimisation_collection::planes);
  EXPECT_EQ(layout_optimisation.planes.size(), 100u);
  // Planes are taken in the order of the list until the limit is reached, so the last one is the
  // hundredth, at 0.5 × 100 = 50 m, and the one at 50.5 m is left out.
  EXPECT_EQ(layout_optimisation.x.back(), 50);
  EXPECT_EQ(user.message_texts(), std::vector<std::string>{"Maximum aantal vlakken in optimalisatie bereikt."});
  // A value outside the named collections is a program error, so a wrong call cannot pass for a
  // collection of nothing.
  EXPECT_EQ(program_error_of([] { collect_optimisation_data(optimisation_collection{3}); }),
            "an unknown collection for the layout optimisation");
}

}  // namespace
}  // namespace sombrelk
