/*
 * Tests the table of external forces, such as mooring lines, from inserting rows to evaluating a
 * force. The forces and the water depth are in one global set that the screen edits, so the
 * fixture empties it before and after a test. A force takes its load from a table file in the ship
 * directory, and the fixture writes one there. Commands that open a popup need the Qt session, and
 * their answers are queued before the command is given.
 */
#include <gmock/gmock.h>

#include <QLineEdit>
#include <vector>

#include "screens/moorings/external_forces_table.hpp"
#include "stability/moorings/mooring_forces.hpp"
#include "tests/shared/screens/scripted_table.hpp"
#include "tests/shared/ui/qt_driver.hpp"
#include "tests/support/files.hpp"
#include "tests/support/project_folder.hpp"
#include "tests/support/scripted_user.hpp"
#include "ui/popup/popup_layout.hpp"

namespace sombrelk {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// The control of the first line of a popup; further lines have the numbers that follow.
constexpr int first_line = 51;

/// A weight of 200 t hanging from the ship, whatever the distance to its anchor.
constexpr std::string_view clump_weight =
    "1\n20 0\n30 0\n110 2\n115 0 1\n120 2\n125 0 1\n200\n0 0\n0 0\n300\n200 200\n200 200\n1000";

class ExternalForcesTable : public testing::Test {
 protected:
  // The file is written into the folder of the project, where the screen looks for tables. Forces
  // left in the global set are dropped, so that a test starts with no rows.
  ExternalForcesTable() {
    make_file(folder.path() + "/CLUMP.EKR", clump_weight);
    forget_forces();
  }
  ~ExternalForcesTable() override { forget_forces(); }

  static void forget_forces() {
    external_forces_release();
    external_force_set() = {};
  }

  // Appends a row after the last one and returns its force. Forces count from 1, so after the
  // insertion the number of rows is also the index of the new force.
  EK_kracht_type& add_force() {
    EXPECT_TRUE(screen.insert_row(screen.row_count(), true));
    return external_force_set().krachten[screen.row_count()];
  }

  /// Puts `text` in place of what an edit line of the popup holds.
  static void replace_text(int control, std::string_view text) {
    if (auto* edit = qobject_cast<QLineEdit*>(dialog_control(control))) edit->clear();
    type_into(control, text);
  }

  /// The texts of the next popup's first `count` lines, after pressing OK there.
  static void read_popup(std::vector<std::string>& texts, int count) {
    // The texts are read before OK is pressed, because the popup and its controls go away with it.
    for (int line = 0; line < count; ++line) texts.push_back(text_of(first_line + line));
    click(popup_ok_button);
  }

