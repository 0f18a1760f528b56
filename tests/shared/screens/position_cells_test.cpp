// The position cells of the plane screens on the real backend: what they take, the functions they offer in the
// Edit menu and on their keys, and the boundary values that they show and edit.

#include <gmock/gmock.h>

#include <QClipboard>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <string>
#include <vector>

#include "layout/planes/plane_names.hpp"
#include "screens/layout/angled_plane_dialog.hpp"
#include "screens/layout/boundary_value_cells.hpp"
#include "screens/layout/plane_texts.hpp"
#include "screens/layout/reference_plane_list.hpp"
#include "tests/shared/base/project/ship_settings.hpp"
#include "tests/shared/screens/plane_screens.hpp"
#include "tests/shared/ui/qt_driver.hpp"
#include "tests/support/scripted_user.hpp"
#include "ui/popup/popup_layout.hpp"
#include "ui/table/drawn_cells.hpp"

namespace sombrelk {
namespace {

using namespace plane_screens;

// Walks one table of three planes through the status bar, the measurement window, the frame keys
// and a paste, and checks the planes once the table is left. The cursor moves are relative, so
// each step depends on where the one before it ended.
TEST_F(PlaneDialogs, PositionCellsTakeNumbersOfferTheirOrientationsFunctionsAndPastesPassTheirColumns) {
  scripted_user user;
  // B lies at 10 m and M is measured from it, 5 m further, so M starts at 15 m.
  RV_reference_plane_class& base = transverse_plane("B", 10);
  RV_reference_plane_class& moved = plane_measured_from(base, "M", 5);
  // The third plane has orientation 1, where transverse_plane gives 0. Its distance is stored as
  // minus its position, so -2 below puts it at 2 m.
  RV_reference_plane_class& side = RV_new_reference_plane(3, -1, 1);
  side.name = "Side";
  side.abbreviation = "L";
  side.equation.distance.kind = RV_oneindig_type::finite;
  RV_set_absolute_position(side.equation.distance, -2, +1);
  // Taken before the table runs, because the steps below change both B and M.
  const std::string from_base = RV_describe_plane_distance(moved.equation).long_text;
  reference_plane_list_screen screen(false, false, nullptr);
  // Limits this wide keep the positions in this test from being cut off.
  screen.limits = [](const RV_reference_plane_class&, double& lower, double& upper) {
    lower = -1e10;
    upper = 1e10;
  };
  bool letter_measured = false;
  std::vector<std::string> parts_on_relative, parts_on_absolute;
  std::vector<std::string> parts_after;
  run_screen(
      screen,
      [&](window_info_type& frame, window_info_type& window) {
        // The relative position of M shows what it is measured from in the second part of the bar; B's absolute
        // one shows nothing there.
        press_key(window.hwnd, Qt::Key_Down);
        // Four steps to the right lead from column 1 to column 5, the relative position.
        for (int i = 1; i < 5; ++i) press_key(window.hwnd, Qt::Key_Right);
        settle_windows();
        parts_on_relative = status_parts_of(frame);
        press_key(window.hwnd, Qt::Key_Up);
        press_key(window.hwnd, Qt::Key_Left);
        settle_windows();
        parts_on_absolute = status_parts_of(frame);
        // A letter in B's position is no number: it opens the measurement window, as Enter does.
        in_measurement_window([&] {
          letter_measured = true;
          // Cancelling leaves B at 10 m; the flag alone shows that the letter opened the window.
          click(cancel_button);
        });
        press_key(window.hwnd, Qt::Key_X);
        settle_windows();
        // F5 changes the position in the measurement window.
        in_measurement_window([] {
          retype(absolute_metres, "12");
          click(ok_button);
        });
        press_key(window.hwnd, Qt::Key_F5);
        settle_windows();
        // F3 and F4 place a position by frames, on a transverse plane only: the side plane does not offer them.
        press_key(window.hwnd, Qt::Key_Down);
        press_key(window.hwnd, Qt::Key_Down);
        // Two steps down from B is the side plane, still in the position column.
        press_key(window.hwnd, Qt::Key_F3);
        press_key(window.hwnd, Qt::Key_F4);
        settle_windows();
        // A row pasted over M keeps its orientation and its distance from B.
        QGuiApplication::clipboard()->setText("Longitudinal\tPasted\tPM\t20\t1\t No");
        // One step up is M and three to the left is column 1, so the six pasted fields line up
        // with the six columns from the orientation on.
        press_key(window.hwnd, Qt::Key_Up);
        for (int i = 1; i < 4; ++i) press_key(window.hwnd, Qt::Key_Left);
        choose_in_menus(frame, "Paste cell(s)");
        settle_windows();
      },
      [&](window_info_type& frame) { parts_after = status_parts_of(frame); });
  ASSERT_EQ(parts_on_relative.size(), 2U);
  EXPECT_EQ(parts_on_relative[1], from_base);
  ASSERT_EQ(parts_on_absolute.size(), 2U);
  EXPECT_EQ(parts_on_absolute[1], "");
  // The second part of the bar belongs to the table and has to go when the table is left.
  EXPECT_LE(parts_after.size(), 1U);
  EXPECT_TRUE(letter_measured);
  EXPECT_DOUBLE_EQ(reference_plane_position(base), 12);
  EXPECT_EQ(std::string(moved.name), "Pasted");
  EXPECT_EQ(std::string(moved.abbreviation), "PM");
  // Still transverse, although the pasted row began with "Longitudinal": column 1 is ignored at
  // paste.
  EXPECT_EQ(RV_reference_plane_orientation(moved.equation), 0);
  EXPECT_EQ(moved.equation.distance.reference, base.ID);
  // The pasted 20 is taken as a position along the ship. M is still measured from B, which F5
  // moved to 12 m, so it now lies 8 m beyond it.
  EXPECT_DOUBLE_EQ(reference_plane_position(moved), 20);
  // One message is expected from the whole run, so the letter, F3 and F4 must not have given any.
  std::vector<std::string> texts;
  for (const auto& shown : user.messages) texts.push_back(shown.text);
  // The use count takes no text either.
  EXPECT_THAT(texts,
              testing::ElementsAre("In this menu of this module columns 1 ,5 and 6 are ignored at paste, undo or "
                                   "redo, as well when filling an entire column."));
}

/// The item of the menus, submenus too, whose text without its ampersand is `text`; null when there is none.
const QAction* item_in(const QList<QAction*>& actions, const QString& text) {
  for (const QAction* action : actions) {
    // Goes into submenus first but compares the titles of menus as well, which the lookup of "Cell
    // Functions" needs because that is itself a menu.
    if (action->menu())
      if (const QAction* found = item_in(action->menu()->actions(), text)) return found;
    if (action->text().remove('&') == text) return action;
  }
  return nullptr;
}

/// Which of the Cell Functions of the frame's Edit menu are enabled: the menu, then F2 to F5.
std::vector<bool> cell_functions_of(window_info_type& frame) {
  // The flags keep the order of the labels below. A missing item adds a failure and a false, so
  // the flags after it stay in their places.
  std::vector<bool> enabled;
  auto* bar = qt_widget(frame.hwnd)->findChild<QMenuBar*>();
  for (const char* label : {"Cell Functions", "Modify cell content (F2)", "Enter frame number (F3)",
                            "Edit frame location (F4)", "Enter referential value (F5)"}) {
    const QAction* found = bar ? item_in(bar->actions(), label) : nullptr;
    if (!found) ADD_FAILURE() << "no menu item " << label;
    enabled.push_back(found && found->isEnabled());
  }
  return enabled;
}

// Takes a snapshot of the menu on five cells, then places B with F3 and with F4.
TEST_F(PlaneDialogs, TheCellFunctionsFollowThePositionCellsOrientationAndF3AndF4PlaceATransversePlaneByFrames) {
  ship_settings ship;
  // Frames stand 0.6 m apart from frame 0 at 0 m, so frame 20 lies at 12 m and frame 25 at 15 m.
  ship.frames = {.present = true, .in_use = true, .change_frames = {}, .spacings = {0.6}, .frame_zero_position = 0};
  RV_reference_plane_class& frame_plane = transverse_plane("B", 10);
  RV_reference_plane_class& side = RV_new_reference_plane(2, -1, 1);
  side.name = "Side";
  side.abbreviation = "L";
  // Orientation 3 is an angled plane, whose position cell offers neither the frame functions nor
  // F5.
  RV_reference_plane_class& skew = RV_new_reference_plane(3, -1, 3);
  skew.name = "Skew";
  skew.abbreviation = "S";
  reference_plane_list_screen screen(false, false, nullptr);
  screen.limits = [](const RV_reference_plane_class&, double& lower, double& upper) {
    lower = -1e10;
    upper = 1e10;
  };
  std::vector<std::vector<bool>> seen;
  double after_f3 = 0;
  run_screen(screen, [&](window_info_type& frame, window_info_type& window) {
    // Lets the windows settle before reading, so that the menu has caught up with the cell that
    // the cursor reached.
    const auto look = [&] {
      settle_windows();
      seen.push_back(cell_functions_of(frame));
    };
    look();  // the orientation cell, which says nothing of its functions
    for (int i = 1; i < 4; ++i) press_key(window.hwnd, Qt::Key_Right);
    look();  // B's position: transverse
    press_key(window.hwnd, Qt::Key_Down);
    look();  // Side's: longitudinal
    press_key(window.hwnd, Qt::Key_Down);
    look();  // Skew's: angled
    press_key(window.hwnd, Qt::Key_Left);
    press_key(window.hwnd, Qt::Key_Left);
    look();  // a name
    // F3 on B's position takes frame 20 and 150 mm, F4 then 25 frames.
    press_key(window.hwnd, Qt::Key_Up);
    press_key(window.hwnd, Qt::Key_Up);
    // Two steps right lead from the name in column 2 back to the position in column 4, now on B's
    // row.
    press_key(window.hwnd, Qt::Key_Right);
    press_key(window.hwnd, Qt::Key_Right);
    // The typing is set up before F3 is pressed, because F3 waits for the entry. The keys spell
    // 20+150 and Enter.
    soon([&] {
      for (const int key : {Qt::Key_2, Qt::Key_0, Qt::Key_Plus, Qt::Key_1, Qt::Key_5, Qt::Key_0, Qt::Key_Return})
        press_key(window.hwnd, key);
    });
    press_key(window.hwnd, Qt::Key_F3);
    settle_windows();
    // Read between the two keys, since F4 moves the same plane again.
    after_f3 = reference_plane_position(frame_plane);
    constexpr int frames_field = 52;
    when([] { return dialog_has_control(frames_field); },
         [] {
           auto* edit = qobject_cast<QLineEdit*>(dialog_control(frames_field));
           ASSERT_NE(edit, nullptr);
           edit->setFocus();
           // The selection makes the typed 25 replace what the field holds instead of being added
           // to it.
           edit->selectAll();
           QTest::keyClicks(edit, "25");
           click(popup_ok_button);
         });
    press_key(window.hwnd, Qt::Key_F4);
    settle_windows();
  });
  using functions = std::vector<bool>;
  // Each list reads: the menu, F2, F3, F4, F5. The position cells of Side and Skew lose F3 and F4,
  // and Skew's loses F5 too. The orientation and name cells lose F5 alone, even in Skew's row, so
  // the frame functions are greyed by position cells and not by the row.
  EXPECT_THAT(
      seen, testing::ElementsAre(functions{true, true, true, true, false}, functions{true, true, true, true, true},
                                 functions{true, true, false, false, true}, functions{true, true, false, false, false},
                                 functions{true, true, true, true, false}));
  // Frame 20 at 0.6 m gives 12 m, and 150 mm more gives 12.15 m.
  EXPECT_NEAR(after_f3, 12.15, 1e-9);
  EXPECT_NEAR(reference_plane_position(frame_plane), 15, 1e-9);
}

// Sends three entries to the same cell, two refused and one good, which also shows that a refusal
// does not stop the next entry.
TEST_F(PlaneDialogs, AFrameTypedAfterF3ThatIsNoNumberIsRefusedAndThePlaneStays) {
  ship_settings ship;
  ship.frames = {.present = true, .in_use = true, .change_frames = {}, .spacings = {0.6}, .frame_zero_position = 0};
  RV_reference_plane_class& plane = transverse_plane("B", 10);
  reference_plane_list_screen screen(false, false, nullptr);
  screen.limits = [](const RV_reference_plane_class&, double& lower, double& upper) {
    lower = -1e10;
    upper = 1e10;
  };
  scripted_user user;
  std::vector<double> kept;
  run_screen(screen, [&](window_info_type&, window_info_type& window) {
    for (int i = 1; i < 4; ++i) press_key(window.hwnd, Qt::Key_Right);  // B's position
    // A sign after the frame, a sign alone, and frame 20.
    for (const std::vector<int>& keys : {std::vector<int>{Qt::Key_5, Qt::Key_Minus, Qt::Key_Return},
                                         {Qt::Key_Minus, Qt::Key_Return},
                                         {Qt::Key_2, Qt::Key_0, Qt::Key_Return}}) {
      // The keys are copied into the function because it runs later, from within the entry that F3
      // opens.
      soon([&window, keys] {
        for (const int key : keys) press_key(window.hwnd, key);
      });
      press_key(window.hwnd, Qt::Key_F3);
      settle_windows();
      kept.push_back(reference_plane_position(plane));
    }
  });
  // The refused entries leave 10 m as it was; frame 20 then gives 20 x 0.6 = 12 m.
  EXPECT_THAT(kept, testing::ElementsAre(10, 10, testing::DoubleNear(12, 1e-9)));
  // The messages quote the typed text, one for each refused entry and none for frame 20.
  EXPECT_THAT(user.message_texts(), testing::ElementsAre(testing::HasSubstr("\"5-\""), testing::HasSubstr("\"-\"")));
}

// Calls the setters directly, without a table. Limits are distances that the plane may move from
// where it stands, not positions.
TEST_F(PlaneDialogs, ATypedRelativePositionIsHeldWithinTheLimitsAsAPosition) {
  RV_reference_plane_class& base = transverse_plane("B", 10);
  RV_reference_plane_class& moved = plane_measured_from(base, "M", 5);
  // The plane may move 1 m either way from 15 m.
  const reference_plane_limits limits = [](const RV_reference_plane_class&, double& lower, double& upper) {
    lower = -1;
    upper = 1;
  };
  // Wide limits, used to put the plane back at 15 m without being held.
  const reference_plane_limits no_limits = [](const RV_reference_plane_class&, double& lower, double& upper) {
    lower = -1e10;
    upper = 1e10;
  };
  struct row {
    // The typed distance from B, whether the setter must report a change, and the position in
    // metres that must result.
    double typed;
    bool changes;
    double position;
  };
  // Distances from B: 5.5 lies within reach, 9 beyond it, 5.00005 is no move, and -3 lies below.
  for (const row& each : {row{5.5, true, 15.5}, row{9, true, 16}, row{5.00005, false, 15}, row{-3, true, 14}}) {
    // Back to 5 m from B, or 15 m, before each row, since the limits count from where the plane
    // stands at that moment.
    set_reference_plane_relative_position(no_limits, 5, moved);
    // A typed 9 asks for 19 m and is held at 16; -3 asks for 7 m and is held at 14. Both still
    // count as changes. 5.00005 is 0.05 mm away, which is too little to count.
    EXPECT_EQ(set_reference_plane_relative_position(limits, each.typed, moved), each.changes) << each.typed;
    EXPECT_NEAR(reference_plane_position(moved), each.position, 1e-9) << each.typed;
    // Being held at a limit must not cut the plane loose from B.
    EXPECT_EQ(moved.equation.distance.reference, base.ID);
  }
  set_reference_plane_absolute_position(no_limits, 15, moved);
  // The absolute setter keeps the same limits: 100 m is held at 16, one metre from 15, and counts
  // as a change.
  EXPECT_TRUE(set_reference_plane_absolute_position(limits, 100, moved));
  EXPECT_NEAR(reference_plane_position(moved), 16, 1e-9);
  // Limits that cross leave the plane where it is.
  const reference_plane_limits crossed = [](const RV_reference_plane_class&, double& lower, double& upper) {
    lower = 1;
    upper = -1;
  };
  // With the lower limit above the upper there is no room to move, so the setter reports no
  // change.
  EXPECT_FALSE(set_reference_plane_absolute_position(crossed, 12, moved));
}

TEST_F(PlaneDialogs, TheAngledDialogTakesALengthByFramesWithF3AndMeasuresACoordinateWithF5) {
  ship_settings ship;
  ship.frames = {.present = true, .in_use = true, .change_frames = {}, .spacings = {0.6}, .frame_zero_position = 0};
  plane_boundary_record boundary;
  // The boundary points count from 1. The first has x = 10, the value that F3 replaces below.
  boundary[1] = RV_point_as_absolute_constraints(10, 0, 0);
  boundary[2] = RV_point_as_absolute_constraints(12, 2, 0);
  boundary[3] = RV_point_as_absolute_constraints(10, 0, 3);
  vector_type0 skew{};
  // Fills in the equation of the plane through the three points, from which the definition for the
  // screen is made.
  RV_plane_through_3_points(boundary[1], boundary[2], boundary[3], skew);
  RV_reference_plane_equation_type definition = RV_make_plane_equation(skew);
  std::string name = "Skew";
  angled_plane_screen screen("Angled", boundary, definition, name);
  bool measured = false;
  run_screen(screen, [&](window_info_type&, window_info_type& window) {
    // One step right of the start is the x of the first point, a length that can be given in
    // frames.
    press_key(window.hwnd, Qt::Key_Right);
    soon([&] {
      for (const int key : {Qt::Key_2, Qt::Key_5, Qt::Key_Return}) press_key(window.hwnd, key);
    });
    press_key(window.hwnd, Qt::Key_F3);
    settle_windows();
    press_key(window.hwnd, Qt::Key_Right);
    // The window is cancelled, so this shows only that F5 opens it on the next coordinate.
    in_measurement_window([&] {
      measured = true;
      click(cancel_button);
    });
    press_key(window.hwnd, Qt::Key_F5);
    settle_windows();
  });
  // Frame 25 at 0.6 m spacing is 15 m, in place of the 10 m it started with.
  EXPECT_NEAR(screen.point(1).x, 15, 1e-9);
  EXPECT_TRUE(measured);
}

// Runs typed texts through the edit and checks both the stored value and the text that the cell
// shows for it.
TEST(BoundaryValueCells, TypedValuesBecomeInfiniteBeyondTheLimitsOfTheirAxis) {
  struct row {
    // The axis, which also chooses the principal plane that the value is measured from. The rows
    // below show a limit of 1500 on axis 0 and of 500 either way on axes 1 and 2.
    int index;
    // Set in the rows that type "inf" outright. A number beyond the limit becomes infinite without
    // it.
    bool allow_infinite;
    const char* typed;
    RV_oneindig_type kind;
    // The stored number: an infinite value holds the limit of its axis with its sign, so 2000 is
    // kept as 1500 and -600 as -500.
    double absolute;
    const char* cell;
  };
  const row rows[] = {
      {0, false, "2000", RV_oneindig_type::plus_infinite, 1500, "    Infinite"},
      {2, false, "-600", RV_oneindig_type::minus_infinite, -500, "   -Infinite"},
      {1, true, "inf", RV_oneindig_type::plus_infinite, 500, "    Infinite"},
      {1, true, "-inf", RV_oneindig_type::minus_infinite, -500, "   -Infinite"},
      {0, false, "12.5", RV_oneindig_type::finite, 12.5, "      12.500"},
  };
  for (const row& each : rows) {
    RV_extended_real_type value;
    value.reference = principal_reference(each.index);
    EXPECT_TRUE(edit_boundary_value(boundary_edit::typed, each.typed, {}, false, each.allow_infinite, false, each.index,
                                    value));
    EXPECT_EQ(value.kind, each.kind) << each.typed;
    EXPECT_DOUBLE_EQ(value.value, each.absolute) << each.typed;
    // The texts are filled out on the left to 12 characters: "Infinite" gets four spaces and
    // "12.500" six.
    const boundary_value_texts texts = boundary_value_text(12, value);
    EXPECT_EQ(texts.cell, each.cell) << each.typed;
    // The unit follows a finite value; an infinite one reads the same in both texts.
    EXPECT_EQ(texts.value, each.kind == RV_oneindig_type::finite ? std::string(each.cell) + " m" : each.cell);
  }
  // An x opens the measurement, whereas an o counts as typing.
  EXPECT_EQ(boundary_edit_of_key('x'), boundary_edit::measure);
  EXPECT_EQ(boundary_edit_of_key('o'), boundary_edit::typed);
}

// Covers a word, a sign alone, a sum and a number with its unit. Each must be refused with a
// message.
TEST(BoundaryValueCells, ATypedTextThatIsNoNumberLeavesTheValueAsItWas) {
  scripted_user user;
  for (const char* typed : {"abc", "-", "1-2", "12 m"}) {
    RV_extended_real_type value;
    value.reference = principal_reference(0);
    value.kind = RV_oneindig_type::finite;
    // The value starts at 60, which none of the texts could give, so any change would show.
    RV_set_absolute_position(value, 60, -1);
    EXPECT_FALSE(edit_boundary_value(boundary_edit::typed, typed, {}, false, false, false, 0, value)) << typed;
    EXPECT_DOUBLE_EQ(RV_absolute_value(value, -1), 60) << typed;
  }
  // Four texts and four messages.
  EXPECT_EQ(user.messages.size(), 4U);
}

// Coordinates lie in their point at 0 to 2, and the checks show that the partner of 1 and of 2 is
// 0. An edit gives a partner without a kind the finite value 0.
TEST(BoundaryValueCells, AnEditedCoordinateGivesItsPointsPartnerValueAKindAndAValueAloneHasNone) {
  RV_point point;  // nothing given yet
  EXPECT_TRUE(edit_boundary_value(boundary_edit::typed, "2.5", {}, false, false, false, 1, point[1]));
  EXPECT_EQ(point[1].kind, RV_oneindig_type::finite);
  EXPECT_EQ(point[0].kind, RV_oneindig_type::finite);
  EXPECT_DOUBLE_EQ(point[0].value, 0);
  // The third coordinate was neither edited nor the partner, so it stays unset.
  EXPECT_EQ(point[2].kind, RV_oneindig_type::not_set);
  // An infinite partner stays infinite; an empty text changes nothing but the partner's missing kind.
  RV_point copy = point;
  // Works on a copy, which keeps the point's own first coordinate finite for the step after this.
  copy[0].kind = RV_oneindig_type::not_set;
  // Reports a change although nothing was typed, because the partner went from unset to finite.
  EXPECT_TRUE(edit_boundary_value(boundary_edit::typed, "", {}, false, false, false, 2, copy[2]));
  EXPECT_EQ(copy[0].kind, RV_oneindig_type::finite);
  EXPECT_EQ(copy[2].kind, RV_oneindig_type::not_set);
  // A partner that already has a kind, here infinite, must be left alone.
  point[0].kind = RV_oneindig_type::plus_infinite;
  EXPECT_TRUE(edit_boundary_value(boundary_edit::typed, "1", {}, false, false, false, 2, point[2]));
  EXPECT_EQ(point[0].kind, RV_oneindig_type::plus_infinite);
  // This value stands outside a point, so there is no partner to give and the answer is null.
  RV_extended_real_type alone;
  EXPECT_EQ(RV_partner_value(alone), nullptr);
  EXPECT_EQ(RV_partner_value(point[2]), &point[0]);
}

TEST_F(PlaneDialogs, ARelativeBoundaryValueShowsItsPlaneInTheCellAndTheStatusBar) {
  RV_reference_plane_class& frame = transverse_plane("FR10", 10);
  RV_extended_real_type value;
  value.kind = RV_oneindig_type::finite;
  value.reference = frame.ID;
  // Sets the position at 12.5 m along the ship, which is 2.5 m beyond the plane that the value is
  // measured from.
  RV_set_absolute_position(value, 12.5, -1);
  const boundary_value_texts texts = boundary_value_text(14, value);
  // Shows the full 12.5 m and not the 2.5 m from FR10, filled out to 14 characters before the
  // unit.
  EXPECT_EQ(texts.value, "        12.500 m");
  // The cell has the plane's abbreviation, while the text for the status bar gives its name,
  // "Frame FR10".
  EXPECT_NE(texts.cell.find("FR10"), std::string::npos);
  EXPECT_NE(texts.reference.find("Frame FR10"), std::string::npos);
}

// Compares what the table draws with where its scroll bar lies, to catch a last row hidden partly
// behind the bar.
TEST_F(PlaneDialogs, AfterCtrlEndTheLastPlaneStandsWholeAboveTheScrollBar) {
  // Planes T1 to T60 at 1 to 60 m, enough rows that the table has to scroll to the last.
  for (int plane = 1; plane <= 60; ++plane) transverse_plane(("T" + std::to_string(plane)).c_str(), plane);
  reference_plane_list_screen screen(false, false, nullptr);
  // Stays 0 when no visible horizontal bar is found, which the check after the run reports.
  int bar_top = 0;
  std::vector<pixel_rect> last_row;
  run_screen(screen, [&](window_info_type&, window_info_type& window) {
    press_key(window.hwnd, Qt::Key_End, true);
    settle_windows();
    for (const auto* bar : qt_widget(window.hwnd)->findChildren<QScrollBar*>())
      if (bar->orientation() == Qt::Horizontal && bar->isVisible()) bar_top = bar->geometry().top();
    // Looks for the whole text "T60", the abbreviation; the name cell reads "Frame T60" and does
    // not match.
    for (const genmenu_drawn_cell& cell : genmenu_drawn_cells(window))
      if (cell.text == "T60") last_row.push_back(cell.cell);
  });
  ASSERT_GT(bar_top, 0) << "the table has its horizontal scroll bar";
  // Exactly one match is needed before its rectangle is used: none would mean that the row was not
  // drawn.
  ASSERT_EQ(last_row.size(), 1U) << "the last plane is in view";
  // The row may touch the top of the bar but not reach below it.
  EXPECT_LE(last_row[0].bottom, bar_top);
}

}  // namespace
}  // namespace sombrelk
