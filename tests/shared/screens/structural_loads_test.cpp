// The tables of the deck loads and of one web group.

#include <gmock/gmock.h>

#include <QLineEdit>
#include <memory>

#include "layout/compartments/compartment.hpp"
#include "layout/planes/plane_names.hpp"
#include "screens/layout/structural_tables.hpp"
#include "tests/shared/screens/scripted_table.hpp"
#include "tests/shared/screens/structural_layout.hpp"
#include "tests/shared/ui/qt_driver.hpp"
#include "tests/support/scripted_user.hpp"

namespace sombrelk {
namespace {

using testing::ElementsAre;

constexpr int choice_list = 1;  ///< the list of a choice dialog
constexpr int choice_ok = 999;

// Gives each test three compartments with two, one and no subcompartments, so that choosing,
// defaulting and having none can all be tested. Compartments are global and are removed on both
// sides of a test. The destructor body runs before the members are destroyed, so the compartments
// go before the planes of the layout.
class StructuralLoads : public testing::Test {
 protected:
  StructuralLoads() {
    CP_remove_all_compartments();
    // The subcompartments are named after the abbreviation, so the first compartment gets "FO1
    // part 1" and "FO1 part 2".
    for (const auto& [name, abbreviation, pieces] :
         {std::tuple{"Fuel oil 1", "FO1", 2}, std::tuple{"Ballast 2", "WB2", 1}, std::tuple{"Void", "V3", 0}}) {
      CP_compartment_class& compartment = CP_new_compartment(CP_number_of_compartments() + 1);
      compartment.name = name;
      compartment.abbreviation = abbreviation;
      for (int i = 1; i <= pieces; ++i)
        CP_new_subcompartment(compartment, i, true).shape->name =
            std::string(abbreviation) + " part " + std::to_string(i);
    }
  }
  ~StructuralLoads() override { CP_remove_all_compartments(); }

  // The result is dereferenced unchecked, so i must be the number of an existing compartment, 1 to
  // 3 here.
  CP_compartment_class& compartment(int i) { return *CP_compartment(i); }

