#pragma once

// Drives the real Qt backend as a user would, for the tests. The display is Qt's offscreen one unless the
// environment chooses another (the screenshot tests run under a virtual X server).

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/qt/qt_backend.hpp"

class QAction;
class QPoint;
class QWidget;

namespace sombrelk {

/// Where the tests put the pictures that they take: SOMBRELK_SCREENSHOTS when it is set, so that two runs at once do
/// not write the same files.
std::string screenshot_folder();

/// The session of this test process, started on first use and kept until the process ends.
qt_backend_session& ui_session();

/// Runs `job` on the GUI thread once the loop runs again, after `milliseconds`.
void soon(std::function<void()> job, int milliseconds = 0);

/// Runs `job` on the GUI thread as soon as `ready` holds, looking every few milliseconds, however slowly the machine
/// brings up what the test waits for. After 30 seconds without it the test fails and `job` is dropped.
void when(std::function<bool()> ready, std::function<void()> job);

/// Serves the events of the loop until `ready` holds, for at most 30 seconds; whether it came to hold.
bool served_until(const std::function<bool()>& ready);

/// Whether the modal dialog on top has the control `id`; asks without failing the test.
bool dialog_has_control(int id);

/// The modal dialog on top, or null.
QWidget* modal_dialog();
/// The control `id` of the modal dialog on top; the test fails when there is none.
QWidget* dialog_control(int id);
void click(int control);
/// How the control `id` of the modal dialog on top is painted, as the dialog shows it: the colour (0xBBGGRR) just
/// inside its lower right corner, where no text reaches, and whether any of its pixels has the colour `ink`.
struct control_paint {
  Y_color corner = 0;
  bool inked = false;
};
control_paint paint_of(int control, Y_color ink);
/// The colour of the modal dialog on top at a point of it, in pixels.
Y_color dialog_colour_at(int x, int y);
void type_into(int control, std::string_view text);
std::string text_of(int control);
bool is_enabled(int control);
/// Picks row `row` (from 0) of a list, as a user would.
void pick_row(int control, int row);
/// Closes the modal dialog on top by its close box.
void close_by_close_box();
/// Presses OK of every message box that appears from now until `stop_answering_boxes`.
void keep_answering_boxes();
void stop_answering_boxes();
int boxes_answered();
/// The texts of the boxes answered since `keep_answering_boxes`, in their order.
std::vector<std::string> answered_box_texts();

void press_key(window_id window, int qt_key, bool control = false);
/// Presses a key with Shift and Ctrl held as asked.
void press_key_held(window_id window, int qt_key, bool shift, bool control);
/// Presses and releases the left button at a point of the window's client area; twice for a double click.
void click_at(window_id window, int x, int y);
void double_click_at(window_id window, int x, int y);
/// A double click on a widget as the toolkit's tests give it, ended by the release that a real one ends with, so that
/// the toolkit's test driver does not go on as if the button were held.
void double_click(QWidget* target, const QPoint& at);
/// Chooses the item that gives `command` from the menu bar of `window`, as a user would; the test fails when there
/// is none.
void choose_menu_item(window_id window, int command);
/// The item that gives `command` in the menu bar of `window` or its popups; null when there is none.
QAction* menu_action(window_id window, int command);
/// Chooses the item that gives `command` from the popup menu that is open; the test fails when there is none.
void choose_popup_item(int command);
void turn_wheel(window_id window, int delta);

struct window_info_type;

/// The pixel that a table window shows `x` pixels right of where the column `column` starts, one below the top of its
/// table's row `row`.
Y_color table_cell_pixel(const window_info_type& window, int row, int column, int x);
/// The colour in which tables draw the marks in their cells' corners.
Y_color table_mark_colour();

}  // namespace sombrelk
