/*
 * Checks the places and sizes that the popup layout gives to lines, labels and buttons, without
 * showing a dialog. lay_out_popup writes the position, size and group of each line back into the
 * caller's array and returns the list of controls, in which the tests look up a control by its
 * number. Line n has control number 50 + n, and its label lies popup_label_offset above that.
 */
#include "ui/popup/popup_layout.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "ui/popup/popup_dialog.hpp"

namespace sombrelk {
namespace {

using kind = popup_menu_data_type;

// The reference points into the layout passed in, so that layout must be kept in a variable for as
// long as the control is used.
const control_spec& control(const popup_page_layout& layout, int id) {
  const auto found = std::ranges::find(layout.dialog.controls, id, &control_spec::id);
  EXPECT_NE(found, layout.dialog.controls.end()) << "control " << id;
  return *found;
}

TEST(PopupLayout, AnEditLineIsWidenedToTheShortestLine) {
  auto lines = ywin_new_array_1_to_n(2);
  lines[1].data_type = kind::popup_edit;
  lines[1].text = "Depth";
  lines[1].max_length = 10;
  const auto layout = lay_out_popup(lines, {.titel = "T"});
  // A character counts as 4 units: ten of them make 40, and the five letters of the label make 20.
  EXPECT_EQ(lines[1].value_width, 40);
  EXPECT_EQ(lines[1].x, 2);
  EXPECT_EQ(lines[1].width, 75);  // 40 + 20 + 12 = 72 is raised to 75
  EXPECT_EQ(layout.dialog.width, 80);
  const auto& edit = control(layout, 51);
  EXPECT_EQ(edit.kind, control_kind::edit);
  // The box is 3 wider than the value it holds. With 3 left free at the right, it starts at 2 + 75
  // - 3 - 43 = 31.
  EXPECT_EQ(edit.width, 43);
  EXPECT_EQ(edit.x + edit.width, 2 + 75 - 3);  // right-aligned in the line
  EXPECT_EQ(control(layout, 51 + popup_label_offset).width, 20);
  EXPECT_EQ(control(layout, popup_ok_button).x, 5);
  EXPECT_EQ(control(layout, popup_undo_button).x, layout.dialog.width - 35);
}

TEST(PopupLayout, RadioButtonsGetOkAndUndoButNoCancel) {
  auto lines = ywin_new_array_1_to_n(3);
  for (int i : {1, 2}) {
    lines[i].data_type = kind::popup_radio;
    lines[i].text = "Choice " + std::to_string(i);
  }
  const auto layout = lay_out_popup(lines, {.titel = "Radio"});
  EXPECT_EQ(control(layout, popup_ok_button).x, 5);
  EXPECT_EQ(control(layout, popup_undo_button).x, layout.dialog.width - 35);
  // Cancel was not asked for in the options, so it is left out altogether rather than disabled.
  EXPECT_EQ(std::ranges::count(layout.dialog.controls, popup_cancel_button, &control_spec::id), 0);
  // No line starts a group, so the first starts the only one and both share it.
  EXPECT_TRUE(lines[1].group_start);
  EXPECT_EQ(lines[1].group_number, 1);
  EXPECT_EQ(lines[2].group_number, 1);
  EXPECT_EQ(lines[2].y, lines[1].y + 9);
  const int button_row_y = layout.dialog.height - 13;
  EXPECT_EQ(control(layout, popup_ok_button).y, button_row_y);
}

TEST(PopupLayout, CancelMovesToTheMiddleWhenThereIsInput) {
  auto lines = ywin_new_array_1_to_n(2);
  lines[1].data_type = kind::popup_check;
  lines[1].text = "Heel to both sides";
  const auto with_input = lay_out_popup(lines, {.titel = "Heel", .cancel_allowed = true});
  EXPECT_EQ(with_input.dialog.width, 120);
  // Cancel starts at 45, between OK at the left and Undo at the right.
  EXPECT_EQ(control(with_input, popup_cancel_button).x, 120 / 2 - 15);

  auto text_only = ywin_new_array_1_to_n(2);
  text_only[1].data_type = kind::popup_text;
  text_only[1].text = "None";
  const auto without_input = lay_out_popup(text_only, {.titel = "Heel", .cancel_allowed = true});
  EXPECT_EQ(without_input.dialog.width, 80);
  // A text line takes no input, so there is nothing to undo and Cancel gets the place at the right
  // that Undo has otherwise.
  EXPECT_EQ(control(without_input, popup_cancel_button).x, 80 - 35);
}

TEST(PopupLayout, AnEmptySchemaHasOnlyTheButtonRow) {
  // Elements left at their defaults do not count as lines, however long the array is.
  auto lines = ywin_new_array_1_to_n(3);
  const auto layout = lay_out_popup(lines, {.titel = "Empty"});
  EXPECT_EQ(layout.line_count, 0);
  ASSERT_EQ(layout.dialog.controls.size(), 1u);
  EXPECT_EQ(layout.dialog.controls[0].id, popup_ok_button);
  EXPECT_EQ(layout.dialog.height, 5 + 1 + 14);
}

TEST(PopupLayout, AGroupBoxIsSizedRoundItsLines) {
  auto lines = ywin_new_array_1_to_n(4);
  lines[1].data_type = kind::popup_groupbox;
  lines[1].text = "Sides";
  lines[2].data_type = kind::popup_check;
  lines[2].text = "Port";
  lines[3].data_type = kind::popup_check;
  lines[3].text = "Starboard";
  // Marks the last member of the box. The height of the box depends on where this line ends up, so
  // it can be settled only after its members are placed.
  lines[3].closes_group_box = true;
  lay_out_popup(lines, {.titel = "G"});
  EXPECT_EQ(lines[1].x, 1);
  EXPECT_EQ(lines[2].y, lines[1].y + 9);
  // The shortest line is 75 wide, and the box adds 1 on either side.
  EXPECT_EQ(lines[1].width, 2 + 75);
  EXPECT_EQ(lines[1].height, lines[3].y + 8 + 1 - lines[1].y + 1);
}

TEST(PopupLayout, MeasuringNeedsNoScreen) {
  auto lines = ywin_new_array_1_to_n(2);
  lines[1].data_type = kind::popup_edit;
  lines[1].text = "Depth";
  lines[1].max_length = 10;
  Y_popup_parameters_type parameters{.lines = &lines, .titel = "T", .measure_only = true};
  // With measure_only the call lays out the lines, reports the size in the parameters and returns,
  // so no click is needed to end it.
  EXPECT_TRUE(Y_popup_menu_execute(parameters));
  EXPECT_EQ(parameters.result_width, 80);
  // An edit line adds 10 to the 20 of an empty dialog.
  EXPECT_EQ(parameters.result_height, 5 + 10 + 1 + 14);
}

TEST(PopupLayout, FocusFallsBackToTheDialogsDefault) {
  auto lines = ywin_new_array_1_to_n(3);
  lines[1].data_type = kind::popup_check;
  lines[2].data_type = kind::popup_check;
  lines[2].checked = true;
  // The automatic choice falls on the line that is checked, not simply on the first.
  EXPECT_EQ(lay_out_popup(lines, {.focus_line = focus_automatic}).focus_line, 2);
  EXPECT_EQ(lay_out_popup(lines, {.focus_line = 7}).focus_line, focus_dialog_default);
  EXPECT_EQ(lay_out_popup(lines, {.focus_line = focus_ok_button}).focus_line, focus_ok_button);
}

TEST(ChoiceMenu, TakesOffButtonLettersAndMarksKeyLetters) {
  const std::vector<std::string> buttons = {"L Move", "R Menu", "  Nothing", ""};
  // A leading L or R followed by a blank names a mouse button: it is taken off and written behind
  // the text. Leading blanks go too, and the key mark comes before the first letter that is left.
  EXPECT_EQ(choice_menu_texts(buttons),
            (std::vector<std::string>{"&Move (Lbutton)", "&Menu (Rbutton)", "&Nothing", ""}));
  const std::vector<std::string> plain = {"Open", "-- more --", "F1 help", "Loaded"};
  // Loaded keeps its L because no blank follows it. Texts such as F1 help get no key mark.
  EXPECT_EQ(choice_menu_texts(plain), (std::vector<std::string>{"&Open", "-- more --", "F1 help", "&Loaded"}));
}

}  // namespace
}  // namespace sombrelk
