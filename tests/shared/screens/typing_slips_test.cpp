// A number typed into a cell of a screen, with the slips of a hurried hand: each is refused with a message that
// names what was typed, the value stays, and a number is taken. The screens run on the real table screen and are
// driven by keys.

#include <gmock/gmock.h>

#include <QString>
#include <QTest>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "layout/constraints/constraint_list.hpp"
#include "screens/damage/complex_stages.hpp"
#include "screens/layout/constraint_table.hpp"
#include "screens/layout/member_stiffeners.hpp"
#include "screens/layout/plane_property_menu.hpp"
#include "screens/layout/structural_tables.hpp"
#include "screens/moorings/external_forces_table.hpp"
#include "screens/settings/number_list.hpp"
#include "screens/settings/stability_settings.hpp"
#include "settings/store.hpp"
#include "stability/damage/damage_case.hpp"
#include "tests/shared/screens/structural_layout.hpp"
#include "tests/shared/screens/table_window.hpp"
#include "tests/shared/ui/qt_driver.hpp"
#include "tests/support/files.hpp"
#include "tests/support/project_folder.hpp"
#include "ui/qt/qt_backend.hpp"

namespace sombrelk {
namespace {

/// A letter O for a zero, a sign after the number, a sign alone, no number at all, a number beyond any field, the
/// names of what is no number and of infinity, and two numbers.
constexpr const char* slips[] = {"abc", "1O", "5-", "-", "1e999", "nan", "inf", "1 2"};

/// Edits the current cell with F2 and types `text` over what its editor holds.
void type_into_cell(window_info_type& window, std::string_view text) {
  // The keys are queued before F2 opens the editor, so that they are waiting when it is up. The
  // queued step runs later, so it holds its own copy of the text, while the window is held by
  // reference and must outlive the call.
  soon([&window, typed = QString::fromStdString(std::string(text))] {
    // Thirty backspaces clear what stands before the cursor; a longer value would leave a rest in
    // front of the typed text.
    for (int i = 0; i < 30; ++i) press_key(window.hwnd, Qt::Key_Backspace);
    QTest::keyClicks(qt_widget(window.hwnd), typed);
    press_key(window.hwnd, Qt::Key_Return);
  });
  press_key(window.hwnd, Qt::Key_F2);
  settle_windows();
}

/// The row of the option table that shows the option `code`.
int row_of(const option_table& table, std::int32_t code) {
  // Rows follow the order of the visible codes and count from 1: with codes 10, 20 and 80 shown,
  // 80 is row 3. A code that is not shown fails the expectation but still gives a row, one past
  // the last, and the test goes on with it.
  const auto codes = table.visible_codes();
  const auto found = std::find(codes.begin(), codes.end(), code);
  EXPECT_NE(found, codes.end()) << "option " << code << " is shown";
  return static_cast<int>(found - codes.begin()) + 1;
}

/// A number that the cell cannot take, and the words of its refusal.
struct beyond_the_field {
  const char* text;
  // Looked for as a part of the message, so the words around it may differ.
  const char* reason;
};
constexpr beyond_the_field below_zero{"-3", "it cannot be negative"};

// One cell to try. The tests fill it by field name, so the fields with a default can be left out
// and must stay in this order.
struct typed_cell {
  const char* what;
  int row, column;
  // Reads the field behind the cell, not the text on the screen, and is called again after each
  // entry. A float field is widened to double here, which is why such cells give `taken` as a
  // float literal: 0.012F widened is not 0.012.
  std::function<double()> value;
  const char* number;  ///< a number that the cell takes
  double taken;        ///< the value it then holds
  std::optional<beyond_the_field> refused = {};
  int passed_over = 0;  ///< the columns before it that the cursor passes over
};

/// Types each slip, the number beyond the field if it has one, and then the number into the cell, and checks what
/// the cell kept and what the user was told.
void expect_slips_refused(table_screen_model& screen, const typed_cell& cell) {
  // The number beyond the field goes last, so that its message is the last one too and can be
  // found with `back()` below.
  std::vector<std::string> refused(std::begin(slips), std::end(slips));
  if (cell.refused) refused.emplace_back(cell.refused->text);
  const double before = cell.value();
  std::vector<double> after_refusals;
  double after_number = 0;
  // Must be on before the window opens: each refusal puts up a message that has to be answered
  // before the next keys can go to the table.
  keep_answering_boxes();
  // The lambda only gathers values; they are compared after the window has closed. A failed ASSERT
  // in here would leave the lambda early, with the rest of the keys untyped.
  run_in_table_window(screen, [&](window_info_type&, window_info_type& window) {
    // From the first cell, whichever the table opens on.
    for (int i = 1; i < screen.row_count(); ++i) press_key(window.hwnd, Qt::Key_Up);
    // One key less than the number of columns is enough even from the last one, as with the rows
    // above.
    for (int i = 1; i < screen.column_count(); ++i) press_key(window.hwnd, Qt::Key_Left);
    // Columns that the cursor skips cost no key press. For column 15 with one skipped column the
    // target given is 14, and the cursor ends on 15.
    go_to_cell(window, cell.row, cell.column - cell.passed_over);
    for (const std::string& text : refused) {
      type_into_cell(window, text);
      // Read after each slip rather than once at the end, so that a slip that got through is
      // reported by its own text and a later one cannot hide it.
      after_refusals.push_back(cell.value());
    }
    type_into_cell(window, cell.number);
    after_number = cell.value();
  });
  stop_answering_boxes();
  // Guards the indexing below. It leaves only this function, so the calling test carries on, with
  // its clean-up lines.
  ASSERT_EQ(after_refusals.size(), refused.size()) << cell.what;
  // Compared exactly: a refusal must not touch the field at all, not even by a rounding.
  for (size_t i = 0; i < refused.size(); ++i)
    EXPECT_EQ(after_refusals[i], before) << cell.what << " after \"" << refused[i] << '"';
  const auto told = answered_box_texts();
  // The count proves the silence after the number as well: eight slips and one number beyond the
  // field make nine messages, and a tenth could only come from the number.
  ASSERT_EQ(told.size(), refused.size()) << cell.what << ": a message for each refusal, none for the number";
  // The quotes are part of what is sought. Without them "-" would be found in any message with a
  // hyphen, and "5-" would pass for it.
  for (size_t i = 0; i < refused.size(); ++i)
    EXPECT_THAT(told[i], testing::HasSubstr('"' + refused[i] + '"')) << cell.what;
  if (cell.refused) {
    EXPECT_THAT(told.back(), testing::HasSubstr(cell.refused->reason)) << cell.what;
  }
  EXPECT_DOUBLE_EQ(after_number, cell.taken) << cell.what;
}

// The screens edit the global settings, so these are emptied before and after each test; a switch
// set in one test would otherwise decide which rows the next one sees.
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
  // Set before the table is built, since `row_of` looks for options 100 and 80 among those the
  // table shows.
  damage.gesorteerde_opening_uitvoer = true;
  auto settings = damage_stability_settings_table("Damage stability", false, {});
  // The decimal comma is taken like a point: "2,5" becomes 2.5, and "-3" is the ninth refusal.
  expect_slips_refused(settings, {.what = "significant wave height",
                                  .row = row_of(settings, 100),
                                  .column = 2,
                                  .value = [&] { return damage.significante_golfhoogte; },
                                  .number = "2,5",
                                  .taken = 2.5,
                                  .refused = below_zero});
  // The table is built anew from the settings as the first run left them, and the row is looked up
  // in the new table.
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
  // As above, the switch comes before the table, so that options 20 and 70 can be found in it.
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
  // The list counts from 1, so two angles fill places 1 and 2, and row 2 of the table is
  // `hoeken[2]`. It starts at 10, which each slip must leave, and ends at 30.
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
  // Comes after the compartments and the number of stages are set, as it makes the lists of stages
  // fit both.
  complex_grow_stage_lists(damage);
  complex_calculation_type_screen stages(damage);
  expect_slips_refused(stages, {.what = "intermediate stages",
                                .row = 2,
                                .column = 2,
                                .value = [&] { return damage.number_of_intermediate_stages; },
                                .number = "2",
                                .taken = 2});
  // Typing 2 over 3 must also shorten the lists of the compartments, here that of the second one,
  // as `at` counts from 0. Otherwise the count and the lists would disagree.
  EXPECT_EQ(damage.damaged_compartments.at(1).flooding_stages.size(), 2U);
  // The time step is a row of a time calculation.
  damage.intermediate_stages_calculation = DAM_intermediate_stages_calculation_type::time_calculation_cross_flooding;
  // A second screen, because the kind of calculation has changed since the first was built.
  complex_calculation_type_screen interval(damage);
  // The interval is kept in tenths: 2.5 is stored as 25 and read back as 25 / 10.0. Dividing by
  // 10.0 and not 10 keeps the fraction if the field is an integer.
  expect_slips_refused(interval, {.what = "time interval",
                                  .row = 3,
                                  .column = 2,
                                  .value = [&] { return damage.time_interval_tenths / 10.0; },
                                  .number = "2.5",
                                  .taken = 2.5});
}

TEST_F(TypingSlips, TheExternalForceTableKeepsThePointOnTheShip) {
  const temporary_folder folder;
  // Declared after the folder and so destroyed before it, while the folder still exists.
  const scoped_project ship(folder.path() + "/barge");
  external_forces_release();
  // The set is shared by the whole program. It is emptied here and again at the end, because the
  // fixture only resets the settings.
  external_force_set() = {};
  external_forces_table screen;
  screen.insert_row(0, true);
  // The forces count from 1, so the inserted row is `krachten[1]`. The reference follows what the
  // screen writes there.
  const auto& force = external_force_set().krachten[1];
  expect_slips_refused(screen, {.what = "x of point 1",
                                .row = 1,
                                .column = 3,
                                .value = [&] { return force.punt1.x; },
                                .number = "12.5",
                                .taken = 12.5});
  // Point 2 ends 100 beyond the 12.5 of point 1. Had a refused slip moved it, or the number moved
  // it twice, the distance would no longer be 100.
  EXPECT_DOUBLE_EQ(force.punt2.x, 112.5) << "point 2 moved with point 1, once";
  external_force_set() = {};
}

TEST_F(TypingSlips, TheLongitudinalStiffenersKeepTheirNumberAndTheirDistance) {
  const structural_layout layout;
  auto data = std::make_unique<poseidon_specification_type>();
  // Built on the count and the array inside `data`, which therefore has to outlive the list and
  // the screen.
  const member_stiffener_list list{data->longitudinal_stiffener_count, data->longitudinal_stiffeners};
  poseidon_member_stiffeners_table stiffeners(list, true, "Longitudinal stiffeners");
  stiffeners.insert_row(0, true);
  const auto& group = data->longitudinal_stiffeners[1];
  // No stiffeners are a group given by its first and its last.
  expect_slips_refused(stiffeners, {.what = "number of stiffeners",
                                    .row = 1,
                                    .column = 15,
                                    .value = [&] { return group.number_of_stiffeners; },
                                    .number = "1e1",
                                    .taken = 10,
                                    .refused = below_zero,
                                    .passed_over = 1});
  // Comes between the two runs on the number, while the group has ten stiffeners; with none it
  // would be given by its first and last instead.
  expect_slips_refused(stiffeners, {.what = "distance between stiffeners",
                                    .row = 1,
                                    .column = 16,
                                    .value = [&] { return group.centre_to_centre_distance; },
                                    .number = "0,6",
                                    .taken = 0.6,
                                    .refused = below_zero,
                                    .passed_over = 1});
  // The value before is now 10. Zero is taken and -3 refused, so the lower bound itself is
  // allowed.
  expect_slips_refused(stiffeners, {.what = "no stiffeners",
                                    .row = 1,
                                    .column = 15,
                                    .value = [&] { return group.number_of_stiffeners; },
                                    .number = "0",
                                    .taken = 0,
                                    .refused = below_zero,
                                    .passed_over = 1});
}

TEST_F(TypingSlips, ADeckLoadKeepsTheAreasOfItsWheelLoads) {
  const structural_layout layout;
  auto data = std::make_unique<poseidon_specification_type>();
  poseidon_deckloads_table loads(*data, "Deck loads", {});
  loads.insert_row(0, true);
  const auto& load = data->deckloads[1];
  expect_slips_refused(loads, {.what = "wheel area at sea",
                               .row = 1,
                               .column = 9,
                               .value = [&] { return load.wheel_area_sea; },
                               .number = "1e1",
                               .taken = 10,
                               .refused = below_zero});
  // The expected value is a float literal because the cell is compared after widening a
  // single-precision number; the double 0.012 would be too far off.
  expect_slips_refused(loads, {.what = "wheel area in harbour",
                               .row = 1,
                               .column = 11,
                               .value = [&] { return load.wheel_area_harbour; },
                               .number = "0.012",
                               .taken = 0.012F,
                               .refused = below_zero});
  // A load itself may act either way.
  expect_slips_refused(loads, {.what = "wheel load at sea",
                               .row = 1,
                               .column = 8,
                               .value = [&] { return load.wheel_load_sea; },
                               .number = "-160",
                               .taken = -160});
}

TEST_F(TypingSlips, APhysicalPlaneKeepsItsPlateThickness) {
  const structural_layout layout;
  FV_physical_plane_class& plane = *layout.deck;
  plane.reals[0] = 0.01F;
  // No weight yet, which is the condition for the weight to be worked out when the thickness is
  // typed.
  plane.reals[1] = 0;
  plane_property_screen properties(physical_plane_properties(plane, {}));
  expect_slips_refused(properties, {.what = "plate thickness",
                                    .row = 7,
                                    .column = 2,
                                    .value = [&] { return plane.reals[0]; },
                                    .number = "0.012",
                                    .taken = 0.012F,
                                    .refused = below_zero});
  // 7.8 times 0.012 is 0.0936. A weight worked out from the starting thickness of 0.01 would be
  // 0.078 and fail here.
  EXPECT_FLOAT_EQ(plane.reals[1], 7.8F * 0.012F) << "a plane without a weight gets that of its steel plate";
  expect_slips_refused(properties, {.what = "no plate",
                                    .row = 7,
                                    .column = 2,
                                    .value = [&] { return plane.reals[0]; },
                                    .number = "0",
                                    .taken = 0,
                                    .refused = below_zero});
}

TEST_F(TypingSlips, AConstraintKeepsItsLowerLimitBelowItsUpperAndItsUpperAboveItsLower) {
  // A copy of the whole table, put back in the last line. A failed ASSERT in the helper does not
  // skip that line, as it leaves the helper alone.
  const constraint_table kept = layout_constraints;
  randvoorwaarde_type& c = layout_constraints.entries[1];
  c = {};
  c.ID = 1;
  c.name = "Collision bulkhead";
  c.group = position_group;
  c.type = in_limits_type;
  c.lower_limit = 0;
  c.upper_limit = 1000;
  // One entry in use makes row 1; it is set before the screen is built.
  layout_constraints.count = 1;
  constraint_table_screen constraints;
  // The limits are 0 and 1000, so 160 fits and 2000 would pass the upper one.
  expect_slips_refused(constraints,
                       {.what = "lower limit",
                        .row = 1,
                        .column = 5,
                        .value = [&] { return c.lower_limit; },
                        .number = "160",
                        .taken = 160,
                        .refused = beyond_the_field{"2000", "a lower limit cannot lie above the upper one"}});
  // The lower limit is now 160 from the run before, so -3 lies below it. The order of these runs
  // matters: each starts from the limits that the last one left.
  expect_slips_refused(constraints,
                       {.what = "upper limit",
                        .row = 1,
                        .column = 6,
                        .value = [&] { return c.upper_limit; },
                        .number = "5000",
                        .taken = 5000,
                        .refused = beyond_the_field{"-3", "an upper limit cannot lie below the lower one"}});
  // A limit may meet the other; a minimum has no upper limit to pass.
  expect_slips_refused(constraints, {.what = "lower limit at the upper",
                                     .row = 1,
                                     .column = 5,
                                     .value = [&] { return c.lower_limit; },
                                     .number = "5000",
                                     .taken = 5000});
  // Changed under the same screen. The upper limit still holds 5000, yet 10000 is taken next, so
  // the check has to go by the type and not by the number alone.
  c.type = minimum_type;
  expect_slips_refused(constraints, {.what = "lower limit of a minimum",
                                     .row = 1,
                                     .column = 5,
                                     .value = [&] { return c.lower_limit; },
                                     .number = "1e4",
                                     .taken = 10000});
  layout_constraints = kept;
}

}  // namespace
}  // namespace sombrelk
