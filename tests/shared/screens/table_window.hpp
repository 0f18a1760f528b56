#pragma once

// Runs a screen on the real table screen, in a table window of its own, for the tests that drive it with keys.

#include <QApplication>
#include <functional>
#include <string>

#include "screens/table/table_runner.hpp"
#include "tests/shared/ui/qt_driver.hpp"
#include "ui/table/table_screen.hpp"

namespace sombrelk {

/// Lets the toolkit and the framework catch up with what was done.
inline void settle_windows() {
  ui_session().backend().dispatch_pending();
  QApplication::processEvents();
}

/// How a screen's table window is made: its width in characters, its title, and what runs in the frame once the table
/// is left, before the window closes.
struct table_window_setup {
  int width = 120;
  std::string title = "Screen";
  std::function<void(window_info_type& frame)> after;
};

/// Runs `screen` in a table window of its own; `drive` runs in the table's loop with the window's frame and the window,
/// and unless it left the table, an Escape leaves it after.
inline void run_in_table_window(table_screen_model& screen,
                                const std::function<void(window_info_type& frame, window_info_type& window)>& drive,
                                const table_window_setup& setup) {
  ui_session();
  window_info_type* frame = nullptr;
  genmenu_open_window(
      setup.width, 24, setup.title,
      [&](window_info_type& window) {
        soon([&] {
          settle_windows();
          drive(*frame, window);
          settle_windows();
          if (window.genmenu) press_key(window.hwnd, Qt::Key_Escape);
        });
        EXPECT_TRUE(run_table_screen(screen, &window));
        if (setup.after) setup.after(*frame);
      },
      [&](window_info_type& opened) { frame = &opened; });
}

/// The same in a window `width` characters wide.
inline void run_in_table_window(table_screen_model& screen,
                                const std::function<void(window_info_type& frame, window_info_type& window)>& drive,
                                int width = 120) {
  run_in_table_window(screen, drive, table_window_setup{.width = width});
}

/// Moves the cursor from the first cell to the cell at `row` and `column`.
inline void go_to_cell(window_info_type& window, int row, int column) {
  for (int i = 1; i < row; ++i) press_key(window.hwnd, Qt::Key_Down);
  for (int i = 1; i < column; ++i) press_key(window.hwnd, Qt::Key_Right);
}

}  // namespace sombrelk
