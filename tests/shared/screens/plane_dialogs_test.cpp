// The plane screens of the layout on the real backend: the reference-plane list in its table window and the
// measurement window as a modal dialog, driven by keys, clicks and typing.

#include <gmock/gmock.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTest>
#include <filesystem>
#include <functional>
#include <string>

#include "geom/plane.hpp"
#include "layout/compartments/compartment.hpp"
#include "layout/constraints/constraint_list.hpp"
#include "layout/planes/physical_planes.hpp"
#include "layout/planes/plane_names.hpp"
#include "layout/planes/reference_plane_edits.hpp"
#include "screens/layout/angled_plane_dialog.hpp"
#include "screens/layout/boundary_value_cells.hpp"
#include "screens/layout/measurement_window.hpp"
#include "screens/layout/plane_position_dialogs.hpp"
#include "screens/layout/plane_property_menu.hpp"
#include "screens/layout/reference_plane_list.hpp"
#include "screens/table/table_runner.hpp"
#include "tests/shared/screens/plane_screens.hpp"
#include "tests/shared/ui/qt_driver.hpp"
#include "tests/support/scripted_user.hpp"
#include "ui/table/table_screen.hpp"

namespace sombrelk {
namespace {

using namespace plane_screens;

// The value starts at 12.5 m absolute, and choosing a plane changes only how it is expressed:
// measured from FR40 at 40 m it becomes 12.5 - 40 = -27.5. FR10 is there so that the search has a
// wrong plane it could return.
TEST_F(PlaneDialogs, ThePointWindowShowsShortNumbersAndFindsAPlaneByItsAbbreviationInAnyCase) {
  transverse_plane("FR10", 10);
  transverse_plane("FR40", 40);
  RV_extended_real_type value;
  value.kind = RV_oneindig_type::finite;
  RV_set_value_and_resolve(value, 12.5, -1);
  int axis = 0;
  std::string shown_absolute;
  std::string shown_relative;
  // The steps are handed over before the window opens, because the call that opens it returns only
  // once one of them has closed it. They run while that call waits, so the locals they capture by
  // reference are still alive.
  in_measurement_window([&] {
    shown_absolute = text_of(absolute_metres);
    click(relative_option);
    // Typing the abbreviation does not yet pick the plane; Find does, so the relative field is
    // read after that click. The lower case is deliberate, as the plane is called FR40.
    retype(abbreviation_list, "fr40");
    click(find_button);
    shown_relative = text_of(relative_metres);
    click(ok_button);
  });
  const auto result =
      relative_measurement_window({.title = "Point", .axis = &axis, .mode = -1, .angled_references = true}, value);
  EXPECT_EQ(result, measurement_result::confirmed);
  EXPECT_EQ(shown_absolute, "12.5");
  EXPECT_EQ(shown_relative, "-27.5");
  // The value is now measured from FR40 and still lies where it lay.
  EXPECT_EQ(value.reference, RV_find_reference_plane_by_abbreviation("FR40")->ID);
  EXPECT_DOUBLE_EQ(RV_absolute_value(value, -1), 12.5);
  EXPECT_DOUBLE_EQ(value.value, -27.5);
}

// Each row opens the window on a stored distance, reads what is shown, types another number and
// checks what is stored back. The rows vary mode and axis, because the sign depends on the first
// and must not depend on the second.
TEST_F(PlaneDialogs, APlaneDistanceIsShownAlongTheAxisAndFarValuesBecomeInfinite) {
  struct row {
    // With mode 1 the model holds the position with its sign turned, as a plane's distance does:
    // -20 is shown as 20, and a typed 21 is stored as -21. With mode -1 the number is stored as it
    // is shown.
    int mode;
    int axis;
    double distance;  // as the model holds it
    const char* shown;
    const char* typed;
    RV_oneindig_type kind;
    double stored;
  };
  // The two middle rows type numbers far outside the model. 2000 makes the kind plus_infinite and
  // -600 makes it minus_infinite, yet the number itself stays in the value. 21 and 3 remain
  // finite.
  const row rows[] = {
      {1, 0, -20, "20", "21", RV_oneindig_type::finite, -21},
      {-1, 0, 0, "0", "2000", RV_oneindig_type::plus_infinite, 2000},
      {-1, 1, 3, "3", "-600", RV_oneindig_type::minus_infinite, -600},
      {1, 2, 0.25, "-0.25", "3", RV_oneindig_type::finite, -3},
  };
  for (const row& each : rows) {
    RV_extended_real_type value;
    value.kind = RV_oneindig_type::finite;
    RV_set_value_and_resolve(value, each.distance, each.mode);
    int axis = each.axis;
    std::string shown;
    in_measurement_window([&] {
      shown = text_of(absolute_metres);
      retype(absolute_metres, each.typed);
      click(ok_button);
    });
    EXPECT_EQ(relative_measurement_window({.title = "Value", .axis = &axis, .mode = each.mode}, value),
              measurement_result::confirmed);
    EXPECT_EQ(shown, each.shown) << each.typed;
    EXPECT_EQ(value.kind, each.kind) << each.typed;
    EXPECT_DOUBLE_EQ(value.value, each.stored) << each.typed;
  }
}

// C is measured from E and G from C, so G depends on E through one step in between. Measuring E
// from any of the three would close a circle of references, which leaves FREE as the single plane
// to offer.
TEST_F(PlaneDialogs, TheEditedPlaneAndThePlanesMeasuredFromItAreNeverOffered) {
  RV_reference_plane_class& edited = transverse_plane("E", 10);
  RV_reference_plane_class& child = plane_measured_from(edited, "C", 2);
  plane_measured_from(child, "G", 2);
  transverse_plane("FREE", 30);
  QStringList offered;
  in_measurement_window([&] {
    // The cast gives null when the control is not a combo box, and the loop then adds nothing.
    // Cancel is still clicked, so the window closes and the test fails on the empty list instead
    // of hanging.
    auto* list = qobject_cast<QComboBox*>(dialog_control(abbreviation_list));
    for (int i = 0; list && i < list->count(); ++i) offered << list->itemText(i);
    click(cancel_button);
  });
  int axis = 0;
  std::string name = "E";
  // The window works on a copy of the distance, while the plane itself is passed along so that it
  // and its dependants can be kept off the list.
  RV_extended_real_type distance = edited.equation.distance;
  EXPECT_EQ(relative_measurement_window(
                {.edited_plane = &edited, .name = &name, .title = "E", .axis = &axis, .reference_plane_value = true},
                distance),
            measurement_result::unchanged);
  EXPECT_EQ(offered, QStringList{"FREE"});
}

// The text is the digit 1 followed by a capital letter O. The first OK is refused with one message
// that quotes the text, and the field falls back to 4; the second OK then confirms that 4.
TEST_F(PlaneDialogs, APositionThatIsNoNumberIsRefusedWhenTheFieldIsDoneWithAndThePositionStays) {
  scripted_user user;
  RV_extended_real_type value;
  value.kind = RV_oneindig_type::finite;
  RV_set_value_and_resolve(value, 4, -1);
  int axis = 0;
  // Both texts have to be picked up while the window is open, since its controls can no longer be
  // read once the call has returned.
  std::string while_typed, after_refusal;
  bool still_open = false;
  in_measurement_window([&] {
    retype(absolute_metres, "1O");  // the frames follow the "1", and stay there while the text is none
    while_typed = text_of(absolute_frames);
    click(ok_button);  // refused: the window stays, with the position that stood before
    settle_windows();
    still_open = dialog_has_control(ok_button);
    after_refusal = text_of(absolute_metres);
    click(ok_button);
  });
  EXPECT_EQ(relative_measurement_window({.title = "Length", .axis = &axis, .mode = -1}, value),
            measurement_result::confirmed);
  EXPECT_EQ(while_typed, "1");
  EXPECT_TRUE(still_open);
  EXPECT_EQ(after_refusal, "4");
  EXPECT_DOUBLE_EQ(value.value, 4);
  ASSERT_EQ(user.messages.size(), 1U);
  EXPECT_NE(user.messages[0].text.find("\"1O\""), std::string::npos) << user.messages[0].text;
}

// Two rules in one pass. Without user planes the relative option gives a message and the window
// stays absolute, so the typed 6 still counts. The close box then asks its question, and the
// scripted answer is yes.
TEST_F(PlaneDialogs, RelativeWithoutPlanesIsRefusedAndTheCloseBoxAsksWhetherToKeepTheChange) {
  scripted_user user;
  user.answers = {true};
  RV_extended_real_type value;
  value.kind = RV_oneindig_type::finite;
  RV_set_value_and_resolve(value, 4, -1);
  int axis = 2;
  in_measurement_window([&] {
    click(relative_option);
    retype(absolute_metres, "6");
    close_by_close_box();
  });
  // Leaving by the close box returns unchanged even when the answer keeps the data, so the new
  // value is checked separately: it is 6, still measured from the principal plane of axis 2.
  EXPECT_EQ(relative_measurement_window({.title = "Height", .axis = &axis, .mode = -1}, value),
            measurement_result::unchanged);
  ASSERT_EQ(user.messages.size(), 1U);
  EXPECT_EQ(user.messages[0].text, "There are no usable reference planes, so relative measurements are not possible.");
  ASSERT_EQ(user.questions.size(), 1U);
  EXPECT_EQ(user.questions[0].text, "Keep the modified data?");
  EXPECT_DOUBLE_EQ(RV_absolute_value(value, -1), 6);
  EXPECT_EQ(value.reference, principal_reference(2));
}

// The first run builds two planes, moves the second and tries to remove the first while it is in
// use; the second run removes both. Every step that opens a measurement window has its answer
// registered beforehand, because the menu choice or key press sets that window off.
TEST_F(PlaneDialogs, ThePlaneListMakesMovesAndRemovesPlanesThroughItsDialogs) {
  scripted_user user;
  reference_plane_list_screen screen(false, false, nullptr);
  // The screen asks this callback how far a plane may move. The range is wide enough that no
  // position typed in this test falls outside it.
  screen.limits = [](const RV_reference_plane_class&, double& lower, double& upper) {
    lower = -1e10;
    upper = 1e10;
  };
  std::string relative_shown_absolute;
  run_screen(screen, [&](window_info_type& frame, window_info_type& window) {
    // A first plane at 10 m, absolutely.
    in_measurement_window([] {
      retype(absolute_metres, "10");
      click(ok_button);
    });
    choose(frame, "Insert");
    settle_windows();
    // A second one 5 m forward of it.
    in_measurement_window([] {
      // No plane is picked here: the first plane is the only one there is, and it becomes the
      // reference. The new plane therefore lies at 10 + 5 = 15 m, which is also the number that
      // goes into its name.
      click(relative_option);
      retype(relative_metres, "5");
      click(ok_button);
    });
    choose(frame, "New");
    settle_windows();
    // The second one moved to 7 m from the first, in the measurement window that Enter on its relative position
    // opens.
    press_key(window.hwnd, Qt::Key_Down);
    // Four steps to the right lead from column 1 to column 5, the relative position. One more
    // step, taken further down on the row above, reaches column 6, the use of the plane.
    for (int i = 1; i < 5; ++i) press_key(window.hwnd, Qt::Key_Right);
    in_measurement_window([&] {
      retype(relative_metres, "7");
      // Read before OK, this shows that the absolute field follows the relative one while typing:
      // 10 + 7 = 17.
      relative_shown_absolute = text_of(absolute_metres);
      click(ok_button);
    });
    press_key(window.hwnd, Qt::Key_Return);
    settle_windows();
    // Enter on the use of the first plane shows what is measured from it.
    press_key(window.hwnd, Qt::Key_Up);
    press_key(window.hwnd, Qt::Key_Right);
    press_key(window.hwnd, Qt::Key_Return);
    settle_windows();
    // The first plane is used by the second and stays; the second goes, and then the first.
    choose(frame, "Remove");
    settle_windows();
    EXPECT_EQ(RV_number_of_user_reference_planes(), 2);
  });
  // The planes are dereferenced by number below, so the test stops here when there are not exactly
  // two.
  ASSERT_EQ(RV_number_of_user_reference_planes(), 2);
  RV_reference_plane_class& first = *RV_reference_plane(1);
  RV_reference_plane_class& second = *RV_reference_plane(2);
  EXPECT_EQ(std::string(first.name), "transverse plane (10.000)");
  EXPECT_EQ(std::string(first.abbreviation), "T10.000");
  // The name was made from the position at creation and does not follow the move: it still says
  // 15.000 while the plane lies at 17 m.
  EXPECT_EQ(std::string(second.name), "transverse plane (15.000)");
  EXPECT_EQ(second.equation.distance.reference, first.ID);
  EXPECT_DOUBLE_EQ(reference_plane_position(first), 10);
  EXPECT_DOUBLE_EQ(reference_plane_position(second), 17);
  EXPECT_EQ(relative_shown_absolute, "17");
  // Column 6 counts the planes measured from the one in the row. The second plane refers to the
  // first, hence 1x in row 1 and No in row 2.
  EXPECT_EQ(screen.cell(1, 6).text, "1x");
  EXPECT_EQ(screen.cell(2, 6).text, " No");
  ASSERT_EQ(user.messages.size(), 1U);
  EXPECT_EQ(user.messages[0].text, "This reference plane is referred to 1 time(s), and cannot be removed.");
  ASSERT_EQ(user.windows.size(), 1U);
  EXPECT_EQ(user.windows[0].title, "Use of reference plane transverse plane (10.000)");
  EXPECT_EQ(user.windows[0].text, "Reference plane transverse plane (15.000): 1 time(s)\r\n");

  // The order of removal matters. Down goes to the second plane, which nothing refers to; once it
  // is gone the first is no longer in use, so the next Remove can take it as well.
  run_screen(screen, [&](window_info_type& frame, window_info_type& window) {
    press_key(window.hwnd, Qt::Key_Down);
    choose(frame, "Remove");
    settle_windows();
    choose(frame, "Remove");
    settle_windows();
  });
  EXPECT_EQ(RV_number_of_user_reference_planes(), 0);
}

// The list is built with its first argument true, which limits changes to planes marked as new,
// and with a pointer to the plane to highlight. OLD is row 1 and NEW is row 2, in the order in
// which they were made.
TEST_F(PlaneDialogs, ARestrictedListChangesOnlyNewPlanesAndHighlightsTheCallersPlane) {
  RV_reference_plane_class& old_plane = transverse_plane("OLD", 5);
  RV_reference_plane_class& made = transverse_plane("NEW", 6);
  set_reference_plane_new(made, true);
  const reference_plane_list_screen list(true, false, &made);
  EXPECT_FALSE(list.editable(old_plane));
  EXPECT_TRUE(list.editable(made));
  // Palette colour 8 (dark blue) for positions that may not be changed, 6 (light blue) for the highlighted row.
  ASSERT_TRUE(list.cell(1, 4).colours.has_value());
  // The high byte of these colours is blue: 0x7F0000 is the dark blue and 0xFF7F7F the light one.
  // Row 1 has the dark colour on its position but none on its name, so the mark belongs to the
  // cell and not to the row.
  EXPECT_EQ(list.cell(1, 4).colours->text, 0x7F0000U);
  EXPECT_EQ(list.cell(1, 4).input, cell_input::plain);
  EXPECT_FALSE(list.cell(1, 2).colours.has_value());
  ASSERT_TRUE(list.cell(2, 2).colours.has_value());
  EXPECT_EQ(list.cell(2, 2).colours->text, 0xFF7F7FU);
  EXPECT_EQ(list.cell(2, 4).input, cell_input::value);
}

// The planes are made in the order C, A, B, and their names sort differently from their positions.
// Each possible order is thus a different string, and going back one sort cannot be mistaken for
// going back to the start.
TEST_F(PlaneDialogs, SortingTwiceAndUndoingBringsBackTheOrderBeforeTheSecondSort) {
  transverse_plane("C", 30).name = "beta";
  transverse_plane("A", 10).name = "gamma";
  transverse_plane("B", 20).name = "alpha";
  // Joins the abbreviations in list order. Planes are numbered from 1 up to and including the
  // count.
  const auto order = [] {
    std::string letters;
    for (std::int32_t i = 1; i <= RV_number_of_user_reference_planes(); ++i)
      letters += std::string(RV_reference_plane(i)->abbreviation);
    return letters;
  };
  // The argument is the column to sort on. Column 4 puts 10, 20 and 30 m in order and gives ABC;
  // column 2 puts alpha, beta and gamma in order and gives BCA.
  sort_reference_planes(4);
  EXPECT_EQ(order(), "ABC");
  sort_reference_planes(2);
  EXPECT_EQ(order(), "BCA");
  // Zero stands for undo and brings back ABC, the order that the second sort found, rather than
  // CAB, the order of creation.
  sort_reference_planes(0);
  EXPECT_EQ(order(), "ABC");
}

TEST_F(PlaneDialogs, ThePropertyMenuOfAPhysicalPlaneSizesItsWindowAndDerivesTheWeightOfThePlate) {
  auto plane = FV_new_physical_plane(false);
  plane_property_screen menu(physical_plane_properties(*plane, {}));
  // There are ten fixed rows and one more for each constraint, so 12 constraints give 22. The
  // height does not keep pace: 10 rows give 15, but 22 rows give 25 and not 27.
  EXPECT_EQ(menu.row_count(), 10);
  EXPECT_EQ(menu.window_height(), 15);
  plane->constraints.count = 12;
  plane_property_screen full(physical_plane_properties(*plane, {}));
  EXPECT_EQ(full.row_count(), 22);
  EXPECT_EQ(full.window_height(), 25);
  // Row 11 is the first after the fixed ones and shows constraint 1. Raising the count alone
  // assigns no constraint, so its value is a dash.
  EXPECT_EQ(full.cell(11, 1).text, "Constraint nr.  1");
  EXPECT_EQ(full.cell(11, 2).text, "-");

  float thickness = 0;
  float weight = 0;
  // With the weight still zero it is derived from the thickness: 0.01 gives 0.078, a factor of
  // 7.8.
  set_plate_thickness("0.01", thickness, weight);
  EXPECT_FLOAT_EQ(weight, 0.078F);
  // A weight that is already filled in is kept. The thickness becomes 0.02, but the weight stays
  // 0.078 and does not become 0.156, so a weight entered by the user survives a change of
  // thickness.
  set_plate_thickness("0.02", thickness, weight);
  EXPECT_FLOAT_EQ(thickness, 0.02F);
  EXPECT_FLOAT_EQ(weight, 0.078F);

  RV_reference_plane_class& reference = transverse_plane("R", 4);
  // A name and a definition are enough for a menu of five rows. The plane lies at an absolute 4 m,
  // so the relative position in row 5 is a dash and takes no input.
  plane_property_screen five(
      plane_properties{.name = [] { return std::string("R"); }, .definition = &reference.equation});
  EXPECT_EQ(five.row_count(), 5);
  EXPECT_EQ(five.cell(2, 1).text, "Abbreviation");
  EXPECT_EQ(five.cell(4, 2).text, "4.000");
  EXPECT_EQ(five.cell(5, 2).text, "-");
  EXPECT_EQ(five.cell(5, 2).input, cell_input::plain);
}

/// Chooses the item of the modal dialog's menu whose text, without its ampersand, is `text`; false when none.
bool choose_in_dialog(const QString& text) {
  // A modal dialog has to be open when this is called. The match is case-sensitive, and a disabled
  // item counts as found too, so true means that the item is there, not that it did something.
  for (QAction* action : modal_dialog()->findChildren<QAction*>())
    if (action->text().remove('&') == text) {
      action->trigger();
      return true;
    }
  return false;
}

// E lies 3 m from B. Asking for an angled plane brings a message and leads back to the measurement
// window, where Cancel ends the edit; the position is still 10 + 3 = 13.
TEST_F(PlaneDialogs, APlaneMeasuredFromAnotherCannotTurnAngledAndStaysInTheWindow) {
  scripted_user user;
  RV_reference_plane_class& base = transverse_plane("B", 10);
  RV_reference_plane_class& edited = plane_measured_from(base, "E", 3);
  plane_boundary_record boundary;
  std::string name = "E";
  int windows = 0;
  bool angled_offered = false;
  std::function<void()> answer = [&] {
    ++windows;
    if (windows == 1) {
      angled_offered = choose_in_dialog("anGled");
      // After the refusal a window is waiting again, so a second answer is needed or the edit
      // would never return. The counter reaching 2 proves that this second round took place.
      in_measurement_window([&] {
        ++windows;
        click(cancel_button);
      });
    }
  };
  in_measurement_window(answer);
  EXPECT_FALSE(edit_existing_plane_position(name, false, false, "E", &boundary, edited.equation, &edited));
  EXPECT_TRUE(angled_offered);
  EXPECT_EQ(windows, 2);
  ASSERT_EQ(user.messages.size(), 1U);
  EXPECT_EQ(user.messages[0].text, "This plane is defined relatively, so it cannot be toggled into an angled plane");
  EXPECT_DOUBLE_EQ(reference_plane_position(edited), 13);
}

/// The top-level window titled `title` that is shown, or null.
QWidget* shown_window(const QString& title) {
  // A part of the title is enough, and hidden windows are skipped. When several windows match, the
  // first in Qt's list is returned, so the text must be distinctive.
  for (QWidget* window : QApplication::topLevelWidgets())
    if (window->isVisible() && window->windowTitle().contains(title)) return window;
  return nullptr;
}

// Works on the window given, which may not be null, whereas choose_in_dialog takes the modal
// dialog. Disabled items are passed over, so false means either no such item or none that can be
// used now.
bool trigger(QWidget* window, const QString& text) {
  for (QAction* action : window->findChildren<QAction*>())
    if (action->text().remove('&') == text && action->isEnabled()) {
      action->trigger();
      return true;
    }
  return false;
}

// Looks without triggering anything, so a test can ask whether an item is offered without setting
// it off.
bool dialog_menu_has(const QString& text) {
  for (QAction* action : modal_dialog()->findChildren<QAction*>())
    if (action->text().remove('&') == text) return true;
  return false;
}

// The steps are nested in the order in which the windows appear: measurement window, plane list, a
// second measurement window for the new plane, the list again, and the first window once more.
// Each level registers the answer to the next before it does what brings that one up.
TEST_F(PlaneDialogs, TheWindowsListMakesPlanesThatTheWindowThenOffersAndKeepsTheOthers) {
  scripted_user user;
  transverse_plane("FR10", 10);
  RV_extended_real_type value;
  value.kind = RV_oneindig_type::finite;
  RV_set_value_and_resolve(value, 26, -1);
  bool outer_menu = false;
  // Starts as true, the opposite of what is expected, so that the check fails if the inner window
  // never appears. The outer flag starts as false for the same reason.
  bool inner_menu = true;
  QStringList offered;
  in_measurement_window([&] {
    outer_menu = choose_in_dialog("Edit refplane");
    when([] { return shown_window("Reference planes") != nullptr; },
         [&] {
           QWidget* list = shown_window("Reference planes");
           // The plane that was there before may not be removed from here.
           trigger(list, "Remove");
           in_measurement_window([&] {
             inner_menu = dialog_menu_has("Edit refplane");
             retype(absolute_metres, "20");
             click(ok_button);
             // Waits for two things: the list is visible and the inner measurement window has
             // gone. With the list alone the condition could already hold while that window was
             // still open.
             when([] { return shown_window("Reference planes") != nullptr && !modal_dialog(); },
                  [&] {
                    // Back in the window, the new plane is offered and the value is measured from it.
                    in_measurement_window([&] {
                      click(relative_option);
                      auto* planes = qobject_cast<QComboBox*>(dialog_control(abbreviation_list));
                      for (int i = 0; planes && i < planes->count(); ++i) offered << planes->itemText(i);
                      retype(abbreviation_list, "T20.000");
                      click(find_button);
                      click(ok_button);
                    });
                    // Quitting the list brings the first window back, so this comes after the
                    // answer for that window has been registered.
                    trigger(shown_window("Reference planes"), "Quit");
                  });
           });
           // Insert opens the inner window and therefore comes last, once its answer is in place.
           trigger(list, "Insert");
         });
  });
  int axis = 0;
  EXPECT_EQ(relative_measurement_window({.title = "Point", .axis = &axis, .mode = -1}, value),
            measurement_result::confirmed);
  EXPECT_TRUE(outer_menu);
  EXPECT_FALSE(inner_menu);
  EXPECT_EQ(RV_number_of_user_reference_planes(), 2);
  // The new plane stands before FR10 in the list. The value stays at 26 m and is now measured from
  // 20 m, which gives the 6 checked below.
  EXPECT_EQ(offered, (QStringList{"T20.000", "FR10"}));
  ASSERT_FALSE(user.messages.empty());
  EXPECT_EQ(user.messages[0].text,
            "From this location in the program, inthis menu no (already existing) reference plane can be removed");
  EXPECT_EQ(value.reference, RV_find_reference_plane_by_abbreviation("T20.000")->ID);
  EXPECT_DOUBLE_EQ(value.value, 6);
}

TEST_F(PlaneDialogs, TheAngledDialogSpreadsCoincidingPointsAndTurnsAPlaneOnAnAxisWithoutAsking) {
  scripted_user user;
  plane_boundary_record boundary;
  // Three equal points determine no plane. The screen has to take the plane from the definition
  // and choose B and C itself.
  for (int i = 1; i <= 3; ++i) boundary[i] = RV_point_as_absolute_constraints(20, 0, 0);
  // The four numbers are the coefficients of 1x + 0y + 0z - 20 = 0, the plane at x = 20. It
  // already stands square to an axis, which is why turning it asks nothing.
  RV_reference_plane_equation_type definition = RV_make_plane_equation({1, 0, 0, -20});
  std::string name = "Skew";
  angled_plane_screen screen("Angled", boundary, definition, name);
  // B and C lie one metre from A in the plane, so the three give the plane back.
  EXPECT_NEAR(vector_length(vector_subtract(screen.point(2), screen.point(1))), 1, 1e-12);
  EXPECT_NEAR(vector_length(vector_subtract(screen.point(3), screen.point(1))), 1, 1e-12);
  EXPECT_EQ(screen.cell(2, 5).text, "   0.00000");
  run_screen(screen, [&](window_info_type& frame, window_info_type&) { choose(frame, "Orthonogal"); });
  EXPECT_EQ(screen.result(), angled_plane_result::made_orthogonal);
  EXPECT_TRUE(user.questions.empty());
  EXPECT_NEAR(plane_signed_offset(RV_plane_equation(definition)), 20, 1e-12);
  // The caller's points hold the spread positions after the screen is left, not the three equal
  // ones that went in.
  EXPECT_NEAR(RV_absolute_coordinate(boundary[2][1]), screen.point(2).y, 1e-12);
}

// The three blocks share boundary, definition and name, so their order matters: the second block
// moves C to 9, and the third expects to find that 9 again after Cancel.
TEST_F(PlaneDialogs, TheAngledDialogReportsAChangedPointAndCancelKeepsTheCallersData) {
  const auto skew = [](plane_boundary_record& boundary) {
    boundary[1] = RV_point_as_absolute_constraints(10, 0, 0);
    boundary[2] = RV_point_as_absolute_constraints(12, 2, 0);
    boundary[3] = RV_point_as_absolute_constraints(10, 0, 3);
  };
  plane_boundary_record boundary;
  // The points lie on x - y = 10: 10 - 0, 12 - 2 and 10 - 0. The plane is parallel to the height
  // axis but oblique to the other two.
  skew(boundary);
  vector_type0 plane{};
  ASSERT_EQ(RV_plane_through_3_points(boundary[1], boundary[2], boundary[3], plane), plane_through_points_result::made);
  RV_reference_plane_equation_type definition = RV_make_plane_equation(plane);
  std::string name = "Skew";
  {
    angled_plane_screen unchanged("Angled", boundary, definition, name);
    run_screen(unchanged, [](window_info_type&, window_info_type&) {});
    EXPECT_EQ(unchanged.result(), angled_plane_result::unchanged);
  }
  {
    // Point C moves 1 m aft, off the plane; the plane is fitted through the points on leaving.
    angled_plane_screen moved("Angled", boundary, definition, name);
    run_screen(moved, [](window_info_type&, window_info_type& window) {
      press_key(window.hwnd, Qt::Key_Down);
      press_key(window.hwnd, Qt::Key_Down);
      // The keys are queued before F2 is pressed, because they are meant for the editor that F2
      // opens. F2 keeps the old text, so it is erased first; twenty backspaces are more than it
      // needs, and the surplus does nothing in an empty field.
      soon([&window] {
        for (int i = 0; i < 20; ++i) press_key(window.hwnd, Qt::Key_Backspace);
        press_key(window.hwnd, Qt::Key_9);
        press_key(window.hwnd, Qt::Key_Return);
      });
      press_key(window.hwnd, Qt::Key_Right);
      press_key(window.hwnd, Qt::Key_F2);
    });
    EXPECT_EQ(moved.result(), angled_plane_result::changed);
    EXPECT_NEAR(RV_absolute_coordinate(boundary[3][0]), 9, 1e-12);
    const vector_type0 fitted = RV_plane_equation(definition);
    // The moved C does not satisfy the old plane, as 9 - 0 is not 10 and the point lies about 0.7
    // m from it. A zero here therefore means that the plane was really fitted anew.
    EXPECT_NEAR(plane_value(fitted, vector_make(9, 0, 3)), 0, 1e-9);
  }
  {
    // A copy taken before the screen opens, since the screen works on the caller's definition by
    // reference.
    const RV_reference_plane_equation_type before = definition;
    angled_plane_screen cancelled("Angled", boundary, definition, name);
    // Cancel is offered once something was edited: here the name.
    run_screen(cancelled, [](window_info_type& frame, window_info_type& window) {
      // Three steps down pass A, B and C and end on the name in row 4.
      for (int i = 0; i < 3; ++i) press_key(window.hwnd, Qt::Key_Down);
      press_key(window.hwnd, Qt::Key_Right);
      soon([&window] {
        press_key(window.hwnd, Qt::Key_X);
        press_key(window.hwnd, Qt::Key_Return);
      });
      press_key(window.hwnd, Qt::Key_F2);
      press_key(window.hwnd, Qt::Key_Up);
      settle_windows();
      choose(frame, "Project");
      choose(frame, "Cancel");
    });
    EXPECT_EQ(name, "Skew");
    EXPECT_EQ(cancelled.result(), angled_plane_result::unchanged);
    // Compared exactly and not within a tolerance: cancelling has to give back the old number
    // itself, not one worked out again from the points.
    EXPECT_EQ(definition.distance.value, before.distance.value);
    EXPECT_NEAR(RV_absolute_coordinate(boundary[3][0]), 9, 1e-12);
  }
}

/// A picture of each plane screen with data in it, under a real X server.
TEST(Screenshot, PlaneScreensWithTheirData) {
  // The variable may be unset, and a string_view must not be made from a null pointer, so the null
  // test comes first. On any other platform the test is skipped, not failed.
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  if (!platform || std::string_view(platform) != "xcb") GTEST_SKIP() << "needs an X server (xvfb-run)";
  const std::filesystem::path folder(screenshot_folder());
  std::filesystem::create_directories(folder);
  // This test does not use the PlaneDialogs fixture, so it starts the session and empties the list
  // of reference planes itself.
  ui_session();
  RV_init_reference_planes();
  RV_reference_plane_class& aft = transverse_plane("FR10", 10);
  transverse_plane("FR40", 40);
  // This is the third plane made, which is why it is fetched as number 3 further down. It lies at
  // 10 + 2.4 = 12.4 m.
  plane_measured_from(aft, "FR12", 2.4);

  reference_plane_list_screen list(false, false, &aft);
  auto physical = FV_new_physical_plane(false);
  physical->name = "Bulkhead 12";
  physical->abbreviation = "B12";
  physical->plane_definition = aft.equation;
  physical->reals[0] = 0.012F;
  physical->reals[1] = 0.0936F;
  physical->constraints.count = 2;
  // The constraint list is global. A plane refers to an entry by its ID, here 7, and not by its
  // place in the list, here 1. The second of the plane's two constraints is left unassigned, so
  // the picture shows both cases.
  layout_constraints = {};
  layout_constraints.count = 1;
  layout_constraints.entries[1].name = "Engine room length";
  layout_constraints.entries[1].ID = 7;
  physical->constraints.constraint_IDs[1] = 7;
  plane_property_screen properties(physical_plane_properties(*physical, {}));
  plane_boundary_record boundary;
  boundary[1] = RV_point_as_absolute_constraints(60, 0, 2);
  boundary[2] = RV_point_as_absolute_constraints(62.5, 4, 2);
  boundary[3] = RV_point_as_absolute_constraints(60, 0, 8);
  vector_type0 skew{};
  RV_plane_through_3_points(boundary[1], boundary[2], boundary[3], skew);
  RV_reference_plane_equation_type skew_definition = RV_make_plane_equation(skew);
  std::string skew_name = "Collision bulkhead, raked";
  angled_plane_screen angled("Collision bulkhead", boundary, skew_definition, skew_name);
  for (const auto& [name, screen] : std::vector<std::pair<std::string, table_screen_model*>>{
           {"reference_plane_list", &list}, {"plane_properties", &properties}, {"angled_plane", &angled}}) {
    const auto picture = (folder / (name + ".png")).string();
    run_screen(*screen, [&](window_info_type& frame, window_info_type& window) {
      // Moves the cursor and lets the windows finish their work before the picture is taken.
      press_key(window.hwnd, Qt::Key_Down);
      settle_windows();
      EXPECT_TRUE(ui_session().backend().save_screenshot(frame.hwnd, picture)) << name;
    });
    // A file that is missing or unreadable loads as an empty image of width 0, so this also checks
    // that a picture was written.
    EXPECT_GT(QImage(QString::fromStdString(picture)).width(), 400) << name;
  }

  // A copy of the distance of FR12, so the plane itself is not what the window edits.
  RV_extended_real_type value = RV_reference_plane(3)->equation.distance;
  int axis = 0;
  std::string plane_name = "Frame FR12";
  const auto picture = (folder / "measurement_window.png").string();
  in_measurement_window([&] {
    settle_windows();
    EXPECT_TRUE(modal_dialog()->grab().save(QString::fromStdString(picture)));
    click(cancel_button);
  });
  relative_measurement_window({.edited_plane = RV_reference_plane(3),
                               .name = &plane_name,
                               .title = "FR12",
                               .axis = &axis,
                               .reference_plane_value = true,
                               .name_field = true,
                               .choose_axis = true},
                              value);
  EXPECT_GT(QImage(QString::fromStdString(picture)).width(), 300);
  // Without the fixture nothing else here clears the global planes and constraints, and tests that
  // run later in the same process would find them.
  RV_init_reference_planes();
  layout_constraints = {};
}

// The window's own keys: each does what its button, option or field order does, and Escape cancels outright.
TEST_F(PlaneDialogs, TheMeasurementWindowsKeysMoveBetweenFieldsFindAPlaneAndConfirm) {
  transverse_plane("FR10", 10);
  transverse_plane("FR40", 40);
  RV_extended_real_type value;
  value.kind = RV_oneindig_type::finite;
  RV_set_value_and_resolve(value, 12.5, -1);
  int axis = 0;
  bool relative_after_alt_r = false, frames_after_enter = false, list_after_enter = false;
  bool back_on_list = false, absolute_after_alt_a = false, relative_again = false;
  std::string found_offset, selected;
  in_measurement_window([&] {
    key_in_focus(Qt::Key_R, Qt::AltModifier);
    relative_after_alt_r = focus_on(relative_metres) && dialog_control(relative_metres)->isEnabled();
    key_in_focus(Qt::Key_Return);
    frames_after_enter = focus_on(relative_frames);
    key_in_focus(Qt::Key_Tab);
    list_after_enter = focus_on(abbreviation_list);
    // Ctrl-A selects the list's text, so that typing replaces it.
    key_in_focus(Qt::Key_A, Qt::ControlModifier);
    // The keys go to whatever has the focus, as they would for a user, and not to a named control.
    // Nothing may have the focus, in which case there is nothing to type into.
    if (QWidget* focused = QApplication::focusWidget()) QTest::keyClicks(focused, "fr40");
    key_in_focus(Qt::Key_Z, Qt::AltModifier);
    // Finding FR40 gives 12.5 - 40 = -27.5 and puts the focus on the relative metres, from where
    // the next key steps back.
    found_offset = text_of(relative_metres);
    // Back from the metre field of the mode is the last field of the order: the name list.
    key_in_focus(Qt::Key_Backtab, Qt::ShiftModifier);
    back_on_list = focus_on(1 + abbreviation_list);
    key_in_focus(Qt::Key_Tab);
    key_in_focus(Qt::Key_A, Qt::ControlModifier);
    selected = qobject_cast<QLineEdit*>(dialog_control(relative_metres))->selectedText().toStdString();
    key_in_focus(Qt::Key_A, Qt::AltModifier);
    // The focus alone would not prove the switch; the relative field must be disabled as well.
    absolute_after_alt_a = focus_on(absolute_metres) && !dialog_control(relative_metres)->isEnabled();
    key_in_focus(Qt::Key_R, Qt::AltModifier);
    relative_again = focus_on(relative_metres);
    key_in_focus(Qt::Key_O, Qt::AltModifier);
  });
  EXPECT_EQ(relative_measurement_window({.title = "Point", .axis = &axis, .mode = -1}, value),
            measurement_result::confirmed);
  EXPECT_TRUE(relative_after_alt_r);
  EXPECT_TRUE(frames_after_enter);
  EXPECT_TRUE(list_after_enter);
  EXPECT_EQ(found_offset, "-27.5");
  EXPECT_TRUE(back_on_list);
  EXPECT_EQ(selected, "-27.5");
  EXPECT_TRUE(absolute_after_alt_a);
  EXPECT_TRUE(relative_again);
  // The detour through absolute mode does not lose the plane that was found: back in relative mode
  // the value is still measured from FR40.
  EXPECT_EQ(value.reference, RV_find_reference_plane_by_abbreviation("FR40")->ID);
  EXPECT_DOUBLE_EQ(RV_absolute_value(value, -1), 12.5);
}

// Every case first types 6 over a stored 4 and then leaves by keys. Unlike the close box, none of
// these ways asks whether to keep the change, and all of them leave the 4 in place.
TEST_F(PlaneDialogs, EscapeAndAnEmptiedValueLeaveTheCallersValueWithoutAsking) {
  struct key_case {
    const char* name;
    std::function<void()> keys;
  };
  const key_case cases[] = {
      {"Escape after a change", [] { key_in_focus(Qt::Key_Escape); }},
      {"Alt-C after a change", [] { key_in_focus(Qt::Key_C, Qt::AltModifier); }},
      {"Ctrl-Del, then Alt-O",
       [] {
         // Emptying the field and then confirming is treated as no change: the result is unchanged
         // and the value stays finite, although the window was left through OK.
         key_in_focus(Qt::Key_Delete, Qt::ControlModifier);
         EXPECT_EQ(text_of(absolute_metres), "");
         key_in_focus(Qt::Key_O, Qt::AltModifier);
       }},
  };
  for (const key_case& each : cases) {
    SCOPED_TRACE(each.name);
    // A new scripted user for each case, so that a question asked in one is not counted in the
    // next.
    scripted_user user;
    RV_extended_real_type value;
    value.kind = RV_oneindig_type::finite;
    RV_set_value_and_resolve(value, 4, -1);
    int axis = 2;
    in_measurement_window([&] {
      retype(absolute_metres, "6");
      each.keys();
    });
    EXPECT_EQ(relative_measurement_window({.title = "Height", .axis = &axis, .mode = -1}, value),
              measurement_result::unchanged);
    EXPECT_TRUE(user.questions.empty());
    EXPECT_EQ(value.kind, RV_oneindig_type::finite);
    EXPECT_DOUBLE_EQ(RV_absolute_value(value, -1), 4);
  }
}

// With the axis buttons Alt-L selects axis 1 and Alt-D axis 2. Without them the same keys must do
// nothing and the axis stays 0, while Alt-O confirms in both cases.
TEST_F(PlaneDialogs, TheAxisKeysWorkOnlyInAWindowThatOffersTheAxes) {
  for (const bool choose_axis : {true, false}) {
    SCOPED_TRACE(choose_axis ? "with the axis buttons" : "without them");
    RV_extended_real_type value;
    value.kind = RV_oneindig_type::finite;
    RV_set_value_and_resolve(value, 3, -1);
    int axis = 0;
    int after_l = -1;
    in_measurement_window([&] {
      key_in_focus(Qt::Key_L, Qt::AltModifier);
      // Read while the window is open: the caller's axis changes with the key itself and not only
      // on confirming. The initial -1 would show that this step never ran.
      after_l = axis;
      key_in_focus(Qt::Key_D, Qt::AltModifier);
      // The button is looked up only when the window has axis buttons at all.
      if (choose_axis) {
        EXPECT_TRUE(qobject_cast<QAbstractButton*>(dialog_control(first_axis_button + 2))->isChecked());
      }
      key_in_focus(Qt::Key_O, Qt::AltModifier);
    });
    EXPECT_EQ(
        relative_measurement_window({.title = "Plane", .axis = &axis, .mode = 1, .choose_axis = choose_axis}, value),
        measurement_result::confirmed);
    EXPECT_EQ(after_l, choose_axis ? 1 : 0);
    EXPECT_EQ(axis, choose_axis ? 2 : 0);
  }
}

// A dialog that sets no keys of its own keeps the toolkit's: typing reaches the field and Escape asks to close it.
TEST_F(PlaneDialogs, ADialogWithoutKeysOfItsOwnHearsEscapeAsACloseRequest) {
  struct plain_dialog : dialog_events {
    window_id shown = window_id::none;
    int close_requests = 0;
    void initialise(window_id dialog) override { shown = dialog; }
    void notify(window_id, int, control_notification) override {}
    void close_requested(window_id dialog) override {
      ++close_requests;
      // This ends the dialog; without it the modal call would not return. The 7 is merely a
      // recognisable number that has to come back as the result of that call.
      ui_session().backend().end_dialog(dialog, 7);
    }
  } events;
  dialog_spec spec{.title = "Plain", .width = 120, .height = 60};
  spec.controls.push_back({.kind = control_kind::edit, .id = 1, .x = 4, .y = 4, .width = 100, .height = 12});
  std::string typed;
  when([] { return dialog_has_control(1); },
       [&] {
         dialog_control(1)->setFocus();
         // A plain letter o, which together with Alt confirms the measurement window. Here it has
         // to end up in the field as text.
         QTest::keyClicks(dialog_control(1), "o");
         typed = text_of(1);
         // Escape is sent to the edit field and not to the dialog, so the test also covers its way
         // from the field to the close request. The text was read before, as the field goes with
         // the dialog.
         key_in(dialog_control(1), Qt::Key_Escape);
       });
  EXPECT_EQ(ui_session().backend().run_modal_dialog(spec, events), 7);
  EXPECT_EQ(events.close_requests, 1);
  EXPECT_EQ(typed, "o");
}

}  // namespace
}  // namespace sombrelk