  structural_layout layout;
  std::unique_ptr<poseidon_specification_type> data = std::make_unique<poseidon_specification_type>();
  scripted_table table;
  scripted_user user;
};

TEST_F(StructuralLoads, ADeckLoadNamesItsDeckAndCompartmentByAbbreviation) {
  poseidon_deckloads_table screen(*data, "Deck loads", {"by the", "structural program"});
  ASSERT_TRUE(screen.insert_row(0, false));
  auto& load = data->deckloads[1];
  EXPECT_EQ(load.poseidon_ID, 1000);
  // A short number is taken as an offset from 1000, so 7 gives 1007, while 1500 stays as typed.
  table.type(screen, 1, 1, "7");
  EXPECT_EQ(load.poseidon_ID, 1007);
  table.type(screen, 1, 1, "1500");
  EXPECT_EQ(screen.cell(1, 1).text, "1500");
  // A load without a deck of its own reads Tdeck.
  EXPECT_EQ(screen.cell(1, 2).text, "Tdeck");

  // The abbreviation is found whatever its case, and the cell shows it as the plane spells it.
  table.type(screen, 1, 3, "dk5");
  EXPECT_EQ(screen.cell(1, 2).text, "Deck 5");
  EXPECT_EQ(screen.cell(1, 3).text, "DK5");
  // An unknown deck does not keep the previous one: the load falls back to Tdeck.
  table.type(screen, 1, 3, "NOPE");
  EXPECT_EQ(screen.cell(1, 2).text, "Tdeck");
  EXPECT_EQ(screen.cell(1, 3).text, "Tdeck");

  table.type(screen, 1, 5, "FO1");
  EXPECT_EQ(load.compartment, compartment(1).GUID);
  EXPECT_EQ(screen.cell(1, 6).text, "FO1 part 1");
  // Set by hand to the second subcompartment, because a reset to the first would otherwise go
  // unseen when the same compartment is typed again.
  load.subcompartment = CP_subcompartment(&compartment(1), 2)->GUID;
  table.type(screen, 1, 5, "fo1");  // the same compartment keeps its subcompartment
  EXPECT_EQ(screen.cell(1, 6).text, "FO1 part 2");
  table.type(screen, 1, 5, "WB2");  // another brings its first
  EXPECT_EQ(screen.cell(1, 4).text, "Ballast 2");
  EXPECT_EQ(screen.cell(1, 6).text, "WB2 part 1");
  table.type(screen, 1, 5, "V3");  // one without subcompartments has none to bring
  EXPECT_TRUE(GUID_is_null(load.subcompartment));
  // An unknown abbreviation clears the compartment, and its name cell becomes empty.
  table.type(screen, 1, 5, "XX");
  EXPECT_TRUE(GUID_is_null(load.compartment));
  EXPECT_EQ(screen.cell(1, 4).text, "");

  table.type(screen, 1, 7, "12.5");
  EXPECT_EQ(screen.cell(1, 7).text, "12.50");
  EXPECT_EQ(screen.heading(10)->text, "Wheel harbour");
  EXPECT_EQ(screen.hint(1, 1), "Poseidon number of the load (unique, >1000)");

  // These two cells only answer with a message, which ends in the lines given to the constructor.
  // The load itself stays as it was.
  screen.enter(1, 2, table);
  screen.alter(1, 4, table);
  EXPECT_THAT(user.message_texts(),
              ElementsAre("popup window can be made which by scrolling selects by the structural program",
                          "facility can be made which allows typing in by the structural program"));
  EXPECT_EQ(load.compartment, GUID_type{});
}

TEST_F(StructuralLoads, TheSubcompartmentOfADeckLoadIsChosenFromItsCompartment) {
  poseidon_deckloads_table screen(*data, "Deck loads", {});
  screen.insert_row(0, true);
  auto& load = data->deckloads[1];
  screen.enter(1, 6, table);  // no compartment: nothing opens
  EXPECT_TRUE(GUID_is_null(load.subcompartment));
  table.type(screen, 1, 5, "FO1");
  ui_session();
  // The choice dialog holds up enter until it closes, so the clicks must be scheduled before the
  // call. Rows of the dialog's list count from 0, so row 1 is the second subcompartment.
  soon([] {
    pick_row(choice_list, 1);
    click(choice_ok);
  });
  screen.enter(1, 6, table);
  EXPECT_EQ(load.subcompartment, CP_subcompartment(&compartment(1), 2)->GUID);
  EXPECT_EQ(screen.set_text(1, 6, "FO1 part 1", table), entry_answer::taken);
  EXPECT_EQ(load.subcompartment, CP_subcompartment(&compartment(1), 1)->GUID);
  // This subcompartment exists, but in another compartment than the one of the load, so its name
  // is refused.
  EXPECT_EQ(screen.set_text(1, 6, "WB2 part 1", table), entry_answer::not_recognised);
  EXPECT_TRUE(screen.delete_row(1));
  EXPECT_FALSE(screen.delete_row(1));
}

TEST_F(StructuralLoads, ACompartmentIsFilledInTheStructuralProgramByToggleByChoiceOrByText) {
  // The table is given no data: its rows are the existing compartments, in their order.
  poseidon_compartment_loads_table screen("Compartment loads");
  EXPECT_EQ(screen.row_count(), 3);
  EXPECT_THAT(column_texts(screen, 1), ElementsAre("Fuel oil 1", "Ballast 2", "Void"));
  EXPECT_THAT(column_texts(screen, 2), ElementsAre("No", "No", "No"));
  screen.enter(2, 2, table);
  EXPECT_TRUE(compartment(2).filled_in_Poseidon);
  screen.enter(1, 1, table);  // the name is not edited
  EXPECT_THAT(column_texts(screen, 2), ElementsAre("No", "Yes", "No"));

  // The cases run in order on the same cell, so the last one checks that a refused text leaves the
  // Yes of the case before it. Case and a trailing blank do not matter.
  const struct {
    std::string typed;
    entry_answer answer;
    std::string shown;
  } texts[] = {{"yes", entry_answer::taken, "Yes"},
               {"NO", entry_answer::taken, "No"},
               {"Yes ", entry_answer::taken, "Yes"},
               {"maybe", entry_answer::not_recognised, "Yes"}};
  for (const auto& t : texts) {
    EXPECT_EQ(screen.set_text(3, 2, t.typed, table), t.answer) << t.typed;
    EXPECT_EQ(screen.cell(3, 2).text, t.shown) << t.typed;
  }

  // With choices offered in a popup, the question decides; a cancelled one changes nothing.
  table.choice_mode = true;
  // Row 3 stands at Yes after the loop, so the effect of the pick shows as No.
  user.picks = {1};
  screen.enter(3, 2, table);
  EXPECT_EQ(screen.cell(3, 2).text, "No");
  // Rows come and go with the compartments, so this table neither inserts nor deletes them.
  EXPECT_FALSE(screen.insert_row(1, true));
  EXPECT_FALSE(screen.delete_row(1));
  EXPECT_EQ(screen.row_count(), 3);
}

TEST_F(StructuralLoads, AListOfGirderGroupsKeepsSpacingsAndTurnsOnlyGroupsBetweenAbsoluteBoundaries) {
  // The flag decides the columns: girder groups have a fifth one for their orientation, web groups
  // stop at four.
  poseidon_web_groups_table girders({data->girder_count, data->girders}, false,
                                    {"Girders", "Lower", "Upper", " of the girder group"});
  poseidon_web_groups_table webs({data->web_count, data->webs}, true, {"Webs", "Aft", "Fore", " of the web group"});
  EXPECT_EQ(girders.column_count(), 5);
  EXPECT_EQ(webs.column_count(), 4);
  EXPECT_FALSE(webs.heading(5));
  EXPECT_FALSE(webs.delete_row(1));
  ASSERT_TRUE(girders.insert_row(0, false));
  ASSERT_TRUE(webs.insert_row(0, true));
  auto& group = data->girders[1];

  // The text has to be queued before alter is called, since alter takes it from the table.
  const auto type_in = [&](int column, std::string text) {
    table.values.push_back(std::move(text));
    girders.alter(1, column, table);
  };
  type_in(1, "Side girders");
  EXPECT_EQ(girders.cell(1, 1).text, "Side girders");
  // A spacing of zero is raised to the minimum of 0.01, and an empty text keeps the value there
  // is.
  type_in(4, "0");
  EXPECT_EQ(girders.cell(1, 4).text, "0.010");
  type_in(4, "");
  EXPECT_DOUBLE_EQ(group.centre_to_centre_distance, 0.01);
  type_in(4, "2.4");
  EXPECT_DOUBLE_EQ(group.centre_to_centre_distance, 2.4);
  // Only part of the cell is compared, since the text may hold more than the position.
  type_in(2, "3.25");
  EXPECT_NE(girders.cell(1, 2).text.find("3.250"), std::string::npos) << girders.cell(1, 2).text;

  EXPECT_EQ(girders.cell(1, 5).text, "Vertical");
  EXPECT_EQ(girders.hint(1, 2), "The lower boundary of the girder group");
  // Altering the orientation switches between vertical and transverse. The hints follow it: the
  // end of a vertical group is its upper boundary, that of a transverse one its right boundary.
  girders.alter(1, 5, table);
  EXPECT_EQ(girders.cell(1, 5).text, "Transverse");
  EXPECT_EQ(girders.hint(1, 3), "The right boundary of the girder group");
  girders.alter(1, 5, table);
  EXPECT_EQ(group.group_orientation, group_orientation_type::vertical);
  // Longitudinal is not part of that switch, so it is set by hand; altering it leads to vertical.
  group.group_orientation = group_orientation_type::longitudinal;
  girders.alter(1, 5, table);
  EXPECT_EQ(group.group_orientation, group_orientation_type::vertical);
  // One relative boundary is enough to block the switch: the orientation stays and the user is
  // told why.
  group.end_of_group.reference = 1;  // measured from a user's plane
  girders.alter(1, 5, table);
  EXPECT_EQ(group.group_orientation, group_orientation_type::vertical);
  EXPECT_THAT(user.message_texts(),
              ElementsAre("One or both boundaries have been defined relative, so the direction cannot be changed "
                          "(because it would require other reference planes)."));
  // The hint is put together from the heading in lower case and the last text of the constructor:
  // "Aft" and " of the web group" give this sentence.
  EXPECT_EQ(webs.hint(1, 2), "The aft boundary of the web group");
  EXPECT_EQ(webs.hint(1, 1), "The name of the web group");

  // Return on the name opens the group's form over the list, and the list is measured again after it.
  table.on_open = [](table_screen_model& form) { EXPECT_EQ(form.row_count(), 13); };
  girders.enter(1, 1, table);
  ASSERT_EQ(table.opened.size(), 1U);
  EXPECT_EQ(table.rebuilds, 1);
}

// Follows the form through both of its layouts. A constant height takes away the third planes and
// their offsets and adds one row for the height: 13 - 2 - 2 + 1 = 10. The same row number
// therefore means something else in each layout, as row 4 shows.
TEST_F(StructuralLoads, TheFormOfAWebGroupHasTenRowsWithAConstantHeightAndThirteenWithout) {
  poseidon_web_group_type group;
  group.name = "Web frames";
  poseidon_one_web_table form(group);
  EXPECT_THAT(form.title_lines(), ElementsAre("Group: Web frames"));
  EXPECT_EQ(form.row_count(), 13);
  EXPECT_EQ(form.cell(1, 1).text, "Constant web height");
  EXPECT_EQ(form.cell(1, 2).text, "No");
  EXPECT_EQ(form.cell(4, 1).text, "Plane 3 of start point");
  EXPECT_EQ(form.cell(9, 1).text, "Offset on plane 3 end point");
  form.enter(1, 2, table);
  EXPECT_EQ(table.rebuilds, 1);
  EXPECT_EQ(form.row_count(), 10);
  // property_of translates a visible row into a number for what it shows; in the short form row 6
  // is property 20, the web height.
  EXPECT_EQ(form.property_of(6), 20);
  EXPECT_EQ(form.cell(6, 1).text, "Web height (m)");
  EXPECT_EQ(form.cell(4, 1).text, "Plane 1 of end point");
  // A row past the end of the short form gives an empty text.
  EXPECT_EQ(form.cell(11, 1).text, "");

  // A negative thickness does not get into the group, which stays at 0.
  table.type(form, 8, 2, "-5");
  EXPECT_EQ(group.web_thickness, 0);
  EXPECT_EQ(form.cell(8, 2).text, "0.00");
  table.type(form, 6, 2, "1.2");
  EXPECT_EQ(form.cell(6, 2).text, "1.200");
  EXPECT_EQ(form.cell(7, 2).text, "Double");

  // Made within the test, so that a plane of the user's own can be found by its name; the layout
  // resets the reference planes when it is destroyed.
  RV_reference_plane_class& girder = RV_new_reference_plane(1, 1, 1);
  girder.name = "Side girder";
  girder.abbreviation = "SG";
  // A plane is found by abbreviation or by full name, in any case, among the principal, physical
  // and reference planes. The unknown name comes last, after a plane was set, so it also checks
  // that the old plane is cleared.
  const struct {
    std::string typed;
    GUID_type plane;
    std::vector<std::string> texts;
  } planes[] = {
      {"shell", shell_plane_GUID, {"Shell", "Shell or bottom", ""}},
      {"TDECK", main_deck_plane_GUID, {"Tdeck", "Main deck", ""}},
      {"lb3", layout.longitudinal->GUID, {"LB3", "Longitudinal bulkhead 3", "Physical plane"}},
      {"side girder", girder.GUID, {"SG", "Side girder", "Reference plane"}},
      {"nothing", {}, {"", "", ""}},
  };
  for (const auto& p : planes) {
    table.type(form, 2, 2, p.typed);
    EXPECT_EQ(group.begin_plane_definition[1], p.plane) << p.typed;
    EXPECT_THAT((std::vector{form.cell(2, 2).text, form.cell(2, 3).text, form.cell(2, 4).text}),
                ElementsAre(p.texts[0], p.texts[1], p.texts[2]))
        << p.typed;
  }
  table.type(form, 4, 2, "FR10");
  EXPECT_EQ(group.end_plane_definition[1], layout.transverse->GUID);
  // The height is constant already, so "yes" is accepted without changing the layout; "No" brings
  // the thirteen rows back.
  EXPECT_EQ(form.set_text(1, 2, "yes", table), entry_answer::taken);
  EXPECT_EQ(form.row_count(), 10);
  EXPECT_EQ(form.set_text(1, 2, "No", table), entry_answer::taken);
  EXPECT_EQ(form.row_count(), 13);
}

}  // namespace
}  // namespace sombrelk
