#pragma once

// Shows a screen of the library in the framework's table screen, on a window of the program or in a window of its
// own, and carries the table's events to the screen's model.

#include <string_view>
#include <vector>

#include "screens/table/table_model.hpp"

namespace sombrelk {

struct window_info_type;

/// Runs `screen` as a table on `window` (null: the program's table window) until the user leaves it, and tells the
/// screen that it was left. False when there is no window to run it on.
bool run_table_screen(table_screen_model& screen, window_info_type* window = nullptr);

/// A window titled `title` with a tab for each page, until the user leaves it.
void run_table_tabs(std::string_view title, const std::vector<table_requests::tab_page>& pages);

/// The same in a window of its own, titled `title`, sized for `width` characters and `height` lines.
void run_table_screen_in_window(table_screen_model& screen, std::string_view title, int width, int height);

}  // namespace sombrelk
