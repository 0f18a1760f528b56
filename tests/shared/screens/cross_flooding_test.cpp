/*
 * Checks the screen that connects damaged compartments with the sea or with each other, working on
 * one damage case that the fixture builds and the screen edits in place. The tests choose from
 * lists, type texts and then read the cells, the sentences about the connections or the case
 * itself. With the time calculation the same screen has other columns, which the last test covers.
 */
#include <gmock/gmock.h>

#include "layout/compartments/compartment.hpp"
#include "screens/damage/complex_stages.hpp"
#include "screens/damage/cross_flooding.hpp"
#include "tests/shared/screens/scripted_table.hpp"
#include "tests/support/scripted_user.hpp"

namespace sombrelk {
namespace {

using testing::ElementsAre;

/// Three compartments of the model, of which the case has the first and the third damaged.
class CrossFlooding : public testing::Test {
 protected:
  // The case refers to its compartments by GUID and leaves out "Hold 1", so row 2 of the screen is
  // "Void SB". The number of stages is set before the stage lists are grown, as they follow from
  // it.
  CrossFlooding() {
    for (const char* name : {"Engine room", "Hold 1", "Void SB"}) {
      auto& compartment = CP_new_compartment(CP_index_of_compartment_count() + 1);
      compartment.name = name;
      guids.push_back(compartment.GUID);
    }
    damage.name = "Case 7";
    damage.damaged_compartments.resize(2);
    damage.damaged_compartments[0].compartment_GUID = guids[0];
    damage.damaged_compartments[1].compartment_GUID = guids[2];
    damage.number_of_intermediate_stages = 2;
    complex_grow_stage_lists(damage);
  }
  // The compartments live in the global model, not in the fixture, and would otherwise still be
  // there for the next test.
  ~CrossFlooding() override { CP_remove_all_compartments(); }

  // Counts by visiting the compartments; one more than the result is the index for the next new
  // one.
  static std::int32_t CP_index_of_compartment_count() {
    std::int32_t count = 0;
    CP_for_each_compartment([&](CP_compartment_class&) { ++count; });
    return count;
  }

  std::vector<GUID_type> guids;
  DAM_damage_case_type damage;
  scripted_user user;
  scripted_table table;
  complex_cross_flooding_screen screen{damage, "Nothing", "Sea"};
};

TEST_F(CrossFlooding, ACompartmentIsConnectedWithTheSeaOrAnotherDamagedOne) {
  EXPECT_THAT(column_texts(screen, 1), ElementsAre("Engine room", "Void SB"));
  EXPECT_THAT(column_texts(screen, 2), ElementsAre("Nothing", "Nothing"));
  EXPECT_EQ(screen.cell(1, 3).text, "-");
  EXPECT_EQ(screen.connection_sentence(1),
            "There are no connections via a critical point to compartment \"Engine room\"");

  // Picks count from 0, so 2 is "Void SB". The compartment of the row itself is not among the
  // lines.
  user.picks.push_back(2);  // the other damaged compartment
  screen.enter(1, 2, table);
  EXPECT_THAT(user.choices.at(0).lines, ElementsAre("Nothing", "Sea", "Void SB"));
  EXPECT_EQ(screen.cell(1, 2).text, "Void SB");
  EXPECT_EQ(screen.connection_sentence(1),
            "Compartment \"Void SB\" is connected to compartment \"Engine room\" via a critical point");
  table.type(screen, 1, 4, "-3.5");
  EXPECT_EQ(screen.cell(1, 4).text, "-3.500");

  // Typed names match without regard to case, and the cell then shows the name as the compartment
  // spells it.
  EXPECT_EQ(screen.set_text(2, 2, "sea", table), entry_answer::taken);
  EXPECT_EQ(screen.connection_sentence(2), "The \"Sea\" is connected to compartment \"Void SB\" via a critical point");
  EXPECT_EQ(screen.set_text(2, 2, "engine room", table), entry_answer::taken);
  EXPECT_EQ(screen.cell(2, 2).text, "Engine room");
  EXPECT_EQ(screen.set_text(2, 2, "Nothing", table), entry_answer::taken);
  EXPECT_EQ(screen.cell(2, 6).text, "-");
  EXPECT_EQ(screen.set_text(2, 1, "Hold 1", table), entry_answer::refused);
}

TEST_F(CrossFlooding, TheNameOpensTheIntermediateStagesOfItsCompartment) {
  // Runs while Enter has the stages screen open. Row 2 there is the second stage, hence
  // flooding_stages[1] below.
  table.on_open = [&](table_screen_model& stages) {
    EXPECT_EQ(stages.title_lines(), std::vector<std::string>{"Void SB"});
    table.type(stages, 2, 2, "40");
  };
  screen.enter(2, 1, table);
  ASSERT_EQ(table.opened.size(), 1U);
  EXPECT_EQ(damage.damaged_compartments[1].flooding_stages[1].percentage_flooded, 40);
}

TEST_F(CrossFlooding, ATimeCalculationAsksForTheArrangementAndItsSxF) {
  damage.intermediate_stages_calculation = DAM_intermediate_stages_calculation_type::time_calculation_cross_flooding;
  EXPECT_EQ(screen.column_count(), 3);
  EXPECT_EQ(screen.title_lines().size(), 5U);
  EXPECT_EQ(screen.cell(1, 3).text, "N.a.");
  // Without an arrangement there is nothing to type: the cell keeps "N.a." and no question is
  // asked. Clearing the values afterwards keeps the unused "5" from answering a later one.
  table.type(screen, 1, 3, "5");
  EXPECT_EQ(screen.cell(1, 3).text, "N.a.");
  EXPECT_TRUE(table.asked_widths.empty());
  table.values.clear();
  screen.enter(1, 2, table);
  // Once Enter has switched the arrangement on, a value is accepted, but 0 is raised to 0.0001.
  table.type(screen, 1, 3, "0");
  EXPECT_EQ(screen.cell(1, 3).text, "0.0001");
  EXPECT_EQ(screen.set_text(1, 2, "no", table), entry_answer::taken);
  EXPECT_EQ(screen.cell(1, 2).text, "No");
}

}  // namespace
}  // namespace sombrelk
