/*
 * Builds windows with real controls, saves them as PNG files through the backend, then checks the
 * pictures and the Qt widgets behind them. The tests run only on the xcb platform and skip
 * themselves elsewhere. The popup is modal, so its picture is taken by a function queued before
 * the dialog is executed. The other two tests open a top window, add children to it, let Qt handle
 * its pending events and only then save the picture.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QScrollBar>
#include <QStatusBar>
#include <QToolBar>
#include <QTreeWidget>
#include <cstdlib>
#include <filesystem>
#include <string_view>

#include "tests/shared/ui/qt_driver.hpp"
#include "ui/control_operations.hpp"
#include "ui/detail/status_bar.hpp"
#include "ui/drawing.hpp"
#include "ui/popup/popup_dialog.hpp"
#include "ui/window_open.hpp"
#include "ui/window_registry.hpp"

namespace sombrelk {
namespace {

using kind = popup_menu_data_type;

/// One line of every kind, in the order a module might use them.
popup_menu_schema every_kind_of_line(std::shared_ptr<char_buffer> remarks) {
  auto lines = ywin_new_array_1_to_n(14);
  // The counter lives in the closure and moves on with each call. The returned reference points
  // into the array itself, so a caller can set further fields of the line after adding it.
  auto add = [&, next = 1](kind type, std::string text) mutable -> popup_menu_regel_type& {
    auto& line = lines[next++];
    line.data_type = type;
    line.text = std::move(text);
    return line;
  };
  add(kind::popup_icon, "dialog-information");
  add(kind::popup_text, "Loading condition of the barge");
  auto& draught = add(kind::popup_edit, "Draught (m)");
  draught.value = "2.500";
  draught.max_length = 8;
  add(kind::popup_groupbox, "Water");
  add(kind::popup_radio, "Sea water").checked = true;
  // The last radio button also ends the group box begun two lines above, so the check box that
  // follows stands outside it.
  add(kind::popup_radio, "Fresh water").closes_group_box = true;
  add(kind::popup_check, "Heel to both sides").checked = true;
  auto& tanks = add(kind::popup_listbox, "");
  tanks.items = std::make_shared<listbox_strings_array>(index_range{1, 3});
  (*tanks.items)[1] = "Fore peak";
  (*tanks.items)[2] = "Aft peak";
  (*tanks.items)[3] = "Double bottom";
  tanks.selected_item = 2;
  auto& angles = add(kind::popup_combobox, "");
  // Both lines point to the same array of strings, so a change to the strings would show in both;
  // the selected item is separate for each.
  angles.items = tanks.items;
  angles.selected_item = 3;
  add(kind::popup_separator, "");
  add(kind::popup_multiline, "").buffer = std::move(remarks);
  add(kind::popup_date, "Inclining test").checked = true;
  // A press on this button leaves the dialog open, unlike the OK button that ends the test's
  // dialog.
  add(kind::popup_pushbutton, "&Recalculate").closes_dialog = false;
  return lines;
}

TEST(Screenshot, APopupWithEveryKindOfLine) {
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  // The variable may be unset, which gives a null pointer, so that is tested before a string_view
  // is made of it. GTEST_SKIP returns from the test at once, before any window is opened.
  if (!platform || std::string_view(platform) != "xcb") GTEST_SKIP() << "needs an X server (xvfb-run)";
  ui_session();
  auto remarks = std::make_shared<char_buffer>(char_buffer::zeroed(256));
  remarks->put_text("Ballast in tanks 3 and 4.\nDeck cargo lashed.");
  auto lines = every_kind_of_line(remarks);
  // The indexes 12 and 2 used here count the calls of add in every_kind_of_line: the date and the
  // text. A line inserted there shifts them, and also control 53 below.
  lines[12].date = FILETIME::from_ticks(133'000'000'000'000'000);
  window_id dialog = window_id::none;
  lines[2].callbacks = std::make_shared<popup_menu_callbacks_class>();
  // The callback must also run while the dialog is being filled, because that is how the test
  // learns the dialog's id before anyone has pressed anything.
  lines[2].callbacks->also_on_fill = true;
  lines[2].callbacks->before_action = [&](int, popup_menu_schema*, const popup_action& action) {
    dialog = action.dialog;
    return 0;
  };
  const std::filesystem::path picture = std::filesystem::path(screenshot_folder()) / "popup_every_line.png";
  std::filesystem::create_directories(picture.parent_path());
  constexpr Y_color background = 0xE0F0FF;  // a light sand colour, 0x00BBGGRR
  window_backend& backend = ui_session().backend();
  // Queued first, since Y_popup_menu_execute does not return until the dialog is closed. The
  // function captures locals by reference, which works because they all outlive that call. Its
  // click on OK is what ends the dialog.
  soon(
      [&] {
        backend.activate(dialog);
        ASSERT_TRUE(backend.save_screenshot(dialog, picture.string()));
        EXPECT_EQ(backend.control_text(backend.dialog_control(dialog, 53)), "2.500");
        click(popup_ok_button);
      },
      300);
  Y_popup_parameters_type parameters{
      .lines = &lines, .titel = "Every kind of line", .cancel_allowed = true, .background_colour = background};
  EXPECT_TRUE(Y_popup_menu_execute(parameters));

  const QImage shot(QString::fromStdString(picture.string()));
  ASSERT_FALSE(shot.isNull());
  EXPECT_GT(shot.width(), 200);
  EXPECT_GT(shot.height(), 200);
  // This close to the bottom left corner only the background shows. The colour 0xE0F0FF has red in
  // its lowest byte, so red is 0xFF and blue 0xE0, the reverse of how the number reads.
  const QColor corner = shot.pixelColor(2, shot.height() - 2);
  EXPECT_EQ(corner.red(), 0xFF);
  EXPECT_EQ(corner.green(), 0xF0);
  EXPECT_EQ(corner.blue(), 0xE0);
}

TEST(Screenshot, AFrameWithMenusStatusPartsAndAScrolledChild) {
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  if (!platform || std::string_view(platform) != "xcb") GTEST_SKIP() << "needs an X server (xvfb-run)";
  window_backend& backend = ui_session().backend();
  Y_winopstart_opties_type options;
  options.window_menu = true;
  window_info_type* frame = nullptr;
  Y_open_window(Y_window_type::Y_mdiframe, nullptr, 0, 200, 200, 1600, 1200, 0, 0, "Stability", &options, frame, {});
  // Three edges make three parts. Their texts are set by numbers from 1, while the labels found
  // further down count from 0, so "Heel 3.0" is part 2 but parts[1].
  int edges[] = {40, 70, -1};
  Y_set_statusbar_parts(frame, edges, true);
  Y_set_statusbar_text_part(frame, 1, "Draught 2.500 m");
  Y_set_statusbar_text_part(frame, 2, "Heel 3.0");
  Y_set_statusbar_text_part(frame, 3, "Ready");
  window_info_type* child = nullptr;
  Y_open_window(Y_window_type::Y_singlegraphic, frame, 0, 0, 0, 900, 700,
                window_option::caption | window_option::horizontal_scroll_bar | window_option::vertical_scroll_bar, 0,
                "Body plan", nullptr, child, {});
  constexpr Y_color sea = Y_color_of(0x20, 0x60, 0xC0);
  Y_set_color(child, sea);
  Y_set_hatching(child, Y_hatching_type::solid);
  // The point (300, 300) that is looked up in the picture is the middle of this square, so
  // rounding to pixels cannot move it over an edge.
  const mm10_point square[] = {{100, 100}, {500, 100}, {500, 500}, {100, 500}};
  Y_draw_polyline(*child, square);
  // Has the child painted now instead of at some later event, so that the square is there when the
  // picture is taken.
  backend.update_now(child->hwnd);

  QWidget* shown = qt_widget(frame->hwnd);
  shown->activateWindow();
  QApplication::processEvents();
  const std::filesystem::path picture = std::filesystem::path(screenshot_folder()) / "frame_with_child.png";
  std::filesystem::create_directories(picture.parent_path());
  ASSERT_TRUE(backend.save_screenshot(frame->hwnd, picture.string()));

  const QImage shot(QString::fromStdString(picture.string()));
  ASSERT_FALSE(shot.isNull());
  EXPECT_EQ(shot.size(), shown->size());
  EXPECT_GT(shown->findChild<QMenuBar*>()->height(), 0);
  const auto parts = shown->findChild<QStatusBar*>()->findChildren<QLabel*>();
  ASSERT_EQ(parts.size(), 3);
  EXPECT_EQ(parts[1]->text(), "Heel 3.0");
  // Asked through the child, the answer is the first part of the frame's status bar.
  EXPECT_EQ(Y_get_statusbar_text(child), "Draught 2.500 m");
  QWidget* drawn = qt_widget(child->hwnd);
  EXPECT_EQ(drawn->findChildren<QScrollBar*>().size(), 2);
  const pixel_point inside = Y_mm10_to_pixels(300, 300, Y_screen_resolution());
  // Drawing coordinates run upwards from the bottom and Qt's run downwards from the top, hence the
  // height minus y. The point is then mapped to the frame, because the picture shows the whole
  // frame and not just the child.
  const QPoint at = drawn->mapTo(shown, QPoint(inside.x, drawn->height() - inside.y));
  EXPECT_EQ(shot.pixelColor(at), QColor(0x20, 0x60, 0xC0));
  Y_close_window(*frame);
}

TEST(Screenshot, ACanvasWithAToolbarATreeAListAndASlider) {
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  if (!platform || std::string_view(platform) != "xcb") GTEST_SKIP() << "needs an X server (xvfb-run)";
  window_backend& backend = ui_session().backend();
  Y_winopstart_opties_type options;
  // Buttons are numbered from 1. Number 3 has no bitmap but still takes a place, so the bar is
  // expected to hold four actions.
  options.toolbar_buttons[1] = {.command = -1, .has_bitmap = true, .bitmap_name = "open"};
  options.toolbar_buttons[2] = {.command = -1, .has_bitmap = true, .bitmap_name = "save"};
  options.toolbar_buttons[3] = {.command = -1, .has_bitmap = false};
  options.toolbar_buttons[4] = {.command = -1, .has_bitmap = true, .bitmap_name = "print"};
  options.toolbar_button_count = 4;
  window_info_type* canvas = nullptr;
  Y_open_window(Y_window_type::Y_mainwindow, nullptr, 0, 200, 200, 1600, 1000, window_option::toolbar, 0, "Ship",
                &options, canvas, {});
  window_info_type* tree = nullptr;
  // Places and sizes are thousandths of the canvas. Across, the tree takes 20 to 470, the list 500
  // to 900 and the slider 950 to 990, so none covers another.
  Y_open_window(Y_window_type::Y_treeview, canvas, 0, 20, 20, 450, 960, window_option::per_mille, 0, "", nullptr, tree,
                {});
  const auto op = [](window_info_type* control, control_operation operation, std::intptr_t a, std::intptr_t b,
                     std::string_view text) { return Y_control_message(control, operation, a, b, text); };
  // Inserting returns the new item's handle, which is passed as the parent of the items below it;
  // a parent of 0 puts an item at the top level.
  const std::intptr_t hull = op(tree, control_operation::insert_tree_item, 0, 0, "Hull");
  op(tree, control_operation::insert_tree_item, hull, 0, "Frames");
  op(tree, control_operation::insert_tree_item, hull, 0, "Appendages");
  const std::intptr_t tanks = op(tree, control_operation::insert_tree_item, 0, 0, "Tanks");
  // The 1 makes the item bold, which is checked on the second top-level item below.
  op(tree, control_operation::set_tree_item_text, tanks, 1, "Tanks (3)");
  op(tree, control_operation::expand_tree_item, hull, 0, "");
  op(tree, control_operation::select_tree_item, hull, 0, "");
  window_info_type* list = nullptr;
  Y_open_window(Y_window_type::Y_listbox, canvas, 0, 500, 20, 400, 960, window_option::per_mille, 0, "", nullptr, list,
                {});
  for (const char* name : {"Fore peak", "Aft peak", "Double bottom"})
    op(list, control_operation::append_item, 0, 0, name);
  // Items are selected by a number from 1, so this is "Aft peak", which Qt calls row 1.
  op(list, control_operation::select_item, 2, 0, "");
  window_info_type* slider = nullptr;
  Y_open_window(Y_window_type::Y_vslider, canvas, 0, 950, 20, 40, 960, window_option::per_mille, 0, "", nullptr, slider,
                {});
  op(slider, control_operation::set_slider_maximum, 30, 0, "");
  // The operation counts from the bottom and the backend from the top, so 20 of 30 comes back as
  // 30 - 20 = 10.
  op(slider, control_operation::set_slider_position, 20, 0, "");

  QWidget* shown = qt_widget(canvas->hwnd);
  shown->activateWindow();
  // Lets Qt finish the pending layout and painting, on which both the picture and the geometry
  // checked below depend.
  QApplication::processEvents();
  const std::filesystem::path picture = std::filesystem::path(screenshot_folder()) / "canvas_with_controls.png";
  std::filesystem::create_directories(picture.parent_path());
  ASSERT_TRUE(backend.save_screenshot(canvas->hwnd, picture.string()));
  const QImage shot(QString::fromStdString(picture.string()));
  ASSERT_FALSE(shot.isNull());
  EXPECT_EQ(shot.size(), shown->size());
  auto* bar = shown->findChild<QToolBar*>();
  ASSERT_NE(bar, nullptr);
  EXPECT_GT(bar->height(), 0);
  EXPECT_EQ(bar->actions().size(), 4);
  EXPECT_GT(qt_widget(tree->hwnd)->geometry().top(), bar->geometry().bottom()) << "children keep clear of the bar";
  // The Qt control itself is behind control_hwnd; hwnd is the window around it, which is the one
  // to ask for its place on the canvas.
  auto* shown_tree = qobject_cast<QTreeWidget*>(qt_widget(tree->control_hwnd));
  ASSERT_NE(shown_tree, nullptr);
  EXPECT_TRUE(shown_tree->topLevelItem(0)->isExpanded());
  EXPECT_TRUE(shown_tree->topLevelItem(1)->font(0).bold());
  EXPECT_EQ(qobject_cast<QListWidget*>(qt_widget(list->control_hwnd))->currentRow(), 1);
  EXPECT_EQ(backend.position(slider->control_hwnd), 10) << "20 of 30 from the bottom";
  Y_close_window(*canvas);
}

}  // namespace
}  // namespace sombrelk
