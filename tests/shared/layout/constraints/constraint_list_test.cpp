/*
 * Exercises the functions that keep the list of layout constraints: handing out IDs, lookup and
 * storing by ID, selection by name or popup, removal of references, the default kinds and the
 * scaling steps. The functions work on shared state, so a test fills layout_constraints, sets the
 * counters it needs, calls the function and reads the shared state back. Entries count from 1, and
 * an ID of 0 stands for no constraint. Popups are answered by a scripted user, who also records
 * what was shown.
 */
#include "layout/constraints/constraint_list.hpp"

#include <gtest/gtest.h>

#include "tests/shared/layout/layout_model.hpp"
#include "tests/support/errors.hpp"
#include "tests/support/scripted_user.hpp"

namespace sombrelk {
namespace {

// Both counters are shared and outlive a test, so the constructor gives them known values. Without
// that, the IDs expected below would depend on which test ran before.
class ConstraintList : public LayoutModel {
 protected:
  ConstraintList() {
    next_free_constraint_ID = 1;
    current_scaled_constraint = 0;
  }
  ~ConstraintList() override { current_scaled_constraint = 0; }

  /// The list of these records, in this order.
  static void set_list(std::initializer_list<randvoorwaarde_type> records) {
    // The count goes to 0 first, since a record is stored at the count after raising it: the first
    // lands in entries[1]. Entries beyond the new count keep their old contents and are outside
    // the list.
    layout_constraints.count = 0;
    for (const randvoorwaarde_type& r : records) layout_constraints.entries[++layout_constraints.count] = r;
  }

  // Fields that are not passed keep the defaults of the type. The scaling test relies on this: it
  // expects a real of 1 in records where it never set one.
  static randvoorwaarde_type record(std::int32_t ID, std::string name = "", double lower = 0) {
    randvoorwaarde_type r;
    r.ID = ID;
    r.name = std::move(name);
    r.lower_limit = lower;
    return r;
  }

