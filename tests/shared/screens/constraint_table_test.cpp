/*
 * Exercises the constraint table screen in two ways: by calling its methods directly, with a
 * scripted table that supplies typed values and counts redraws, and by pressing keys in a real
 * table window whose popups the tests answer. Screen and tests share the global list
 * layout_constraints, so a test adds rows there, acts through the screen and reads the same rows
 * back. IDs come from a global counter that the fixture resets. A second fixture adds a workbook
 * on disk for the import of limits.
 */
#include <gmock/gmock.h>

#include <QAbstractButton>

#include "layout/constraints/constraint_list.hpp"
#include "layout/spreadsheet/spreadsheet_conversation.hpp"
#include "screens/layout/constraint_table.hpp"
#include "tests/shared/layout/spreadsheet/workbook_fixture.hpp"
#include "tests/shared/layout/subdivision_model.hpp"
#include "tests/shared/screens/scripted_table.hpp"
#include "tests/shared/screens/table_window.hpp"
#include "tests/shared/ui/qt_driver.hpp"
#include "tests/support/project_folder.hpp"
#include "tests/support/scripted_user.hpp"
#include "ui/popup/popup_layout.hpp"

namespace sombrelk {
namespace {

using testing::ElementsAre;

/// The control of the first line of a popup.
constexpr int first_line = 51;

// Also false when the control is no button, since the cast then gives null.
bool is_checked(int control) {
  const auto* button = qobject_cast<QAbstractButton*>(dialog_control(control));
  return button && button->isChecked();
}

// Gives a test an ID counter that starts at 1, the screen under test and a scripted table to pass
// to it.
class ConstraintTable : public SubdivisionModel {
 protected:
  // The counter is global and outlives a test. Starting it at 1 lets tests name the IDs they
  // expect, and the destructor puts it back for whatever runs next.
  ConstraintTable() {
    box_ship();
    next_free_constraint_ID = 1;
  }
  ~ConstraintTable() override { next_free_constraint_ID = 1; }

  // Rows count from 1, as they do on the screen, so the last one is entries[count].
  static randvoorwaarde_type& at(int row) { return layout_constraints.entries[row]; }

  /// A constraint in the list's next place.
  static randvoorwaarde_type& add(std::string name, std::int32_t group, std::int32_t type, double lower = 0,
                                  double upper = 0) {
    // The count is raised first, so that the first constraint lands in entry 1 and the new row is
    // already part of the list.
    randvoorwaarde_type& c = at(++layout_constraints.count);
    // Clears what an earlier row may have left in this place; fields that are not set below, such
    // as not_selected, then have their defaults.
    c = {};
    c.ID = take_constraint_ID();
    c.name = std::move(name);
    c.group = group;
    c.type = type;
    c.lower_limit = lower;
    c.upper_limit = upper;
    return c;
  }

  // The IDs from the top row down, which shows both the order of the rows and which constraint
  // sits where.
  static std::vector<std::int32_t> IDs() {
    std::vector<std::int32_t> found;
    for (int row = 1; row <= layout_constraints.count; ++row) found.push_back(at(row).ID);
    return found;
  }

