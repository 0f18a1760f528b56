#pragma once

// The record of one active table screen, hung on its window. Table screens nest on a window as a stack: the window's
// `genmenu` points to the newest, and each record's `previous` to the one before. It lives in memory only.

#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "compat/values/arrays.hpp"
#include "compat/values/sets.hpp"
#include "ui/detail/registry_values.hpp"
#include "ui/detail/window_record.hpp"
#include "ui/table/drawn_cells.hpp"
#include "ui/table/table_screen.hpp"

namespace sombrelk {

/// The column headers that get a tooltip: the first ones that have a text for it.
inline constexpr int maximum_header_tooltips = 20;

/// One command of a table screen; the commands of a table form a list, in the order they were added.
struct commandkey_type {
  char key = static_cast<char>(255);  ///< the letter that gives the command; 255 none
  std::string command;                ///< the key letters of its menu path ("EU")
  std::int32_t code = -1;             ///< the identity of its menu item
  bool is_string_command = false;     ///< the table carries it out by `command`; else the owner, by `code`
  std::int32_t menu_level = 0;        ///< the menu popup, 0 to 15, that holds its item
};

/// One selected block of cells: two corners (row, column), in any order, and the current cell when it was made.
struct genmenu_selected_cells_type {
  std::array<std::int32_t, 4> corners{};  ///< first corner row, column, second corner row, column
  std::int32_t fifth = -1;                ///< row of the current cell
  std::int32_t sixth = -1;                ///< its column
};

/// The summary of a selection.
struct genmenu_process_cells_info_type {
  std::array<std::int32_t, 4> bounds{};  ///< first row, first column, last row, last column
  std::int32_t fifth = -1;
  std::int32_t sixth = -1;
  bool present = false;
  bool more_than_one_row = false;
  bool more_than_one_column = false;
  bool more_than_one_cell = false;
  bool rectangular = false;
  /// Entry (c, r) at c + r * (columns + 1): 1 for a selected cell of the box, counts of a row in column 0, of a
  /// column in row 0, of all in (0, 0).
  std::vector<std::int32_t> count_matrix;
  std::int32_t matrix_columns = 0;  ///< columns of the box
  std::int32_t count(std::int32_t column, std::int32_t row) const {
    return count_matrix.empty() ? 0 : count_matrix[column + row * (matrix_columns + 1)];
  }
};

struct genmenu_selected_cells_info_type {
  std::vector<genmenu_selected_cells_type> cells;
  genmenu_process_cells_info_type process;
  bool present = false;
  bool more_than_one_row = false;
  bool more_than_one_column = false;
  bool more_than_one_cell = false;
};

/// The column edges of one screen line.
struct genmenu_kolomstart_opslag_type {
  std::int32_t columns = 0;
  StaticArray<std::int32_t, 1, 1002> starts;
};

/// What an undo entry undoes.
enum class genmenu_undo_type : std::uint8_t { cell_text, row_inserted, row_deleted, row_paste, callback_row };

/// One change that undo takes back, or one copied cell of the row copy buffer.
struct genmenu_undo_stack_type {
  genmenu_undo_type kind = genmenu_undo_type::cell_text;
  std::int32_t row = 0;
  std::int32_t column = 0;
  std::string old_text{std::string(1, '\0')};  ///< the one NUL character: no text
  std::string new_text{std::string(1, '\0')};
  std::string old_extra;
  std::string new_extra;
  std::string caller_text;
  genmenu_ptr_naar_content_type old_content;
  genmenu_ptr_naar_content_type new_content;
  bool first_flag = true;   ///< the last entry of a group: redo stops after it
  bool second_flag = true;  ///< the first entry of a group: undo stops after it
};

/// The fourteen switches of a table.
enum table_state_flag : int {
  drawing_switch_1 = 1,
  drawing_switch_2,
  drawing_switch_3,
  caret_shown,
  cell_edit_active,
  has_manual_topic,
  edit_answer_7,
  cells_selectable_with_mouse,
  redraw_after_removal,
  events_blocked,
  column_order_loaded,
  stop_at_first_column,
  row_click_pending,
  referential_value_mode,
};

struct genmenu_info_type {
  window_info_type* window = nullptr;
  genmenu_info_type* previous = nullptr;
  std::int32_t loop_level = -1;  ///< of the nested table loop whose handler the window has; -1 none
  window_event_procedure saved_event_procedure;
  std::int32_t options = 0;
  bool last_column_fits = false;
  bool page_started = false;
  menu_id saved_menu = menu_id::none;
  StaticArray<Y_menugegevens_type*, 1, maximum_menu_items> saved_menu_items;
  std::vector<commandkey_type> command_keys;
  StaticArray<char, 0, 15> menu_keys;
  std::int32_t char_width = 0;   ///< pixels
  std::int32_t line_height = 0;  ///< pixels
  std::int32_t fixed_column_scan = 0;
  std::int32_t drag_row_from = 0;
  std::int32_t drag_row_to = 0;  ///< 1000: the press was on the title line
  std::int32_t drag_column_index = 0;
  std::int32_t cursor_row = 0;  ///< from 1; 0 or less: no rows
  std::int32_t cursor_column = 0;
  std::int32_t top_row_offset = 0;
  std::int32_t left_column_offset = 0;
  std::int32_t header_lines = 0;
  std::int32_t column_count = 0;
  std::int32_t visible_columns = 0;
  std::int32_t fixed_column_count = 0;
  std::int32_t screen_columns = 0;
  std::int32_t screen_lines = 0;
  std::int32_t layout_count = 0;
  std::int32_t highlight_column = -1;
  std::int32_t highlight_width = -1;
  std::int32_t highlight_line = -1;
  std::int32_t drag_line_x = -1;
  std::int32_t text_line = 1;
  std::int32_t text_column = 1;
  bool rows_changed = true;
  bool columns_changed = true;
  bool cells_changed = true;
  Set_rt ignored_columns{0, genmenu_maximum_aantal_kolommen};
  bool redraw_needed = false;
  genmenu_selected_cells_info_type selection;
  std::int32_t title_rows = 0;  ///< 0 or 1
  std::int32_t message_lines = 0;
  /// The rows on which the owner wrote its heading and message lines at the last drawing, which the next one
  /// writes anew where the window's size puts them.
  std::vector<std::int32_t> heading_rows;
  /// The cells of the window's last drawing, each once, for the checks of what the window shows.
  std::vector<genmenu_drawn_cell> drawn_cells;
  std::int32_t busy_character = 255;  ///< 255: none shown
  StaticArray<bool, 1, 14> state_flags = initial_state_flags();
  std::int32_t message_line_state = 0;
  StaticArray<std::int32_t, 1, 1002> column_start;
  StaticArray<std::int32_t, 1, 1002> column_start_saved;
  std::array<std::unique_ptr<genmenu_kolomstart_opslag_type>, 81> column_start_store;  ///< screen rows 1 to 80
  StaticArray<std::int32_t, 1, 1000> fixed_columns;
  column_order_type column_order;
  std::int32_t grid_column_limit = std::numeric_limits<std::int32_t>::max();
  std::vector<column_layout_entry> column_layout;
  std::string manual_topic;  ///< also the name of the table's column layout in the user's store
  StaticArray<std::int32_t, -1, 20> level_menus;
  std::int32_t row_count = 0;
  std::int32_t tooltip_count = 0;  ///< entries of `tooltip_windows` made
  StaticArray<pixel_point, 1, 4> cursor_corners;
  std::vector<genmenu_undo_stack_type> undo_stack;
  std::vector<genmenu_undo_stack_type> row_copy_buffer;
  std::int32_t undo_position = 0;
  StaticArray<object_id, 1, maximum_header_tooltips> tooltip_windows;  ///< of the column headers
  std::int32_t drag_state = 0;
  std::int32_t event_depth = 0;
  std::int32_t drag_start_column = -1;
  bool statusbar_used = false;
  // The owner's answers to the Edit menu's question.
  bool undo_allowed = false;
  bool cell_copy_allowed = false;
  bool cell_paste_refused = false;  ///< cells are copied out of the table, but none is pasted in
  bool row_copy_allowed = false;
  bool row_paste_always = false;
  bool callback_copies_rows = false;
  bool selection_allowed = false;
  std::string row_name;
  std::int32_t fixed_column_mode = 0;
  std::int32_t owner_row = 0;     ///< where the owner's cursor stands: its row
  std::int32_t owner_column = 1;  ///< and its column
  bool heading_font = false;      ///< text goes in the heading font
  bool started = false;           ///< the table has had its start
  StaticArray<pixel_point, 1, 4> indicator_polygon;

 private:
  static StaticArray<bool, 1, 14> initial_state_flags() {
    StaticArray<bool, 1, 14> flags;
    flags[drawing_switch_1] = flags[drawing_switch_2] = flags[drawing_switch_3] = true;
    return flags;
  }
};

/// Frees the tables that a window record still holds when the record itself goes, as a window closed without ending
/// them leaves them: each with the menu items it kept for the table before it, and its help topic.
void genmenu_free_tables(window_info_type& window);

}  // namespace sombrelk
