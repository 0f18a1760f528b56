// The screens run on the real table screen, driven by keys as a user drives them.

#include <gmock/gmock.h>

#include <QApplication>
#include <QImage>
#include <filesystem>
#include <functional>
#include <string>

#include "base/backup/backup_jobs.hpp"
#include "base/program/program_identification.hpp"
#include "layout/compartments/compartment.hpp"
#include "output/headings/page_headings.hpp"
#include "screens/backups/backup_list.hpp"
#include "screens/damage/complex_stages.hpp"
#include "screens/damage/cross_flooding.hpp"
#include "screens/moorings/external_forces_table.hpp"
#include "screens/output/page_heading_editor.hpp"
#include "screens/settings/frame_spacing.hpp"
#include "screens/settings/general_configuration.hpp"
#include "screens/settings/number_list.hpp"
#include "screens/settings/stability_settings.hpp"
#include "screens/table/table_runner.hpp"
#include "settings/store.hpp"
#include "stability/damage/damage_cases_file.hpp"
#include "tests/shared/screens/table_window.hpp"
#include "tests/shared/ui/qt_driver.hpp"
#include "tests/support/project_folder.hpp"
#include "tests/support/scripted_user.hpp"
#include "ui/table/table_screen.hpp"

namespace sombrelk {
namespace {

/// Runs `screen` in a table window of its own, answering the boxes it shows; `drive` runs in the table's loop, and
/// unless it left the table, an Escape leaves it after.
void run_screen(table_screen_model& screen, const std::function<void(window_info_type&, window_info_type&)>& drive) {
  ui_session();
  keep_answering_boxes();
  // Does not return until the table is left. A box shown meanwhile would wait for a user, hence
  // the answering before and after this call.
  run_in_table_window(screen, drive, {.width = 100, .title = "Screen"});
  stop_answering_boxes();
}

/// Goes to the cell and types `text` over what its editor holds.
void type_over(window_info_type& window, int row, int column, std::string_view text) {
  // Counts from row 1, column 1, where the cursor must stand: row 3 and column 2 take two Downs
  // and one Right.
  for (int i = 1; i < row; ++i) press_key(window.hwnd, Qt::Key_Down);
  for (int i = 1; i < column; ++i) press_key(window.hwnd, Qt::Key_Right);
  // Queued before F2 opens the editor, so the keys arrive while it waits for input. The text is
  // copied because the view may be gone when the lambda runs.
  soon([&window, typed = std::string(text)] {
    // Empties the field from its end; of a text longer than 20 characters the beginning would
    // remain.
    for (int i = 0; i < 20; ++i) press_key(window.hwnd, Qt::Key_Backspace);
    // Qt gives digits their ASCII codes as key codes, '8' being 56 in both, so a digit is passed
    // as it is. A lower-case letter would not match its key: Qt::Key_A is 65 and 'a' is 97.
    for (const char c : typed)
      press_key(window.hwnd, c == '.' ? int{Qt::Key_Period} : c == '-' ? int{Qt::Key_Minus} : int{c});
    press_key(window.hwnd, Qt::Key_Return);
  });
  press_key(window.hwnd, Qt::Key_F2);
}

// The settings and the list of locked options are globals, so they are put back after each test;
// otherwise an option locked in one test would stay locked in the next.
class ScreensOnTables : public testing::Test {
 protected:
  ScreensOnTables() { Ruvoinstellingen = {}; }
  ~ScreensOnTables() override {
    Ruvoinstellingen = {};
    niet_wijzigbare_opties.clear();
  }
};

TEST_F(ScreensOnTables, TheProjectSetUpShowsEightRowsOfTheGeneralConfiguration) {
  auto general = general_configuration_table("Calculation methods and output preferences", false, {130, 180, 400});
  std::int32_t rows = 0;
  run_screen(general, [&](window_info_type&, window_info_type&) { rows = general.row_count(); });
  EXPECT_EQ(rows, 8);
}

TEST_F(ScreensOnTables, ALockedOptionIsRefusedAndAFreeOneToggles) {
  auto general = general_configuration_table("General", false, {});
  // Code 180 is the option in row 2, reached by one Down; the Right then moves to the column with
  // its value.
  niet_wijzigbare_opties = {180};
  run_screen(general, [&](window_info_type&, window_info_type& window) {
    press_key(window.hwnd, Qt::Key_Down);
    press_key(window.hwnd, Qt::Key_Right);
    press_key(window.hwnd, Qt::Key_Return);
    settle_windows();
  });
  EXPECT_FALSE(Ruvoinstellingen.algemeen.met_local_cloud);
  EXPECT_EQ(boxes_answered(), 1);

  // The same table obeys the emptied list, so the locks are looked up at each edit and not stored
  // when the table is built.
  niet_wijzigbare_opties.clear();
  run_screen(general, [&](window_info_type&, window_info_type& window) {
    press_key(window.hwnd, Qt::Key_Down);
    press_key(window.hwnd, Qt::Key_Right);
    press_key(window.hwnd, Qt::Key_Return);
  });
  EXPECT_TRUE(Ruvoinstellingen.algemeen.met_local_cloud);
}

TEST_F(ScreensOnTables, ANumberTypedIntoItsCellIsClamped) {
  // Row 3 can be edited only while this option is on.
  Ruvoinstellingen.langsscheepse_sterkte.met_doorbuiging = true;
  auto strength = longitudinal_strength_settings_table({});
  run_screen(strength, [&](window_info_type&, window_info_type& window) { type_over(window, 3, 2, "0"); });
  EXPECT_FLOAT_EQ(Ruvoinstellingen.langsscheepse_sterkte.elasticiteitsmodulus, 10000);
}

TEST_F(ScreensOnTables, HeelAnglesInTheBandAround90KeepTheListOpenUntilTheyAreMended) {
  auto& angles = Ruvoinstellingen.hellingshoeken;
  angles.aantal_hoeken = 3;
  // The angles are numbered from 1. 84.99 and 95.01 lie just outside the band, so the first Escape
  // closes the list with nothing shown.
  angles.hoeken[1] = 0;
  angles.hoeken[2] = 84.99F;
  angles.hoeken[3] = 95.01F;
  auto list = heel_angles_table("Angles");
  // The findings are shown to this user, and while there are any the list stays open.
  ui_session();
  scripted_user user;
  run_screen(list, [&](window_info_type&, window_info_type& window) { press_key(window.hwnd, Qt::Key_Escape); });
  EXPECT_TRUE(user.windows.empty());

  angles.hoeken[2] = 85.01F;
  // 85.01 is inside the band: Escape shows the finding and the list stays open, so 80 can be typed
  // in row 2. The angles are then 0, 80 and 95.01, and the Escape that follows leaves without a
  // second window.
  run_screen(list, [&](window_info_type&, window_info_type& window) {
    press_key(window.hwnd, Qt::Key_Escape);
    settle_windows();
    type_over(window, 2, 1, "80");
  });
  ASSERT_EQ(user.windows.size(), 1U);
  EXPECT_EQ(user.windows[0].text, "Between 85 and 95 degrees no angles are not allowed\r\n");
  EXPECT_FLOAT_EQ(angles.hoeken[2], 80);
}

TEST_F(ScreensOnTables, TheDamageStagesAreLoweredFromFiveToTwoAndTheFileHasTwo) {
  const temporary_folder folder;
  const scoped_project ship(folder.path() + "/tug");
  damage_case_list list;
  auto& damage = list.cases.emplace_back();
  damage.name = "Engine room";
  damage.complex_intermediate_stages = true;
  damage.damaged_compartments.resize(2);
  damage.number_of_intermediate_stages = 5;
  // Fills the stage lists for five stages; lowering the number to 2 has to shorten these lists
  // too, not just the count.
  complex_grow_stage_lists(damage);
  complex_calculation_type_screen screen(damage);
  run_screen(screen, [&](window_info_type&, window_info_type& window) { type_over(window, 2, 2, "2"); });
  ASSERT_TRUE(DAM_save_damage_cases(list));
  const auto saved = DAM_load_damage_cases();
  EXPECT_EQ(saved.cases.at(0).number_of_intermediate_stages, 2);
  EXPECT_EQ(saved.cases.at(0).damaged_compartments.at(1).flooding_stages.size(), 2U);
}

TEST_F(ScreensOnTables, TheExternalForceTableEditsAForce) {
  const temporary_folder folder;
  const scoped_project ship(folder.path() + "/barge");
  external_forces_release();
  external_force_set() = {};
  external_forces_table screen;
  screen.insert_row(0, true);
  run_screen(screen, [&](window_info_type&, window_info_type& window) { type_over(window, 1, 3, "12.5"); });
  EXPECT_DOUBLE_EQ(external_force_set().krachten[1].punt1.x, 12.5);
  // The second point lies 100 further along x: 12.5 + 100.
  EXPECT_DOUBLE_EQ(external_force_set().krachten[1].punt2.x, 112.5);
  // No save is called here: the value read back shows that the edit itself wrote the file.
  external_forces_read_file();
  EXPECT_DOUBLE_EQ(external_force_set().krachten[1].punt1.x, 12.5);
  external_force_set() = {};
}

}  // namespace
}  // namespace sombrelk
