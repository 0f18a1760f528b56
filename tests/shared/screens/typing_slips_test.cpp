// A number typed into a cell of a screen, with the slips of a hurried hand: each is refused with a message that
// names what was typed, the value stays, and a number is taken. The screens run on the real table screen and are
// driven by keys.

#include <gmock/gmock.h>

#include <QString>
#include <QTest>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "screens/damage/complex_stages.hpp"
#include "screens/moorings/external_forces_table.hpp"
#include "screens/settings/number_list.hpp"
#include "screens/settings/stability_settings.hpp"
#include "settings/store.hpp"
#include "stability/damage/damage_case.hpp"
#include "tests/shared/screens/table_window.hpp"
#include "tests/shared/ui/qt_driver.hpp"
#include "tests/support/files.hpp"
#include "tests/support/project_folder.hpp"
#include "ui/qt/qt_backend.hpp"

namespace sombrelk {
namespace {

/// A letter O for a zero, a sign after the number, a sign alone and no number at all.
constexpr const char* slips[] = {"abc", "1O", "5-", "-"};

/// Edits the current cell with F2 and types `text` over what its editor holds.
void type_into_cell(window_info_type& window, std::string_view text) {
  soon([&window, typed = QString::fromStdString(std::string(text))] {
    for (int i = 0; i < 30; ++i) press_key(window.hwnd, Qt::Key_Backspace);
    QTest::keyClicks(qt_widget(window.hwnd), typed);
    press_key(window.hwnd, Qt::Key_Return);
  });
  press_key(window.hwnd, Qt::Key_F2);
  settle_windows();
}

/// The row of the option table that shows the option `code`.
int row_of(const option_table& table, std::int32_t code) {
  const auto codes = table.visible_codes();
  const auto found = std::find(codes.begin(), codes.end(), code);
  EXPECT_NE(found, codes.end()) << "option " << code << " is shown";
  return static_cast<int>(found - codes.begin()) + 1;
}

struct typed_cell {
  const char* what;
  int row, column;
  std::function<double()> value;
  const char* number;  ///< a number that the cell takes
  double taken;        ///< the value it then holds
};

/// Types each slip and then the number into the cell, and checks what the cell kept and what the user was told.
void expect_slips_refused(table_screen_model& screen, const typed_cell& cell) {
  const double before = cell.value();
  std::vector<double> after_slips;
  double after_number = 0;
  keep_answering_boxes();
  run_in_table_window(screen, [&](window_info_type&, window_info_type& window) {
    // From the first cell, whichever the table opens on.
    for (int i = 1; i < screen.row_count(); ++i) press_key(window.hwnd, Qt::Key_Up);
    for (int i = 1; i < screen.column_count(); ++i) press_key(window.hwnd, Qt::Key_Left);
    go_to_cell(window, cell.row, cell.column);
    for (const char* slip : slips) {
      type_into_cell(window, slip);
      after_slips.push_back(cell.value());
    }
    type_into_cell(window, cell.number);
    after_number = cell.value();
  });
  stop_answering_boxes();
  ASSERT_EQ(after_slips.size(), std::size(slips)) << cell.what;
  for (size_t i = 0; i < std::size(slips); ++i)
    EXPECT_EQ(after_slips[i], before) << cell.what << " after \"" << slips[i] << '"';
  const auto told = answered_box_texts();
  ASSERT_EQ(told.size(), std::size(slips)) << cell.what << ": a message for each slip, none for the number";
  for (size_t i = 0; i < std::size(slips); ++i)
    EXPECT_THAT(told[i], testing::HasSubstr('"' + std::string(slips[i]) + '"')) << cell.what;
  EXPECT_DOUBLE_EQ(after_number, cell.taken) << cell.what;
}

class TypingSlips : public testing::Test {
 protected:
  TypingSlips() {
    ui_session();
    Ruvoinstellingen = {};
  }
  ~TypingSlips() override { Ruvoinstellingen = {}; }
};

TEST_F(TypingSlips, TheDamageStabilitySettingsKeepTheWaveHeightAndTheOpeningsToPrint) {
  auto& damage = Ruvoinstellingen.lekberekeningen;
  damage.gesorteerde_opening_uitvoer = true;
  auto settings = damage_stability_settings_table("Damage stability", false, {});
  expect_slips_refused(settings, {.what = "significant wave height",
                                  .row = row_of(settings, 100),
                                  .column = 2,
                                  .value = [&] { return damage.significante_golfhoogte; },
                                  .number = "2.5",
                                  .taken = 2.5});
  settings = damage_stability_settings_table("Damage stability", false, {});
  expect_slips_refused(settings, {.what = "most openings to print",
                                  .row = row_of(settings, 80),
                                  .column = 2,
                                  .value = [&] { return damage.maximum_aantal_af_te_drukken_openingen; },
                                  .number = "12",
                                  .taken = 12});
}

TEST_F(TypingSlips, TheStrengthSettingsKeepTheOutputIncrementAndTheModulusShownWhole) {
  auto& strength = Ruvoinstellingen.langsscheepse_sterkte;
  strength.met_doorbuiging = true;
  auto settings = longitudinal_strength_settings_table({});
  expect_slips_refused(settings, {.what = "output increment",
                                  .row = row_of(settings, 20),
                                  .column = 2,
                                  .value = [&] { return strength.uitvoer_stap; },
                                  .number = "0.25",
                                  .taken = 0.25});
  settings = longitudinal_strength_settings_table({});
  expect_slips_refused(settings, {.what = "Young's modulus",
                                  .row = row_of(settings, 70),
                                  .column = 2,
                                  .value = [&] { return strength.elasticiteitsmodulus; },
                                  .number = "20000",
                                  .taken = 20000});
}

TEST_F(TypingSlips, TheHeelAnglesKeepTheirAngle) {
  auto& angles = Ruvoinstellingen.hellingshoeken;
  angles.aantal_hoeken = 2;
  angles.hoeken[1] = 0;
  angles.hoeken[2] = 10;
  auto list = heel_angles_table("Angles");
  expect_slips_refused(list, {.what = "heel angle",
                              .row = 2,
                              .column = 1,
                              .value = [&] { return angles.hoeken[2]; },
                              .number = "30",
                              .taken = 30});
}

TEST_F(TypingSlips, TheCalculationTypeOfADamageCaseKeepsItsStagesAndItsTimeStep) {
  DAM_damage_case_type damage;
  damage.complex_intermediate_stages = true;
  damage.damaged_compartments.resize(2);
  damage.number_of_intermediate_stages = 3;
  complex_grow_stage_lists(damage);
  complex_calculation_type_screen stages(damage);
  expect_slips_refused(stages, {.what = "intermediate stages",
                                .row = 2,
                                .column = 2,
                                .value = [&] { return damage.number_of_intermediate_stages; },
                                .number = "2",
                                .taken = 2});
  EXPECT_EQ(damage.damaged_compartments.at(1).flooding_stages.size(), 2U);
  // The time step is a row of a time calculation.
  damage.intermediate_stages_calculation = DAM_intermediate_stages_calculation_type::time_calculation_cross_flooding;
  complex_calculation_type_screen interval(damage);
  expect_slips_refused(interval, {.what = "time interval",
                                  .row = 3,
                                  .column = 2,
                                  .value = [&] { return damage.time_interval_tenths / 10.0; },
                                  .number = "2.5",
                                  .taken = 2.5});
}

TEST_F(TypingSlips, TheExternalForceTableKeepsThePointOnTheShip) {
  const temporary_folder folder;
  const scoped_project ship(folder.path() + "/barge");
  external_forces_release();
  external_force_set() = {};
  external_forces_table screen;
  screen.insert_row(0, true);
  const auto& force = external_force_set().krachten[1];
  expect_slips_refused(screen, {.what = "x of point 1",
                                .row = 1,
                                .column = 3,
                                .value = [&] { return force.punt1.x; },
                                .number = "12.5",
                                .taken = 12.5});
  EXPECT_DOUBLE_EQ(force.punt2.x, 112.5) << "point 2 moved with point 1, once";
  external_force_set() = {};
}

}  // namespace
}  // namespace sombrelk