  // The project is made from the path of the folder, so the folder has to be declared first.
  temporary_folder folder;
  scoped_project project{folder.path() + "/barge"};
  scripted_user user;
  scripted_table table;
  external_forces_table screen;
};

TEST_F(ExternalForcesTable, RowsAreInsertedWithDefaultsAndNumberedByTheirPlace) {
  EXPECT_EQ(screen.row_count(), 0);
  add_force();
  EXPECT_EQ(screen.cell(1, 6).text, "100.000");
  EXPECT_EQ(screen.cell(1, 7).text, "100.000");
  EXPECT_EQ(screen.cell(1, 1).text, "1     No");
  EXPECT_EQ(screen.cell(1, 2).text, "-");
  // Inserted before the first row, the new force pushes the old one to place 2, and its number
  // follows.
  EXPECT_TRUE(screen.insert_row(1, false));
  EXPECT_EQ(external_force_set().krachten[2].nummer, 2);
  EXPECT_TRUE(screen.delete_row(1));
  EXPECT_TRUE(screen.delete_row(1));
  EXPECT_EQ(screen.row_count(), 0);
  // Only the count is raised to the maximum, which is enough for the insertion to be refused.
  external_force_set().aantal = max_external_forces;
  EXPECT_FALSE(screen.insert_row(1, true));
}

TEST_F(ExternalForcesTable, PointTwoFollowsPointOneAndTheDepthKeepsItsHeightAboveTheBottom) {
  auto& force = add_force();
  table.type(screen, 1, 3, "10");
  // Columns 6 and 7 show point 2 relative to point 1. Moving point 1 to 12 takes point 2 along to
  // 12 + 100 = 112, and the cell still shows 100.
  table.type(screen, 1, 3, "12");
  EXPECT_DOUBLE_EQ(force.punt2.x, 112);
  EXPECT_EQ(screen.cell(1, 6).text, "100.000");
  table.type(screen, 1, 7, "30");
  EXPECT_DOUBLE_EQ(force.punt2.y, 30);

  external_force_set().waterdiepte = 20;
  // Column 8 is the height above the bottom, while the force stores a z: 4 above a bottom at 20
  // deep gives 4 - 20 = -16. With the depth at 25 it becomes -21 and the cell still shows 4.
  table.type(screen, 1, 8, "4");
  EXPECT_DOUBLE_EQ(force.punt2.z, -16);

  ui_session();
  soon([] {
    replace_text(first_line, "25");
    click(popup_ok_button);
  });
  screen.command("W", 1, 1, table);
  EXPECT_FLOAT_EQ(external_force_set().waterdiepte, 25);
  EXPECT_DOUBLE_EQ(force.punt2.z, -21);
  EXPECT_EQ(screen.cell(1, 8).text, "4.000");
}

TEST_F(ExternalForcesTable, TheLengthAndAngleOfAnAnchorStraightAbeamAreShownAndKept) {
  auto& force = add_force();
  force.punt1 = vector_make(10, 0, 2);
  force.punt2 = vector_make(10, 30, -20);
  // Straight abeam the points differ by 0 in x and 30 in y, so a plain quotient of the two would
  // divide by zero. With x 10 further aft the angle is 180 less the arctangent of 3, about 108.4
  // degrees.
  EXPECT_NEAR(horizontal_offset(force).angle, 90, 1e-12);
  force.punt2.x = 0;
  EXPECT_NEAR(horizontal_offset(force).angle, 180 - 71.56505117707799, 1e-8);
  // Straight aft the angle is given as -180, not as 180.
  force.punt2 = vector_make(-20, 0, -20);
  EXPECT_DOUBLE_EQ(horizontal_offset(force).angle, -180);

  force.punt2 = vector_make(10, 30, -20);
  ui_session();
  std::vector<std::string> shown;
  // The popup is confirmed as it opened, so the length and the angle are turned back into the same
  // point 2.
  soon([&] { read_popup(shown, 2); });
  screen.command("L", 1, 1, table);
  EXPECT_THAT(shown, ElementsAre("30.000", "90.000"));
  EXPECT_NEAR(force.punt2.x, 10, 1e-8);  // the turn from degrees is not exact
  EXPECT_NEAR(force.punt2.y, 30, 1e-12);
  EXPECT_DOUBLE_EQ(force.punt2.z, -20);
}

TEST_F(ExternalForcesTable, ASlipInAPopupIsRefusedAndTheForceAndTheDepthStayUntilANumberIsGiven) {
  auto& force = add_force();
  force.punt1 = vector_make(10, 0, 2);
  force.punt2 = vector_make(10, 30, -20);
  external_force_set().waterdiepte = 20;
  ui_session();
  scripted_user told;  // over the window system's boxes
  // The length popup is answered once: a text that is no number gives a message and the force
  // keeps its points.
  soon([] {
    replace_text(first_line, "5-");  // the length
    click(popup_ok_button);
  });
  screen.command("L", 1, 1, table);
  EXPECT_DOUBLE_EQ(force.punt2.y, 30);
  EXPECT_DOUBLE_EQ(force.punt2.x, 10);

  // The depth is asked again, with what was typed, until it is a depth or is left as it was shown.
  std::vector<std::string> shown;
  // Each answer queues the next one, because a refused depth brings the popup back with the
  // refused text in it. First comes a 1 with the letter O, then a negative depth, and at last 25.
  soon([&] {
    replace_text(first_line, "1O");
    click(popup_ok_button);
    soon([&] {
      shown.push_back(text_of(first_line));
      replace_text(first_line, "-5");
      click(popup_ok_button);
      soon([&] {
        shown.push_back(text_of(first_line));
        replace_text(first_line, "25");
        click(popup_ok_button);
      });
    });
  });
  screen.command("W", 1, 1, table);
  EXPECT_THAT(shown, ElementsAre("1O", "-5"));
  EXPECT_FLOAT_EQ(external_force_set().waterdiepte, 25);
  // Point 2 lay on the bottom, at -20 with a depth of 20, and stays on it when the depth becomes
  // 25.
  EXPECT_DOUBLE_EQ(force.punt2.z, -25);
  EXPECT_THAT(told.message_texts(),
              ElementsAre(HasSubstr("\"5-\""), HasSubstr("\"1O\""), "Waterdepth should be larger than 0!"));
}

TEST_F(ExternalForcesTable, AForceActsOnlyWithATableFile) {
  auto& force = add_force();
  // The text is taken, but without a table file the force stays off and the user is told why.
  EXPECT_EQ(screen.set_text(1, 1, "yes", table), entry_answer::taken);
  EXPECT_FALSE(force.actief);
  EXPECT_TRUE(user.was_told("First select a file including table for this force"));

  // The name is typed without its extension, and the file is found although its own is in
  // capitals.
  EXPECT_EQ(screen.set_text(1, 2, "CLUMP", table), entry_answer::taken);
  EXPECT_EQ(std::string(force.tabelnaam), "CLUMP.ekr");
  EXPECT_EQ(screen.cell(1, 2).text, "CLUMP");
  // The answer need not be exactly "yes"; a text with the word in it will do.
  EXPECT_EQ(screen.set_text(1, 1, "oh yes", table), entry_answer::taken);
  EXPECT_TRUE(force.actief);
  EXPECT_EQ(screen.set_text(1, 1, "no", table), entry_answer::taken);
  EXPECT_FALSE(force.actief);
  screen.alter(1, 1, table);
  EXPECT_TRUE(force.actief);

  // A name without a file is not kept, and the earlier table is dropped with it.
  EXPECT_EQ(screen.set_text(1, 2, "missing", table), entry_answer::taken);
  EXPECT_EQ(std::string(force.tabelnaam), "");
  EXPECT_EQ(screen.set_text(1, 4, "3", table), entry_answer::refused);
}

TEST_F(ExternalForcesTable, AChainTableFromAnotherFolderIsRefused) {
  auto& force = add_force();
  force.actief = true;
  const temporary_folder elsewhere;
  // The same name and contents as the table of the project, so that only the folder can be the
  // reason for refusing it.
  make_file(elsewhere.path() + "/CLUMP.EKR", clump_weight);
  user.chosen_files.push_back(elsewhere.path() + "/CLUMP.EKR");
  screen.enter(1, 2, table);
  EXPECT_TRUE(user.was_told("is not a valid file, NB: file should be in the ship directory;"));
  EXPECT_FALSE(force.actief);
  EXPECT_EQ(std::string(force.tabelnaam), "");
  ASSERT_EQ(user.file_requests.size(), 1U);
  EXPECT_EQ(user.file_requests[0].filters.at(0).patterns, "*.ekr");

  user.chosen_files.push_back(folder.path() + "/CLUMP.EKR");
  screen.enter(1, 2, table);
  EXPECT_EQ(std::string(force.tabelnaam), "CLUMP.EKR");
}

TEST_F(ExternalForcesTable, APastedForceHasNoLoadedTable) {
  auto& force = add_force();
  force.tabelnaam = "CLUMP.EKR";
  force.actief = true;
  force.punt1 = vector_make(7, 1, 2);
  // Writing the forces and loading them again is what gives force 1 a loaded table, which the copy
  // must then leave behind.
  ASSERT_TRUE(external_forces_write_file());
  external_forces_load();
  ASSERT_TRUE(external_force_set().krachten[1].tabel);
  EXPECT_TRUE(screen.copy_row(1));
  add_force();
  // Answers the question that pasting over a row brings.
  user.answers.push_back(true);
  screen.paste_row(2);
  const auto& pasted = external_force_set().krachten[2];
  EXPECT_DOUBLE_EQ(pasted.punt1.x, 7);
  EXPECT_FALSE(pasted.tabel);
}

TEST_F(ExternalForcesTable, TheTestEvaluationReportsTheWeightOfAClumpAndItsMoments) {
  auto& force = add_force();
  table.type(screen, 1, 3, "100");
  table.type(screen, 1, 4, "5");
  EXPECT_EQ(screen.set_text(1, 2, "CLUMP", table), entry_answer::taken);
  // Switches the force on, which is possible now that it has a table.
  screen.alter(1, 1, table);
  ASSERT_TRUE(force.actief);

  ui_session();
  std::vector<std::string> results;
  std::vector<std::string> point;
  // Three popups follow each other: the position of the ship, six lines of results and the three
  // coordinates of point 1. Each answer queues the one for the next popup.
  soon([&] {
    click(popup_ok_button);  // the ship upright at draught 0
    soon([&] {
      read_popup(results, 6);
      soon([&] { read_popup(point, 3); });
    });
  });
  screen.command("T1", 1, 1, table);
  // 200 t hang at 100 m forward of the origin and 5 m to starboard: they pull down, heel to starboard and trim by
  // the head.
  EXPECT_THAT(results, ElementsAre("Fx     0.000", "Fy     0.000", "Fz  -200.000", "Heeling moment  :  1000.000",
                                   "Trim moment     :-20000.000", "Yaw moment      :     0.000"));
  EXPECT_THAT(point, ElementsAre("X Point 1 in world:   100.000", "Y Point 1 in world:     5.000",
                                 "Z Point 1 in world:     0.000"));
}

}  // namespace
}  // namespace sombrelk