  constraint_table_screen screen;
  scripted_table table;
};

TEST_F(ConstraintTable, ShowsSevenColumnsRightJustifiedToTheirWidths) {
  std::vector<std::string> headings;
  // The columns are counted by asking until a heading comes back empty, so an extra or a missing
  // column shows up in the comparison below.
  for (int column = 1; screen.heading(column); ++column) headings.push_back(screen.heading(column)->text);
  EXPECT_THAT(headings, ElementsAre(std::string(26, ' ') + "Name", "Abbreviation", "          Group", "           Type",
                                    "    Lower limit", "    Upper limit", "  Selected"));
  EXPECT_FALSE(screen.heading(8));

  add("Collision BH", position_group, in_limits_type, 1, 1000).abbreviation = "CBH";
  add("Tank top", position_group, maximum_type, 2, 10.005);
  add("Deck area", area_group, minimum_type, -3.5, 4);
  add("Fuel", volume_group, exact_type, 120, 7).not_selected = true;
  add("Nothing yet", no_constraint_group, no_constraint_type, 0, 0);
  // Columns 2 to 7 of the rows, without their padding. A limit that the type does not use shows as
  // "-": the lower one of a maximum, the upper one of a minimum or of an exact value. Without a
  // type both limits are shown.
  const std::vector<std::vector<std::string>> rows = {
      {"CBH", "Position", "inLimit", "1.00", "1000.00", "yes"},
      {"", "Position", "Max", "-", "10.01", "yes"},
      {"", "Area", "Min", "-3.50", "-", "yes"},
      {"", "Volume", "Exact", "120.00", "-", "no"},
      {"", "-", "-", "0.00", "0.00", "yes"},
  };
  for (int row = 1; row <= 5; ++row) {
    SCOPED_TRACE(row);
    EXPECT_EQ(screen.cell(row, 1).text.size(), 30U);
    EXPECT_EQ(screen.cell(row, 1).alignment, cell_alignment::left);
    for (int column = 2; column <= 7; ++column) {
      const table_cell shown = screen.cell(row, column);
      // Strips the padding, so "           1.00" compares as "1.00". An empty abbreviation is all
      // blanks and has no first character; substr from npos would throw, hence the separate case.
      const std::size_t start = shown.text.find_first_not_of(' ');
      EXPECT_EQ(
          start == std::string::npos ? "" : shown.text.substr(start, shown.text.find_last_not_of(' ') - start + 1),
          rows[row - 1][column - 2])
          << column;
      // Checks the padding that was stripped above: the text must fill the width of its column
      // exactly.
      EXPECT_EQ(shown.text.size(), static_cast<std::size_t>(shown.width)) << column;
      EXPECT_EQ(shown.alignment, cell_alignment::right);
    }
  }
  EXPECT_EQ(screen.cell(1, 5).text, "           1.00");
}

TEST_F(ConstraintTable, NewRowsTakeTheNextIDsWhereverTheyAreInserted) {
  // In an empty table there is no row to insert after, so row 0 is passed. The new row gets ID 1.
  EXPECT_TRUE(screen.insert_row(0, true));
  EXPECT_EQ(at(1).name, " ");
  EXPECT_EQ(at(1).abbreviation, " ");
  EXPECT_EQ(at(1).real, 1.0);
  EXPECT_EQ(at(1).trackbar_type, schuifbalk_type::scaling_factor);
  EXPECT_EQ(screen.cell(1, 3).text, std::string(14, ' ') + "-");
  EXPECT_TRUE(screen.insert_row(1, true));   // after the last: appended
  EXPECT_TRUE(screen.insert_row(1, false));  // before the first: all move down
  // The order of the IDs grows from 1 to 1, 2 by appending, to 3, 1, 2 by inserting before the
  // first row, and to 3, 1, 4, 2 by inserting after the second. IDs follow the order of creation,
  // not the place in the table.
  EXPECT_TRUE(screen.insert_row(2, true));
  EXPECT_THAT(IDs(), ElementsAre(3, 1, 4, 2));
  EXPECT_EQ(next_free_constraint_ID, 5);

  scripted_user user;
  // Only the count is set, which is enough to make the table full. The insertion must then be
  // refused with one message and leave the count alone.
  layout_constraints.count = constraint_table::capacity;
  EXPECT_FALSE(screen.insert_row(50, true));
  EXPECT_EQ(layout_constraints.count, constraint_table::capacity);
  EXPECT_EQ(user.messages.size(), 1U);
}

TEST_F(ConstraintTable, ADeletedConstraintIsNoLongerCarriedAndTheOthersKeepTheirIDs) {
  const std::int32_t first = add("First", position_group, minimum_type, 3).ID;
  const std::int32_t second = add("Second", volume_group, maximum_type, 0, 9).ID;
  FV_physical_plane_class& plane = insert_plane(vector_make(1, 0, 0, -10));
  // The plane carries both constraints, with the one to be deleted in front, so that closing the
  // gap would move the other and be noticed.
  plane.constraints.constraint_IDs[1] = second;
  plane.constraints.constraint_IDs[2] = first;
  plane.constraints.count = 2;
  CP_compartment_class& tank = CP_new_compartment(1);
  tank.compartment_constraint.constraint_IDs[1] = second;
  tank.compartment_constraint.count = 1;

  // Deleting the second constraint sets its ID to 0 wherever it is carried. The slots are not
  // closed up: the plane keeps the first constraint in slot 2 and a count of 2.
  EXPECT_TRUE(screen.delete_row(2));
  EXPECT_THAT(IDs(), ElementsAre(first));
  EXPECT_EQ(plane.constraints.constraint_IDs[1], 0);
  EXPECT_EQ(plane.constraints.constraint_IDs[2], first);
  EXPECT_EQ(plane.constraints.count, 2);
  EXPECT_EQ(tank.compartment_constraint.constraint_IDs[1], 0);

  EXPECT_TRUE(screen.delete_row(1));
  EXPECT_FALSE(screen.delete_row(1)) << "an empty table stays as it is";
  EXPECT_EQ(layout_constraints.count, 0);
}

TEST_F(ConstraintTable, TextsAndLimitsAreTypedOnlyIntoTheCellsThatTheTypeUses) {
  randvoorwaarde_type& c = add("Old", position_group, maximum_type, 4, 8);
  // The values are handed out in order, one for each question. As the lower limit of a maximum
  // asks nothing, "12,5" is left for the upper limit, where the comma counts as a decimal point.
  // Three widths asked confirm that one call asked nothing.
  table.values = {"Collision bulkhead", "CBH", "12,5"};
  screen.alter(1, 1, table);
  screen.alter(1, 2, table);
  screen.alter(1, 5, table);  // a maximum has no lower limit: nothing is asked
  screen.alter(1, 6, table);
  EXPECT_EQ(c.name, "Collision bulkhead");
  EXPECT_EQ(c.abbreviation, "CBH");
  EXPECT_EQ(c.lower_limit, 4);
  EXPECT_EQ(c.upper_limit, 12.5);
  EXPECT_THAT(table.asked_widths, ElementsAre(100, 100, 100));

  c.type = exact_type;
  scripted_user user;
  // Column 6 asks nothing for an exact value, so both texts go to the lower limit. Each is refused
  // with a message and the 4 stays.
  table.values = {"x", "-"};
  screen.alter(1, 6, table);  // an exact value has no upper limit
  screen.alter(1, 5, table);
  screen.alter(1, 5, table);
  EXPECT_EQ(c.lower_limit, 4) << "neither letters nor a lone sign are a number";
  c.type = in_limits_type;
  // The lower limit is still 4, so 3 is refused. This is the third message, after those for "x"
  // and "-".
  table.values = {"3"};
  screen.alter(1, 6, table);
  EXPECT_EQ(c.upper_limit, 12.5) << "an upper limit below the lower one means nothing";
  EXPECT_EQ(user.messages.size(), 3U);
  // With no value left to hand out, the scripted table behaves like a user who cancels.
  table.values.clear();
  screen.alter(1, 1, table);
  EXPECT_EQ(c.name, "Collision bulkhead") << "a cancelled edit changes nothing";
}

TEST_F(ConstraintTable, ToggledTwiceAConstraintIsSelectedWithAScalingOfOne) {
  randvoorwaarde_type& c = add("Deck", area_group, in_limits_type, 1, 2);
  // A scaling that is neither of the two values that toggling sets: deselecting replaces it with
  // fixed_constraint_scaling, and selecting again gives 1, not the 0.05 from before.
  c.real = 0.05;
  screen.alter(1, 7, table);
  EXPECT_TRUE(c.not_selected);
  EXPECT_EQ(c.real, fixed_constraint_scaling);
  EXPECT_EQ(screen.cell(1, 7).text, "       no ");
  screen.enter(1, 7, table);
  EXPECT_FALSE(c.not_selected);
  EXPECT_EQ(c.real, 1.0);
  EXPECT_EQ(table.redraws, 2);
}

TEST_F(ConstraintTable, GroupsAndTypesAreChosenInPopupsOnTheTable) {
  randvoorwaarde_type& c = add("Engine room", no_constraint_group, no_constraint_type);
  std::string group_title;
  std::vector<bool> preset;
  run_in_table_window(screen, [&](window_info_type&, window_info_type& window) {
    go_to_cell(window, 1, 3);
    // Queued before the key that opens the popup, because the answer has to run while the popup is
    // open.
    soon([&] {
      group_title = modal_dialog()->windowTitle().toStdString();
      for (int line = 0; line < 4; ++line) preset.push_back(is_checked(first_line + line));
      click(first_line + 2);  // "Area"
      click(popup_ok_button);
    });
    press_key(window.hwnd, Qt::Key_F2);
    // Lets the windows come to rest after the popup, so that the next key reaches the table and
    // moves from the group to the type column.
    settle_windows();
    press_key(window.hwnd, Qt::Key_Right);
    soon([] {
      click(first_line + 3);  // "outLimit", then cancelled: the type the popup began with stays
      click(popup_cancel_button);
    });
    press_key(window.hwnd, Qt::Key_F2);
  });
  EXPECT_EQ(group_title, "constraint group \"Engine room\":");
  EXPECT_THAT(preset, ElementsAre(true, false, false, false)) << "Amount for a constraint without a group";
  EXPECT_EQ(c.group, area_group);
  EXPECT_EQ(c.type, minimum_type) << "the preselection of a constraint without a type";

  // An exact constraint has no line of its own, and keeps its type when no line is chosen.
  c.type = exact_type;
  // A blank name is left out of the title, which is then just "constraint type".
  c.name = " ";
  std::string type_title;
  run_in_table_window(screen, [&](window_info_type&, window_info_type& window) {
    go_to_cell(window, 1, 4);
    soon([&] {
      type_title = modal_dialog()->windowTitle().toStdString();
      click(popup_ok_button);
    });
    press_key(window.hwnd, Qt::Key_F2);
  });
  EXPECT_EQ(type_title, "constraint type");
  EXPECT_EQ(c.type, exact_type);
}

// Adds a folder to work in and spreadsheet access without delays, for the tests in which Enter on
// a limit looks for a workbook.
class ConstraintWorkbook : public ConstraintTable {
 protected:
  void SetUp() override {
    if (!have_xlwt()) GTEST_SKIP() << "python3-xlwt is not installed";
    // The wait is a global hook. An empty function makes the tests run without pausing, and
    // TearDown takes it away again so that it does not reach other tests.
    spreadsheet_wait = [](std::chrono::milliseconds) {};
  }
  void TearDown() override { spreadsheet_wait = nullptr; }

