/*
 * Tests the two screens for the intermediate stages of a damage case: one sets the kind of
 * calculation and its numbers, the other the stages of a single compartment. Both edit the case
 * they are given, so the tests type into a screen and check the case as well as the cells. The
 * first test also saves the case and loads it again.
 */
#include <gmock/gmock.h>

#include "screens/damage/complex_stages.hpp"
#include "stability/damage/damage_cases_file.hpp"
#include "tests/shared/screens/scripted_table.hpp"
#include "tests/support/project_folder.hpp"
#include "tests/support/scripted_user.hpp"

namespace sombrelk {
namespace {

using testing::Each;
using testing::ElementsAre;
using testing::SizeIs;

// A case with compartments that have no names or GUIDs, which these tests do not need. Both sizes
// must be set before the stage lists are grown to match them.
DAM_damage_case_type case_of(int compartments, int stages) {
  DAM_damage_case_type damage;
  damage.name = "SB engine room";
  damage.damaged_compartments.resize(static_cast<size_t>(compartments));
  damage.complex_intermediate_stages = true;
  damage.number_of_intermediate_stages = stages;
  complex_grow_stage_lists(damage);
  return damage;
}

class DamageStages : public testing::Test {
 protected:
  scripted_user user;
  scripted_table table;
};

TEST_F(DamageStages, LoweringTheStagesFromFiveToTwoSavesTwo) {
  const working_folder folder;
  const scoped_project ship(folder.path() + "/tug");
  damage_case_list list;
  list.cases.push_back(case_of(2, 5));
  {
    complex_calculation_type_screen screen(list.cases[0]);
    table.type(screen, 2, 2, "2");
    EXPECT_EQ(screen.cell(2, 2).text, "2");
    // The lists are checked only after the screen is left. They must then have shrunk from five
    // stages to two, since the file is written from them and the loaded compartments must have two
    // stages as well.
    screen.left();
  }
  EXPECT_THAT(list.cases[0].general_flooding_stages, SizeIs(2));
  ASSERT_TRUE(DAM_save_damage_cases(list));
  const auto saved = DAM_load_damage_cases();
  ASSERT_THAT(saved.cases, SizeIs(1));
  EXPECT_EQ(saved.cases[0].number_of_intermediate_stages, 2);
  for (const auto& compartment : saved.cases[0].damaged_compartments)
    EXPECT_THAT(compartment.flooding_stages, SizeIs(2));
}

TEST_F(DamageStages, NumbersAreClampedAsTheyAreTyped) {
  auto damage = case_of(1, 1);
  complex_calculation_type_screen screen(damage);
  struct entry {
    int row;
    const char* typed;
    std::int32_t stored;
  };
  // Stages stay within 0 and 12. The interval is stored in tenths: 0.04 is raised to 1, 0.15 is
  // 1.5 tenths and rounds to 2, and 5000 would be 50000 but stops at 32000. The number of steps is
  // at least 25.
  for (const auto& [row, typed, stored] : std::vector<entry>{{2, "20", 12},
                                                             {2, "-3", 0},
                                                             {3, "0.04", 1},
                                                             {3, "0.15", 2},
                                                             {3, "5000", 32000},
                                                             {4, "10", 25},
                                                             {4, "40000", 40000}}) {
    table.type(screen, row, 2, typed);
    const auto value = row == 2   ? damage.number_of_intermediate_stages
                       : row == 3 ? damage.time_interval_tenths
                                  : damage.maximum_number_of_time_steps;
    EXPECT_EQ(value, stored) << row << ": " << typed;
  }
  // An empty text is no number and leaves the value as it was.
  table.type(screen, 4, 2, "");
  EXPECT_EQ(damage.maximum_number_of_time_steps, 40000);
}

TEST_F(DamageStages, TheTimeCalculationHasOneStageWhetherChosenOrTyped) {
  // Starts without stages, so that the single stage has to be added, in the compartments too. The
  // typed case further on starts with three and has to come down to one.
  auto chosen = case_of(2, 0);
  complex_calculation_type_screen by_popup(chosen);
  EXPECT_EQ(by_popup.row_count(), 2);
  // The second line of the list, the time calculation, which brings two more rows.
  user.picks.push_back(1);
  by_popup.enter(1, 2, table);
  EXPECT_EQ(by_popup.row_count(), 4);
  EXPECT_EQ(chosen.number_of_intermediate_stages, 1);
  EXPECT_THAT(chosen.damaged_compartments[1].flooding_stages, SizeIs(1));
  EXPECT_EQ(table.rebuilds, 1);

  auto typed = case_of(2, 3);
  complex_calculation_type_screen by_text(typed);
  EXPECT_EQ(by_text.set_text(1, 2, "time calculation cross-flooding arrangement", table), entry_answer::taken);
  EXPECT_EQ(by_text.row_count(), 4);
  EXPECT_EQ(typed.number_of_intermediate_stages, 1);
  EXPECT_EQ(by_text.cell(2, 2).input, cell_input::plain);
  // The number of stages is fixed here, so the 7 is ignored.
  table.type(by_text, 2, 2, "7");
  EXPECT_EQ(typed.number_of_intermediate_stages, 1);

  // An unknown text counts as taken but changes nothing: the four rows of the time calculation are
  // still there.
  EXPECT_EQ(by_text.set_text(1, 2, "something else", table), entry_answer::taken);
  EXPECT_EQ(by_text.row_count(), 4);
  EXPECT_EQ(by_text.set_text(2, 1, "3", table), entry_answer::refused);
  EXPECT_EQ(by_text.set_text(3, 2, "3", table), entry_answer::edit_by_action);
}

TEST_F(DamageStages, WaterOnDeckHidesThePercentage) {
  auto damage = case_of(2, 2);
  // Compartments count from 0 here, so this is the second one; the first must stay untouched.
  complex_intermediate_stages_screen screen(damage, 1, "Hold 2");
  EXPECT_EQ(screen.title_lines(), std::vector<std::string>{"Hold 2"});
  EXPECT_EQ(screen.heading(2)->text, "% of flooding");
  EXPECT_FALSE(screen.heading(5));

  table.type(screen, 1, 2, "150");
  table.type(screen, 2, 2, "40");
  EXPECT_THAT(column_texts(screen, 2), ElementsAre("100", "40"));

  screen.enter(2, 3, table);  // toggled, the percentage stays
  EXPECT_THAT(column_texts(screen, 2), ElementsAre("100", "-"));
  EXPECT_EQ(damage.damaged_compartments[1].flooding_stages[1].percentage_flooded, 40);
  // The hidden percentage cannot be typed over: the 40 is still stored.
  table.type(screen, 2, 2, "10");
  EXPECT_EQ(damage.damaged_compartments[1].flooding_stages[1].percentage_flooded, 40);

  // Taking the water off the deck by typing sets the percentage to 100 and does not bring back the
  // 40.
  EXPECT_EQ(screen.set_text(2, 3, "No", table), entry_answer::taken);
  EXPECT_THAT(column_texts(screen, 2), ElementsAre("100", "100"));

  // In this mode Enter offers a list with "Yes" and "No" where it toggled the cell before.
  table.choice_mode = true;
  user.picks.push_back(0);  // "Yes"
  screen.enter(1, 4, table);
  EXPECT_THAT(column_texts(screen, 4), ElementsAre("Yes", "No"));
  EXPECT_EQ(user.choices.at(0).title, "Stab.crit. final stage");
  EXPECT_THAT(damage.damaged_compartments[0].flooding_stages,
              Each(testing::Field(&DAM_compartment_flooding_stage_type::water_on_deck, false)));
}

}  // namespace
}  // namespace sombrelk