  scripted_user user;
};

TEST_F(ConstraintList, TheNextIDFollowsTheHighestInTheList) {
  next_constraint_ID();
  EXPECT_EQ(next_free_constraint_ID, 1);
  // The highest ID stands in the middle, so neither the count (3) nor the last record (5) gives
  // the right answer: 9 + 1 = 10, and taking it moves the next one to 11.
  set_list({record(3), record(9), record(5)});
  next_constraint_ID();
  EXPECT_EQ(take_constraint_ID(), 10);
  EXPECT_EQ(take_constraint_ID(), 11);
}

TEST_F(ConstraintList, LookupTakesTheLastOfAnIDAndStoringReplacesEveryOne) {
  // ID 4 stands at entries 1 and 3 under different names, which shows the entry a lookup took.
  set_list({record(4, "first", 1), record(2, "other"), record(4, "second", 2)});
  EXPECT_EQ(find_constraint_by_ID(4).name, "second");
  // An ID of 0 and an unlisted ID both give an empty record with ID 0 instead of an error, so a
  // caller can tell by the ID that nothing was found.
  EXPECT_EQ(find_constraint_by_ID(0).ID, 0);
  EXPECT_EQ(find_constraint_by_ID(7).ID, 0);
  EXPECT_TRUE(find_constraint_by_ID(7).name.empty());

  store_constraint_by_ID(record(4, "third", 3));
  EXPECT_EQ(layout_constraints.entries[1].name, "third");
  EXPECT_EQ(layout_constraints.entries[2].name, "other");
  EXPECT_EQ(layout_constraints.entries[3].lower_limit, 3);
  // Storing replaces and does not add: no entry has ID 8, so the record is dropped and the count
  // stays 3.
  store_constraint_by_ID(record(8, "absent"));
  EXPECT_EQ(layout_constraints.count, 3);
}

TEST_F(ConstraintList, SelectingByNameIgnoresCaseAndShowsNoPopup) {
  set_list({record(3, "Cargo deck area"), record(6, "Fuel oil tank volume"), record(7, " ")});
  layout_constraints.entries[2].abbreviation = "FOTvol";
  std::int32_t ID = 3;
  // With true as second argument the name alone decides. A name that is not found sets the ID to 0
  // and does not keep the one passed in, as the step from 6 to 0 below shows.
  select_constraint("fuel OIL tank volume", true, ID);
  EXPECT_EQ(ID, 6);
  select_constraint("FOTvol", true, ID);  // the abbreviation is no name
  EXPECT_EQ(ID, 0);
  select_constraint("", true, ID);  // nor is a new row's blank name empty
  EXPECT_EQ(ID, 0);
  select_constraint(" ", true, ID);
  EXPECT_EQ(ID, 7);
  EXPECT_TRUE(user.choices.empty());
}

TEST_F(ConstraintList, ThePopupPreselectsTheAttachedConstraintAndCancellingKeepsIt) {
  set_list({record(3, "Cargo deck area"), record(6, "Fuel oil tank volume")});
  // Picks and preselections are line indices from 0, while the results are constraint IDs. With
  // two constraints the line for none has index 2, and choosing it gives ID 0.
  const struct {
    std::int32_t ID;
    std::optional<size_t> pick;
    std::size_t preselected;
    std::int32_t result;
  } cases[] = {
      {6, 0, 1, 3},             // the first line chosen
      {6, std::nullopt, 1, 6},  // cancelled
      {9, std::nullopt, 2, 9},  // no line for ID 9, so " -- No constraint --" is preselected
      {3, 2, 0, 0},             // the last line
  };
  for (const auto& c : cases) {
    // One scripted user serves all the cases, so the record of popups is emptied before counting
    // the single one expected, and one answer is laid ready for it.
    user.choices.clear();
    user.picks = {c.pick};
    std::int32_t ID = c.ID;
    select_constraint("", false, ID);
    EXPECT_EQ(ID, c.result) << c.ID;
    ASSERT_EQ(user.choices.size(), 1u);
    EXPECT_EQ(user.choices[0].title, "Constraint applied to plane vlak/compartment");
    EXPECT_EQ(user.choices[0].lines,
              (std::vector<std::string>{"Cargo deck area", "Fuel oil tank volume", " -- No constraint --"}));
    EXPECT_EQ(user.choices[0].preselected, c.preselected) << c.ID;
  }
}

TEST_F(ConstraintList, RemovingAConstraintEmptiesItsEntriesInPlace) {
  // The plane is filled before it is inserted because the insertion takes ownership; from then on
  // the test uses the returned reference.
  std::unique_ptr<FV_physical_plane_class> made = FV_new_physical_plane(true);
  made->constraints.constraint_IDs[1] = 5;
  made->constraints.constraint_IDs[2] = 7;
  made->constraints.count = 2;
  FV_physical_plane_class& plane = FV_insert_physical_plane(std::move(made), 1);
  CP_compartment_class& compartment = CP_new_compartment(1);
  compartment.compartment_constraint.constraint_IDs[1] = 7;
  compartment.compartment_constraint.constraint_IDs[2] = 5;
  compartment.compartment_constraint.constraint_IDs[3] = 5;
  compartment.compartment_constraint.count = 3;

  // Entries become 0 where they stand, and the counts stay, so the other attachments keep their
  // index: {5, 7} becomes {0, 7} on the plane and {7, 5, 5} becomes {7, 0, 0} on the compartment.
  remove_constraint_references(5);
  EXPECT_EQ(plane.constraints.constraint_IDs[1], 0);
  EXPECT_EQ(plane.constraints.constraint_IDs[2], 7);
  EXPECT_EQ(plane.constraints.count, 2);
  EXPECT_EQ(compartment.compartment_constraint.constraint_IDs[1], 7);
  EXPECT_EQ(compartment.compartment_constraint.constraint_IDs[2], 0);
  EXPECT_EQ(compartment.compartment_constraint.constraint_IDs[3], 0);
  EXPECT_EQ(compartment.compartment_constraint.count, 3);
}

TEST_F(ConstraintList, TheDefaultKindsReplaceTheListAndTheirIDsAreNotHandedOutAgain) {
  randvoorwaarde_type kept = record(40, "old");
  kept.not_selected = true;
  kept.numbers[2] = 77;
  kept.real = 5;
  // Nine records, two more than the default kinds, with IDs from 40 up: the list must shrink to
  // seven and its IDs start again at 1.
  set_list({kept, record(41), record(42), record(43), record(44), record(45), record(46), record(47), record(48)});
  set_default_constraints();
  ASSERT_EQ(layout_constraints.count, 7);
  const randvoorwaarde_type& first = layout_constraints.entries[1];
  EXPECT_EQ(first.ID, 1);
  EXPECT_EQ(first.name, "Collision BH position");
  EXPECT_EQ(first.abbreviation, "CBHpos");
  EXPECT_EQ(first.group, position_group);
  EXPECT_EQ(first.type, in_limits_type);
  EXPECT_EQ(first.upper_limit, 1000);
  // The scaling belongs to the fields that are set again, so the 5 given above is back at 1.
  EXPECT_EQ(first.real, 1);
  EXPECT_TRUE(first.not_selected) << "the fields that are not the kind's stay";
  EXPECT_EQ(first.numbers[2], 77);
  const randvoorwaarde_type& last = layout_constraints.entries[7];
  EXPECT_EQ(last.ID, 7);
  EXPECT_EQ(last.abbreviation, "BHnum");
  EXPECT_EQ(last.group, amount_group);
  EXPECT_EQ(last.type, minimum_type);
  EXPECT_EQ(last.lower_limit, 3);
  EXPECT_EQ(last.upper_limit, 12);
  EXPECT_EQ(layout_constraints.entries[4].upper_limit, 10);
  EXPECT_EQ(layout_constraints.entries[5].group, area_group);
  EXPECT_EQ(layout_constraints.entries[6].group, volume_group);

  // A row added next gets an ID of its own, and one handed out before is not taken again.
  EXPECT_EQ(take_constraint_ID(), 8);
  // The highest ID in the list is 7 again after the second call, yet the next free ID must not
  // fall back from 20 to 8.
  next_free_constraint_ID = 20;
  set_default_constraints();
  EXPECT_EQ(take_constraint_ID(), 20);
}

TEST_F(ConstraintList, ScalingStepsStayWithinTheirRangeAndTheList) {
  set_list({record(1), record(2), record(3)});
  // A step multiplies or divides by ten, and the bound is tested on the value before the step:
  // 9999 is still below 10000 and goes to 99990, while 10000 stays. At the low end 0.001 goes to
  // 0.0001, which then stays.
  const struct {
    scaling_step step;
    double before;
    double after;
  } cases[] = {
      {scaling_step::stronger, 1000, 10000},  {scaling_step::stronger, 10000, 10000},
      {scaling_step::stronger, 9999, 99990},  {scaling_step::weaker, 0.001, 0.0001},
      {scaling_step::weaker, 0.0001, 0.0001}, {scaling_step::weaker, 1, 0.1},
  };
  current_scaled_constraint = 2;
  for (const auto& c : cases) {
    layout_constraints.entries[2].real = c.before;
    step_constraint_scaling(c.step);
    EXPECT_DOUBLE_EQ(layout_constraints.entries[2].real, c.after) << c.before;
  }
  EXPECT_EQ(layout_constraints.entries[1].real, 1);

  // From 2 the first step reaches 3, the count of the list, and the second changes nothing. Three
  // steps back likewise end at 1 and not at 0.
  step_constraint_scaling(scaling_step::next);
  step_constraint_scaling(scaling_step::next);
  EXPECT_EQ(current_scaled_constraint, 3);
  for (int i = 0; i < 3; ++i) step_constraint_scaling(scaling_step::previous);
  EXPECT_EQ(current_scaled_constraint, 1);

  layout_constraints.entries[2].real = 1;
  // At 0 no constraint is the current one, so a step must leave the scaling of the whole list
  // alone.
  current_scaled_constraint = 0;
  step_constraint_scaling(scaling_step::stronger);
  for (std::int32_t i = 1; i <= 3; ++i) EXPECT_EQ(layout_constraints.entries[i].real, 1);
  // A value outside the named steps is reported as a program error and not ignored.
  EXPECT_EQ(program_error_of([] { step_constraint_scaling(scaling_step{5}); }),
            "an unknown step of the constraint scaling");
}

}  // namespace
}  // namespace sombrelk
