/*
 * Works the popup dialog as a user would and checks what it leaves in the caller's lines.
 * Y_popup_menu returns only when the dialog has closed, so a test first queues its clicks and
 * checks with soon() and then opens the dialog, in which the queued function runs. The lines are
 * input and output at once: OK and the close box leave the entered values in them, while Cancel
 * puts the first values back. Callbacks on a line can step in before or after the dialog handles a
 * click.
 */
#include "ui/popup/popup_dialog.hpp"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDateTimeEdit>

#include "tests/shared/ui/qt_driver.hpp"
#include "ui/colours.hpp"

namespace sombrelk {
namespace {

using kind = popup_menu_data_type;

// Control number of the line at index 1; line n has number first_line + n - 1.
constexpr int first_line = 51;

/// An edit line, a check box and two radio buttons of one group.
popup_menu_schema ship_lines() {
  // Indices start at 1. The array has one element more than the four lines in use, and that last
  // one keeps its defaults.
  auto lines = ywin_new_array_1_to_n(5);
  lines[1].data_type = kind::popup_edit;
  lines[1].text = "Draught";
  lines[1].value = "2.5";
  lines[1].max_length = 10;
  lines[2].data_type = kind::popup_check;
  lines[2].text = "Heel to both sides";
  lines[3].data_type = kind::popup_radio;
  lines[3].text = "Sea water";
  lines[3].checked = true;
  // Only the first radio button carries the mark; the next one joins its group, so that choosing
  // either clears the other.
  lines[3].group_start = true;
  lines[4].data_type = kind::popup_radio;
  lines[4].text = "Fresh water";
  return lines;
}

class PopupDialog : public testing::Test {
 protected:
  void SetUp() override { ui_session(); }
};

TEST_F(PopupDialog, CancelRestoresEveryLine) {
  auto lines = ship_lines();
  soon([] {
    type_into(first_line, "7");
    click(first_line + 1);
    click(first_line + 3);
    click(popup_cancel_button);
  });
  // Starts with the opposite of the expected answer, so a call that leaves the flag alone fails
  // the test. The other tests do the same.
  bool cancelled = false;
  Y_popup_menu("Ship", lines, true, true, cancelled);
  EXPECT_TRUE(cancelled);
  EXPECT_EQ(lines[1].value, "2.5");
  EXPECT_FALSE(lines[2].checked);
  EXPECT_TRUE(lines[3].checked);
  EXPECT_FALSE(lines[4].checked);
}

TEST_F(PopupDialog, OkDeliversTheValuesAndRadioButtonsExcludeEachOther) {
  auto lines = ship_lines();
  soon([] {
    type_into(first_line, "7");
    click(first_line + 3);
    click(popup_ok_button);
  });
  bool cancelled = true;
  Y_popup_menu("Ship", lines, true, true, cancelled);
  EXPECT_FALSE(cancelled);
  // type_into adds to the text already there: 2.5 followed by 7 gives 2.57.
  EXPECT_EQ(lines[1].value, "2.57");
  EXPECT_TRUE(lines[1].changed);
  EXPECT_FALSE(lines[3].checked);
  EXPECT_TRUE(lines[4].checked);
}

TEST_F(PopupDialog, UndoCanBeUsedAgainAndAgain) {
  auto lines = ship_lines();
  soon([] {
    EXPECT_FALSE(is_enabled(popup_undo_button));
    // The second round shows that the first Undo has not used up the values it goes back to. Each
    // round changes two lines, and one Undo takes both back.
    for (const char* typed : {"1", "22"}) {
      type_into(first_line, typed);
      click(first_line + 1);
      EXPECT_TRUE(is_enabled(popup_undo_button));
      click(popup_undo_button);
      EXPECT_EQ(text_of(first_line), "2.5");
      EXPECT_FALSE(is_enabled(popup_undo_button));
    }
    click(popup_ok_button);
  });
  bool cancelled = true;
  Y_popup_menu("Ship", lines, true, true, cancelled);
  EXPECT_FALSE(cancelled);
  EXPECT_EQ(lines[1].value, "2.5");
  EXPECT_FALSE(lines[2].checked);
}

TEST_F(PopupDialog, TheCloseBoxKeepsWhatWasTyped) {
  auto lines = ship_lines();
  soon([] {
    type_into(first_line, "9");
    click(first_line + 1);
    close_by_close_box();
  });
  bool cancelled = true;
  Y_popup_menu("Ship", lines, true, true, cancelled);
  // The close box counts as OK, not as Cancel: the flag is cleared and the entered values are
  // delivered.
  EXPECT_FALSE(cancelled);
  EXPECT_EQ(lines[1].value, "2.59");
  EXPECT_TRUE(lines[2].checked);
}

TEST_F(PopupDialog, ANestedPopupLeavesTheOuterOneIntact) {
  auto lines = ywin_new_array_1_to_n(3);
  lines[1] = ship_lines()[1];
  lines[2].data_type = kind::popup_pushbutton;
  lines[2].text = "More...";
  lines[2].closes_dialog = false;
  std::string inner_value;
  lines[2].callbacks = std::make_shared<popup_menu_callbacks_class>();
  lines[2].callbacks->after_action = [&](int, popup_menu_schema*, const popup_action& action) {
    // Only a click may open the inner dialog, not a call made while the outer one is being filled.
    if (action.filling) return 0;
    auto inner = ship_lines();
    // Queued inside the outer dialog's callback, so it runs once the inner dialog is up. Both
    // dialogs use the same control numbers; here they reach the inner one.
    soon([] {
      type_into(first_line, "0");
      click(popup_ok_button);
    });
    bool inner_cancelled = true;
    Y_popup_menu("Inner", inner, true, true, inner_cancelled);
    EXPECT_FALSE(inner_cancelled);
    inner_value = inner[1].value;
    return 0;
  };
  soon([] {
    type_into(first_line, "3");
    // This click runs the callback, and with it the whole inner dialog, before it returns.
    click(first_line + 1);
    // Back in the outer dialog, which still follows its own lines.
    EXPECT_EQ(text_of(first_line), "2.53");
    type_into(first_line, "4");
    EXPECT_TRUE(is_enabled(popup_undo_button));
    click(popup_ok_button);
  });
  bool cancelled = true;
  Y_popup_menu("Outer", lines, true, true, cancelled);
  EXPECT_FALSE(cancelled);
  // The inner dialog has lines of its own, so 0 is added to a fresh 2.5. The outer text gets 3
  // before and 4 after the inner dialog, which gives 2.534.
  EXPECT_EQ(inner_value, "2.50");
  EXPECT_EQ(lines[1].value, "2.534");
  // A pushbutton that was clicked comes back as checked.
  EXPECT_TRUE(lines[2].checked);
}

TEST_F(PopupDialog, ADisabledListDeliversTheSelectionItHadWhenItWasDisabled) {
  auto lines = ywin_new_array_1_to_n(3);
  lines[1].data_type = kind::popup_check;
  lines[1].text = "Use a tank";
  lines[1].checked = true;
  // A positive entry names a line that is enabled while this one is ticked; a negative entry names
  // one that is enabled while it is not.
  lines[1].deze_regel_enables_andere_regel[1] = 2;
  lines[2].data_type = kind::popup_listbox;
  lines[2].items = std::make_shared<listbox_strings_array>(index_range{1, 3});
  (*lines[2].items)[1] = "Fore peak";
  (*lines[2].items)[2] = "Aft peak";
  (*lines[2].items)[3] = "Double bottom";
  lines[2].selected_item = 1;
  soon([] {
    EXPECT_TRUE(is_enabled(first_line + 1));
    // Rows count from 0 and items from 1, so row 2 is item 3. That choice must outlast the
    // disabling and replace the first selection, item 1.
    pick_row(first_line + 1, 2);
    click(first_line);  // unticks, and so disables the list
    EXPECT_FALSE(is_enabled(first_line + 1));
    click(popup_ok_button);
  });
  bool cancelled = true;
  Y_popup_menu("Tanks", lines, true, true, cancelled);
  EXPECT_FALSE(cancelled);
  EXPECT_FALSE(lines[1].checked);
  EXPECT_EQ(lines[2].selected_item, 3);
}

TEST_F(PopupDialog, CancelPutsBackATextThatAButtonHadCollected) {
  auto buffer = std::make_shared<char_buffer>(char_buffer::zeroed(64));
  buffer->put_text("Ballast in tank 3");
  auto lines = ywin_new_array_1_to_n(3);
  lines[1].data_type = kind::popup_multiline;
  // The line shares this buffer with the test, so whatever the dialog writes into it is seen here
  // directly.
  lines[1].buffer = buffer;
  lines[1].width = 120;
  lines[1].height = 40;
  lines[2].data_type = kind::popup_pushbutton;
  lines[2].text = "Apply";
  lines[2].closes_dialog = false;
  soon([] {
    type_into(first_line, " and 4");
    // The click has the typed text collected into the buffer while the dialog stays open. Cancel
    // therefore cannot just drop what the control shows; it has to write the old text back.
    click(first_line + 1);
    click(popup_cancel_button);
  });
  bool cancelled = false;
  Y_popup_menu("Remarks", lines, true, true, cancelled);
  EXPECT_TRUE(cancelled);
  EXPECT_EQ(buffer->text(), "Ballast in tank 3");
}

TEST_F(PopupDialog, ATextListIsShownReadOnly) {
  soon([] {
    EXPECT_EQ(text_of(first_line), "Check 1\nCheck 2");
    click(popup_ok_button);
  });
  Y_popup_text_list("Checks", "Check 1\nCheck 2", 40, 5);
  Y_popup_text_list("Nothing", "", 40, 5);  // shows nothing, so nothing waits for OK
}

TEST_F(PopupDialog, AChoiceListGivesTheLineChosenOrNone) {
  const std::vector<std::string> tanks(25, "Tank");
  soon([] {
    pick_row(1, 4);
    click(999);
  });
  EXPECT_EQ(Y_popup_choice_among("Tanks", tanks, 1, false).chosen, 5);
  soon([] { click(998); });
  const auto ignored = Y_popup_choice_among("Tanks", tanks, 1, true);
  EXPECT_EQ(ignored.chosen, 0);
  EXPECT_EQ(ignored.code, 3);
}

TEST_F(PopupDialog, AFirstCallbackCanKeepTheDialogFromHandlingAClick) {
  auto lines = ship_lines();
  int second_calls = 0;
  lines[2].callbacks = std::make_shared<popup_menu_callbacks_class>();
  // Returning -1 keeps the dialog from ticking the box, but after_action is still called for the
  // same click.
  lines[2].callbacks->before_action = [](int, popup_menu_schema*, const popup_action&) { return -1; };
  lines[2].callbacks->after_action = [&](int line, popup_menu_schema*, const popup_action&) {
    EXPECT_EQ(line, 2);
    ++second_calls;
    return 0;
  };
  // Line 4 follows line 2 while line 2 is not ticked; line 1 is left alone.
  lines[2].deze_regel_enables_andere_regel[1] = -4;
  soon([] {
    EXPECT_TRUE(is_enabled(first_line + 3));
    click(first_line + 1);
    EXPECT_TRUE(is_enabled(first_line + 3));
    click(popup_ok_button);
  });
  bool cancelled = true;
  Y_popup_menu("Ship", lines, true, true, cancelled);
  EXPECT_FALSE(lines[2].checked);
  // The one call comes from the click; the callback did not ask to be called on filling as well.
  EXPECT_EQ(second_calls, 1);
}

TEST_F(PopupDialog, ALineThatIsItselfDisabledEnablesNothing) {
  auto lines = ywin_new_array_1_to_n(4);
  for (int i : {1, 3}) lines[i].data_type = kind::popup_check;
  lines[2].data_type = kind::popup_edit;
  lines[2].text = "Tank";
  lines[2].max_length = 8;
  lines[1].deze_regel_enables_andere_regel[1] = -2;  // line 2 while line 1 is not ticked
  lines[3].deze_regel_enables_andere_regel[1] = 1;   // line 1 while line 3 is ticked
  soon([] {
    EXPECT_FALSE(is_enabled(first_line));
    EXPECT_FALSE(is_enabled(first_line + 1));
    EXPECT_FALSE(is_enabled(first_line + 1 + popup_label_offset));
    click(first_line + 2);
    EXPECT_TRUE(is_enabled(first_line));
    EXPECT_TRUE(is_enabled(first_line + 1));
    click(popup_ok_button);
  });
  bool cancelled = true;
  Y_popup_menu("Rules", lines, true, true, cancelled);
  EXPECT_TRUE(lines[3].checked);
}

// The box that says whether there is a date carries the line's text, and the date shows whole beside it.
TEST_F(PopupDialog, ADateLineTakesTheDayThatIsTicked) {
  auto lines = ywin_new_array_1_to_n(2);
  lines[1].data_type = kind::popup_date;
  lines[1].text = "Inclining test";
  // A callback of the line renames it while the dialog runs.
  lines[1].callbacks = std::make_shared<popup_menu_callbacks_class>();
  // Without this the callback would not run during filling, and the new text has to be in place
  // when the dialog is first seen.
  lines[1].callbacks->also_on_fill = true;
  lines[1].callbacks->before_action = [](int, popup_menu_schema* shown, const popup_action& action) {
    if (action.filling) Y_set_popup_line_text(action.dialog, (*shown)[1], "Last inclining test");
    // Zero lets the dialog go on with its own handling, where -1 would stop it.
    return 0;
  };
  soon([] {
    QWidget* date = dialog_control(first_line);
    ASSERT_NE(date, nullptr);
    // A date line is one control with a check box and a date field inside it, so both are looked
    // up as its children.
    auto* has_date = date->findChild<QCheckBox*>();
    auto* picker = date->findChild<QDateTimeEdit*>();
    ASSERT_TRUE(has_date && picker);
    EXPECT_EQ(has_date->text(), "Last inclining test");
    EXPECT_FALSE(has_date->isChecked());
    has_date->click();
    picker->setDateTime(QDateTime(QDate(2024, 3, 1), QTime(12, 30)));
    // sizeHint is the room that Qt needs to show the contents whole; anything narrower cuts them
    // off.
    EXPECT_GE(picker->width(), picker->sizeHint().width()) << "the date is cut";
    EXPECT_GE(has_date->width(), has_date->sizeHint().width()) << "the label is cut";
    EXPECT_GE(picker->geometry().left(), has_date->geometry().right()) << "the date hides the label";
    click(popup_ok_button);
  });
  bool cancelled = true;
  Y_popup_menu("Date", lines, true, true, cancelled);
  EXPECT_FALSE(cancelled);
  EXPECT_TRUE(lines[1].checked);
  // 1 March 2024 12:30 is 19783 days and 45000 seconds after 1970.
  EXPECT_EQ(lines[1].date.ticks(), FILETIME::ticks_before_1970 + (19783ull * 86400 + 45000) * 10'000'000);
}

TEST_F(PopupDialog, LinesAreDrawnInTheirColoursAndARefreshedLineInItsNewOnes) {
  constexpr Y_color dark_red = 0x0000C0;
  constexpr Y_color light_orange = 0x7DBEFF;
  constexpr Y_color blue = 0xFF0000;
  constexpr Y_color green = 0x00FF00;
  auto lines = ywin_new_array_1_to_n(5);
  lines[1].data_type = kind::popup_text;
  lines[1].text = "Warnings look like this";
  lines[1].text_colour = dark_red;
  lines[1].background_colour = light_orange;
  lines[2].data_type = kind::popup_text;
  lines[2].text = "Errors";
  lines[2].background_colour = blue;
  lines[3].data_type = kind::popup_check;
  lines[3].text = "Show warnings";
  // The button paints the first line green and gives the second the dialog's own background.
  lines[4].data_type = kind::popup_pushbutton;
  lines[4].text = "Recolour";
  lines[4].closes_dialog = false;
  lines[4].callbacks = std::make_shared<popup_menu_callbacks_class>();
  lines[4].callbacks->after_action = [](int, popup_menu_schema* shown, const popup_action& action) {
    (*shown)[1].background_colour = green;
    (*shown)[2].background_colour = -1;
    // The new colours are written into the lines first; refreshing then brings each line's control
    // up to date with them.
    for (const int line : {1, 2}) Y_popup_refresh_line(action.dialog, (*shown)[line]);
    return 0;
  };
  std::vector<control_paint> first, second, plain, undone;
  Y_color dialog_colour = 0;
  const auto look = [&](std::vector<control_paint>& seen) {
    // The second argument is the text colour looked for in the picture of the control. The check
    // box has no colours of its own and is searched for the first line's dark red, to show that it
    // has not spread.
    seen = {paint_of(first_line, dark_red), paint_of(first_line + 1, 0), paint_of(first_line + 2, dark_red)};
  };
  soon([&] {
    look(first);
    // Taken from the dialog itself near its corner, as the measure for lines without a background
    // of their own.
    dialog_colour = dialog_colour_at(1, 1);
    click(first_line + 3);
    look(second);
    click(first_line + 2);  // a change, for Undo to take back
    click(popup_undo_button);
    look(undone);
    click(popup_ok_button);
  });
  bool cancelled = true;
  Y_popup_menu("Colours", lines, true, true, cancelled);
  ASSERT_EQ(first.size(), 3U);
  EXPECT_EQ(first[0].corner, light_orange);
  EXPECT_TRUE(first[0].inked) << "the text in its own colour";
  EXPECT_EQ(first[1].corner, blue);
  EXPECT_EQ(first[2].corner, dialog_colour) << "a line without colours";
  EXPECT_FALSE(first[2].inked);
  EXPECT_NE(dialog_colour, light_orange);
  EXPECT_EQ(second[0].corner, green);
  EXPECT_TRUE(second[0].inked);
  EXPECT_EQ(second[1].corner, dialog_colour);
  // Undo goes back to the state at opening, so it also drops colours that a callback has set
  // since.
  EXPECT_EQ(undone[0].corner, light_orange) << "Undo gives the lines their first colours back";
  EXPECT_EQ(undone[1].corner, blue);

  // Night colours darken them as they darken every colour of the program.
  lines[1].background_colour = light_orange;
  Y_night_colors(true);
  const Y_color darkened = Y_night_color(light_orange);
  soon([&] {
    look(plain);
    click(popup_ok_button);
  });
  Y_popup_menu("Colours", lines, true, true, cancelled);
  // The night switch works on the whole program, so it is turned off before any check that could
  // end the test.
  Y_night_colors(false);
  ASSERT_EQ(plain.size(), 3U);
  EXPECT_EQ(plain[0].corner, darkened);
  // Red is the lowest byte of a colour, so light orange is 255, 190, 125. Times 0.7 that is 178.5,
  // 133 and 87.5, and the fractions are cut off.
  EXPECT_EQ(darkened, Y_rgb(178, 133, 87)) << "by the factor 0.7";
}

TEST_F(PopupDialog, ANoticeStaysUpUntilItIsClosed) {
  window_id notice = window_id::none;
  // Unlike the popups above, this call returns while the window is still up and hands back its
  // handle, so nothing has to be queued.
  Y_text_window(notice, true, "Busy", "Calculating the righting arms\r\nPlease wait");
  ASSERT_NE(notice, window_id::none);
  window_backend& backend = ui_session().backend();
  EXPECT_TRUE(backend.is_window(notice));
  // The text is split at the line break and each part has its own control; 101 holds the second.
  EXPECT_EQ(backend.control_text(backend.dialog_control(notice, 101)), "Please wait");
  // Kept apart, because closing sets the caller's handle back to none.
  const window_id shown = notice;
  Y_text_window(notice, false, "", "");
  EXPECT_EQ(notice, window_id::none);
  EXPECT_FALSE(backend.is_window(shown));
}

}  // namespace
}  // namespace sombrelk