  working_folder folder;
};

TEST_F(ConstraintWorkbook, TheLimitsComeFromTheConstraintsRowOfTheWorkbook) {
  // Each tuple holds a row, a column and a value. The headings are in row 1, so constraint n is in
  // row n + 1: the second one finds 12.25 and "40 m" in row 3. The text with its unit must be read
  // as 40.
  const platform::process_result made =
      make_workbook(folder / "layout_randvoorwaarde.xls",
                    "[('Limits', [(1, 5, 'Lower limit'), (1, 6, 'Upper limit'), (2, 5, 1.5), (2, 6, 80),"
                    "             (3, 5, 12.25), (3, 6, '40 m')])]");
  ASSERT_EQ(made.status, 0) << made.output;
  add("Aft peak", position_group, in_limits_type, 1, 1000);
  randvoorwaarde_type& forward = add("Forward", position_group, in_limits_type, 1, 1000);
  randvoorwaarde_type& maximum = add("Deck", area_group, maximum_type, 5, 6);
  ui_session();  // before the user of the test, whom the session would replace
  scripted_user user;
  user.answers = {true};
  run_in_table_window(screen, [&](window_info_type&, window_info_type& window) {
    // Enter on the upper limit alone imports both limits of the row, as the checks on the second
    // constraint show.
    go_to_cell(window, 2, 6);
    press_key(window.hwnd, Qt::Key_Return);
  });
  ASSERT_EQ(user.questions.size(), 1U);
  EXPECT_EQ(user.questions[0].text, "Import data from Excel?");
  EXPECT_EQ(forward.lower_limit, 12.25);
  EXPECT_EQ(forward.upper_limit, 40);
  EXPECT_EQ(layout_constraints.entries[1].lower_limit, 1) << "the other rows keep theirs";
  EXPECT_EQ(ExcelDDE_state.open_count, 0);

  // Answered No, the limits stay; a limit that the type does not use reads nothing.
  user.answers = {false};
  forward.lower_limit = 3;
  screen.enter(2, 5, table);
  EXPECT_EQ(forward.lower_limit, 3);
  // A maximum has no lower limit, so not even the question appears: the total stays at two, one
  // answered Yes and one No.
  screen.enter(3, 5, table);
  EXPECT_EQ(maximum.lower_limit, 5);
  EXPECT_EQ(user.questions.size(), 2U);
}

TEST_F(ConstraintWorkbook, WithoutTheWorkbookTheLimitsStayAndNothingIsAsked) {
  randvoorwaarde_type& c = add("Aft peak", position_group, in_limits_type, 1, 1000);
  scripted_user user;
  // Without a workbook Enter changes no limit and asks nothing, yet the table is still redrawn
  // once.
  screen.enter(1, 5, table);
  EXPECT_TRUE(user.questions.empty());
  EXPECT_EQ(c.lower_limit, 1);
  EXPECT_EQ(c.upper_limit, 1000);
  EXPECT_EQ(table.redraws, 1);
}

}  // namespace
}  // namespace sombrelk
