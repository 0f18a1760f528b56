// The structural tables on the real table screen, driven by keys and menus as a user drives them, as a program with
// a layout menu would open them.

#include <gmock/gmock.h>

#include <QApplication>
#include <QMenuBar>
#include <functional>
#include <memory>
#include <vector>

#include "screens/layout/member_stiffeners.hpp"
#include "screens/layout/standard_plates.hpp"
#include "screens/layout/web_plate_stiffeners.hpp"
#include "screens/table/table_runner.hpp"
#include "tests/shared/screens/structural_layout.hpp"
#include "tests/shared/screens/table_window.hpp"
#include "tests/shared/ui/qt_driver.hpp"
#include "ui/popup/popup_layout.hpp"
#include "ui/table/drawn_cells.hpp"
#include "ui/table/table_screen.hpp"

namespace sombrelk {
namespace {

constexpr int first_line = 51;  ///< the control of a popup's first line

/// Runs `screen` in a table window of its own, answering the boxes it shows; `drive` runs in the table's loop, and
/// unless it left the table, an Escape leaves it after.
void run_screen(table_screen_model& screen, const std::function<void(window_info_type&, window_info_type&)>& drive) {
  ui_session();
  keep_answering_boxes();
  run_in_table_window(screen, drive, {.width = 160, .title = "Structure"});
  stop_answering_boxes();
}

/// From the first row's first cell, as a user counts the keys: the name column is passed over.
void go_to(window_info_type& window, int row, int column) {
  press_key(window.hwnd, Qt::Key_Home, true);
  for (int i = 0; i < 25; ++i) press_key(window.hwnd, Qt::Key_Left);
  for (int i = 1; i < row; ++i) press_key(window.hwnd, Qt::Key_Down);
  for (int i = column > 2 ? 2 : 1; i < column; ++i) press_key(window.hwnd, Qt::Key_Right);
  settle_windows();
}

/// Goes to the cell and types `text` over what its editor holds.
void type_over(window_info_type& window, int row, int column, std::string_view text) {
  go_to(window, row, column);
  soon([&window, typed = std::string(text)] {
    for (int i = 0; i < 20; ++i) press_key(window.hwnd, Qt::Key_Backspace);
    for (const char c : typed)
      press_key(window.hwnd, c == '.' ? int{Qt::Key_Period} : c == '-' ? int{Qt::Key_Minus} : int{c});
    press_key(window.hwnd, Qt::Key_Return);
  });
  press_key(window.hwnd, Qt::Key_F2);
  settle_windows();
}

/// Enter on the cell, and the line `line` (from 0) of the popup that it opens chosen.
void choose_in_cell(window_info_type& window, int row, int column, int line) {
  go_to(window, row, column);
  soon([line] {
    click(first_line + line);
    click(popup_ok_button);
  });
  press_key(window.hwnd, Qt::Key_Return);
  settle_windows();
}

/// The item of the menu bar that reads `label`.
/// The left edge of the drawn cell that shows `text`; -1 when none does.
int drawn_at(const window_info_type& window, std::string_view text) {
  for (const genmenu_drawn_cell& cell : genmenu_drawn_cells(window))
    if (cell.text == text) return cell.cell.left;
  return -1;
}

void command(window_info_type& frame, std::string_view label) {
  auto* bar = qt_widget(frame.hwnd)->findChild<QMenuBar*>();
  ASSERT_NE(bar, nullptr);
  for (QAction* action : bar->actions())
    if (action->text().remove('&').toStdString() == label) {
      action->trigger();
      settle_windows();
      return;
    }
  ADD_FAILURE() << "no menu item " << label;
}

void undo(window_info_type& window) {
  press_key(window.hwnd, Qt::Key_Z, true);
  settle_windows();
}

class StructuralTablesOnScreen : public testing::Test {
 protected:
  structural_layout layout;
  std::unique_ptr<poseidon_specification_type> data = std::make_unique<poseidon_specification_type>();
};

TEST_F(StructuralTablesOnScreen, WebPlateStiffenersAreAddedEditedRemovedAndBroughtBack) {
  poseidon_web_plate_stiffeners_table screen(*data, "Stiffeners on web plates");
  const auto& groups = data->web_plate_stiffeners;
  run_screen(screen, [&](window_info_type& frame, window_info_type& window) {
    command(frame, "New");  // into the empty list
    ASSERT_EQ(data->web_plate_stiffener_count, 1);
    type_over(window, 1, 1, "FR10");
    type_over(window, 1, 3, "1.5");
    choose_in_cell(window, 1, 11, 1);  // Starboard
    command(frame, "New");
    ASSERT_EQ(data->web_plate_stiffener_count, 2);
    type_over(window, 2, 7, "4");
    EXPECT_EQ(groups[1].web_plate, layout.transverse->GUID);
    EXPECT_DOUBLE_EQ(groups[1].start_point.y, 1.5);
    EXPECT_EQ(groups[1].side, zijde_type::sb_only);
    EXPECT_EQ(groups[2].number_of_stiffeners, 4);

    go_to(window, 1, 1);
    command(frame, "Remove");
    ASSERT_EQ(data->web_plate_stiffener_count, 1);
    EXPECT_EQ(groups[1].number_of_stiffeners, 4);
    undo(window);
    ASSERT_EQ(data->web_plate_stiffener_count, 2);
    EXPECT_EQ(groups[1].web_plate, layout.transverse->GUID);
    EXPECT_DOUBLE_EQ(groups[1].start_point.y, 1.5);
    EXPECT_EQ(groups[1].side, zijde_type::sb_only);
    EXPECT_EQ(groups[2].number_of_stiffeners, 4);
    undo(window);  // the number typed in row 2
    EXPECT_EQ(groups[2].number_of_stiffeners, 1);
    press_key(window.hwnd, Qt::Key_Y, true);
    settle_windows();
    EXPECT_EQ(groups[2].number_of_stiffeners, 4);
  });
}

TEST_F(StructuralTablesOnScreen, AMemberStiffenerIsEditedRemovedAndBroughtBack) {
  poseidon_member_stiffeners_table screen({data->longitudinal_stiffener_count, data->longitudinal_stiffeners}, true,
                                          "Longitudinal stiffeners");
  const auto& groups = data->longitudinal_stiffeners;
  run_screen(screen, [&](window_info_type& frame, window_info_type& window) {
    command(frame, "Insert");  // before the current row of the empty list
    ASSERT_EQ(data->longitudinal_stiffener_count, 1);
    type_over(window, 1, 1, "LB3");
    type_over(window, 1, 5, "2.25");
    type_over(window, 1, 15, "3");
    choose_in_cell(window, 1, 21, 3);  // T profile
    // The columns scrolled far to the right for the profile, and the plane columns stayed in view at the left.
    settle_windows();
    EXPECT_EQ(drawn_at(window, "2.250"), -1);
    EXPECT_GE(drawn_at(window, "LB3"), 0);
    EXPECT_GT(drawn_at(window, "Longitudinal bulkhead 3"), drawn_at(window, "LB3"));
    EXPECT_EQ(groups[1].stiffened_member, layout.longitudinal->GUID);
    EXPECT_DOUBLE_EQ(groups[1].point_1.z, 2.25);
    EXPECT_EQ(groups[1].number_of_stiffeners, 3);
    EXPECT_EQ(groups[1].type_of_stiffener, profile_type::t_profile);

    command(frame, "Remove");
    ASSERT_EQ(data->longitudinal_stiffener_count, 0);
    undo(window);
    ASSERT_EQ(data->longitudinal_stiffener_count, 1);
    EXPECT_EQ(groups[1].stiffened_member, layout.longitudinal->GUID);
    EXPECT_EQ(groups[1].start_interpolation, 2);
    EXPECT_DOUBLE_EQ(groups[1].point_1.z, 2.25);
    EXPECT_EQ(groups[1].number_of_stiffeners, 3);
    EXPECT_EQ(groups[1].type_of_stiffener, profile_type::t_profile);
  });
}

TEST_F(StructuralTablesOnScreen, AStandardPlateIsEditedRemovedAndBroughtBack) {
  poseidon_plates_table screen(*data, "Standard plates", "Thickness direction");
  const auto& plates = data->plates;
  run_screen(screen, [&](window_info_type& frame, window_info_type& window) {
    command(frame, "New");
    type_over(window, 1, 1, "DK5");
    type_over(window, 1, 5, "12");
    choose_in_cell(window, 1, 6, 1);  // Top
    command(frame, "New");
    type_over(window, 2, 1, "SHELL");
    EXPECT_EQ(plates[1].plate_id, layout.deck->GUID);
    EXPECT_EQ(plates[1].moulded_line, moulded_line_type::top);
    EXPECT_EQ(plates[2].moulded_line, moulded_line_type::in);

    go_to(window, 1, 3);
    command(frame, "Remove");
    ASSERT_EQ(data->plate_count, 1);
    EXPECT_EQ(plates[1].plate_id, shell_plane_GUID);
    undo(window);
    ASSERT_EQ(data->plate_count, 2);
    EXPECT_EQ(plates[1].plate_id, layout.deck->GUID);
    EXPECT_DOUBLE_EQ(plates[1].standard_plate_dimensions.z, 12);
    EXPECT_EQ(plates[1].moulded_line, moulded_line_type::top);
    EXPECT_EQ(plates[2].plate_id, shell_plane_GUID);
  });
}

TEST_F(StructuralTablesOnScreen, ANumberCellKeepsItsValueWhenWhatIsTypedIsNoNumberOrMeansNothing) {
  poseidon_plates_table plates(*data, "Standard plates", "Thickness direction");
  poseidon_web_plate_stiffeners_table stiffeners(*data, "Stiffeners on web plates");
  struct cell {
    table_screen_model* screen;
    int column;
    const char* good;
    std::function<double()> value;
  };
  const std::vector<cell> cells{
      {&plates, 5, "12", [&] { return data->plates[1].standard_plate_dimensions.z; }},                   // thickness
      {&stiffeners, 7, "4", [&] { return data->web_plate_stiffeners[1].number_of_stiffeners; }},         // count
      {&stiffeners, 8, "0.6", [&] { return data->web_plate_stiffeners[1].centre_to_centre_distance; }},  // spacing
  };
  for (const cell& each : cells) {
    run_screen(*each.screen, [&](window_info_type& frame, window_info_type& window) {
      if (each.screen->row_count() == 0) command(frame, "New");
      type_over(window, 1, each.column, each.good);
      const double kept = each.value();
      const int boxes_before = boxes_answered();
      for (const char* typed : {"ABC", "-", "-2", each.column == 7 ? "2.5" : "1.2.3"}) {
        type_over(window, 1, each.column, typed);
        EXPECT_EQ(each.value(), kept) << "column " << each.column << ": " << typed;
      }
      EXPECT_EQ(boxes_answered() - boxes_before, 4) << "column " << each.column << ": each refusal is told";
    });
  }
}

}  // namespace
}  // namespace sombrelk
