#pragma once

// The table screen's engine: the state of one window event and the operations that share it. Every operation of an
// event receives the event state; the callback is reached only through `genmenu_call`, which puts the table into the
// cell record and hands over the action procedure.

#include <array>
#include <cstdint>
#include <string>

#include "ui/detail/table_record.hpp"
#include "ui/table/table_screen.hpp"

namespace sombrelk {

/// Results that the event procedure leaves for the window layer.
namespace genmenu_result {
inline constexpr std::int32_t changed = 100;
inline constexpr std::int32_t cursor_drawn = 101;
inline constexpr std::int32_t moved = 200;
inline constexpr std::int32_t selected = 201;
inline constexpr std::int32_t edited = 202;
inline constexpr std::int32_t entered = 203;
inline constexpr std::int32_t command = 204;
inline constexpr std::int32_t removed = 205;
}  // namespace genmenu_result

/// Timers of the table window.
inline constexpr int genmenu_busy_timer = 26814;
inline constexpr int genmenu_action_timer = 26813;
/// The identity of "Restore default column properties".
inline constexpr std::int32_t restore_column_defaults_command = 60192;
/// The pending typed text that stands for none.
inline const std::string genmenu_no_text(1, '\0');

/// The state of one call of the event procedure.
struct genmenu_event_state {
  window_info_type* window = nullptr;
  std::int32_t* loop_status = nullptr;  ///< 1 running; -1 leave; 0 or 1 the answer to a close request
  genmenu_info_type* table = nullptr;
  std::int32_t line = 0;
  std::int32_t x = 0;
  Y_event_type event_kind = Y_event_type::Y_ev_none;
  std::int32_t modifiers = 0;
  std::int32_t key = 0;
  std::int32_t function_key = 0;     ///< 2 to 5 while a cell function is pending
  std::int32_t typed_character = 0;  ///< the first character for the cell editor
  bool answer_flag = false;          ///< set by a move that found no further row or column
  bool drawable = false;
  std::string text;
  std::string command_text;
  genmenu_window_callback callback;
  window_event_procedure hook;
  genmenu_cell_record cell_record;
  std::int32_t* result = nullptr;
  // What the changes of rows and cells keep while they run.
  bool busy = false;
  bool deferred_update = false;
  bool unrecognised = false;
  bool refused = false;
  std::string pending_text = genmenu_no_text;
  std::int32_t message_counter = 1;
};

// ---- the callback and the event procedure
/// Calls the owner with `event`; `cell.table` is set first.
void genmenu_call(genmenu_event_state& state, genmenu_event event, std::int32_t number, bool& flag, std::string& text,
                  genmenu_cell_record& cell);
/// The same with a fresh record and the state's text; gives the flag.
bool genmenu_ask(genmenu_event_state& state, genmenu_event event, std::int32_t number, bool flag = false);
/// The table event procedure.
void genmenu_event_procedure(const window_event_procedure& hook, const genmenu_window_callback& callback,
                             std::int32_t& result, std::int32_t& loop_status, std::int32_t modifiers, std::int32_t key,
                             std::int32_t line, std::int32_t x, Y_event_type event_kind, window_info_type& window);
/// Leaves the table: the loop's status becomes -1, or the window is closed.
void genmenu_leave(genmenu_event_state& state);
/// The standard commands, the Edit menu, the start event, the help topic and the layout.
void genmenu_start(genmenu_event_state& state);
/// Reads or saves the column widths and the order, after asking the owner (sub-codes 1 to 4).
void genmenu_column_layout(genmenu_event_state& state, std::int32_t sub_code);
/// Makes the topic the table's help topic.
void genmenu_set_topic(genmenu_info_type& table, const std::string& topic, bool has_page);

// ---- commands
/// Adds one command to the table's list and its item to the window's menu. `code` -1 gets a fresh identity.
void genmenu_add_command(genmenu_event_state& state, bool separator, std::int32_t level, bool string_command,
                         std::string_view help, std::string_view image, std::string_view label, char key,
                         std::int32_t code);
/// Sets the state of the last command with `text` (identity -1) or with the identity: "$" enable, "%" disable, "&"
/// check, "'" uncheck, "(" remove.
void genmenu_command_state(genmenu_event_state& state, std::string_view text, std::int32_t identity, char code);
bool genmenu_has_command(const genmenu_info_type& table, std::string_view text);
/// "E" followed by `letter` enabled when `on`.
void genmenu_edit_command_state(genmenu_event_state& state, std::string_view letter, bool on);
void genmenu_undo_redo_states(genmenu_event_state& state);
/// The Edit menu: built from the owner's answers to event 2; `rebuild` removes the old one first.
void genmenu_build_edit_menu(genmenu_event_state& state, bool rebuild);
/// A menu command by its identity (event 36).
void genmenu_menu_command(genmenu_event_state& state, std::int32_t identity);
/// A string command ("EC", "I", "Q", ...).
void genmenu_string_command(genmenu_event_state& state, const std::string& command);

// ---- the owner's cursor, which follows the table's
/// Event 5 with `cell` (its `row_number` preset 1); true when the table has rows. The owner is then on row 1.
bool genmenu_owner_first_row(genmenu_event_state& state, genmenu_cell_record& cell);
/// Event 6 with `cell`; the owner is then on column 1.
void genmenu_owner_first_column(genmenu_event_state& state, genmenu_cell_record& cell);
void genmenu_owner_move_rows(genmenu_event_state& state, std::int32_t rows);
void genmenu_owner_move_columns(genmenu_event_state& state, std::int32_t columns);
/// Moves the owner's cursor to `row` and absolute `column`.
void genmenu_owner_to(genmenu_event_state& state, std::int32_t row, std::int32_t column);
/// Moves the owner's cursor to `row` and absolute `column` after asking whether they exist; false when not.
bool genmenu_owner_reach(genmenu_event_state& state, std::int32_t row, std::int32_t column);
/// Moves the owner's cursor to the table's cursor cell.
void genmenu_owner_home(genmenu_event_state& state);
/// Whether the row (event 20) or column (event 21) at `distance` from the owner's exists; `kind` its move kind.
bool genmenu_row_exists(genmenu_event_state& state, std::int32_t distance, std::int32_t* kind = nullptr);
bool genmenu_column_exists(genmenu_event_state& state, std::int32_t distance, std::int32_t* kind = nullptr);
/// Reads the cell the owner is on (event 7).
std::string genmenu_read_cell(genmenu_event_state& state, genmenu_cell_record& cell, bool cursor = false);

// ---- layout and drawing
/// The column of display position `position` of the current row.
std::int32_t genmenu_display_column(const genmenu_info_type& table, std::int32_t position);
/// The absolute column of the cursor cell.
std::int32_t genmenu_absolute_column(const genmenu_info_type& table);
/// Rows that the body shows.
std::int32_t genmenu_visible_rows(const genmenu_info_type& table);
/// The screen line of row `row`.
std::int32_t genmenu_row_line(const genmenu_info_type& table, std::int32_t row);
/// Lays out the row the owner's cursor is on, shown on screen line `line`.
void genmenu_layout_row(genmenu_event_state& state, std::int32_t line);
void genmenu_count_rows(genmenu_event_state& state, bool keep_position);
void genmenu_first_display(genmenu_event_state& state);
/// Headings and the column header line; false when the owner left the table.
bool genmenu_draw_headings(genmenu_event_state& state);
void genmenu_draw_rows(genmenu_event_state& state);
/// The width in pixels of a cell for row `row` (-1: every row) and the absolute column.
std::int32_t genmenu_cell_width(const genmenu_info_type& table, genmenu_cell_record& cell, std::string_view text,
                                std::int32_t row, std::int32_t column);
void genmenu_paint(genmenu_event_state& state);
void genmenu_draw_cursor_cell(genmenu_event_state& state, bool cursor);
void genmenu_move_border_line(genmenu_event_state& state, std::int32_t mode);
void genmenu_set_column_move_cursor(genmenu_event_state& state);
/// Redraws the whole window soon.
void genmenu_redraw(genmenu_info_type& table);

// ---- text output
/// Writes a cell text on screen `line` from `x` over `width` pixels, aligned by `alignment` (2 right, 3 centred in
/// the window, 6 centred in the cell, else left). A selected cell and the cursor's keep their text readable.
void genmenu_write_cell_text(window_info_type& window, bool frame, bool trim, std::int32_t value_kind,
                             std::int32_t width, std::int32_t x, std::int32_t line, std::int32_t alignment,
                             std::string_view text, bool selected = false, bool cursor = false);
/// Writes at character `column` of screen `line` in the colours of `colour`.
void genmenu_write_line(window_info_type& window, std::int32_t line, std::int32_t column, menu_color_type colour,
                        std::string_view text, bool bold = false);
/// Writes a text or lines at the window's text position (-1), scrolling when the line passes the bottom.
void genmenu_write_text(window_info_type& window, std::string_view text, const std::vector<std::string>* lines,
                        menu_color_type colour, std::int32_t& column, std::int32_t& line);
std::int32_t genmenu_text_width(window_info_type& window, std::string_view text);
void genmenu_busy_step(window_info_type& window);
/// Moves the remembered lines between `first` and `last` by `shift`; those that leave the range are dropped.
void genmenu_scroll_line_copies(window_info_type& window, std::int32_t first, std::int32_t last, std::int32_t shift);
void genmenu_clear_undo_tree(window_info_type* window);

// ---- cursor movement
void genmenu_move_row(genmenu_event_state& state, std::int32_t step);
void genmenu_move_rows(genmenu_event_state& state, std::int32_t count);
void genmenu_move_to_row(genmenu_event_state& state, std::int32_t row);
void genmenu_move_column(genmenu_event_state& state, std::int32_t step);
void genmenu_move_to_column(genmenu_event_state& state, std::int32_t column);
/// Goes straight to a row or an absolute column, spacers too; false when it does not exist.
bool genmenu_goto_row(genmenu_event_state& state, std::int32_t row);
bool genmenu_goto_column(genmenu_event_state& state, std::int32_t column);
/// Pages by one screen; true when the top row changed.
bool genmenu_page(genmenu_event_state& state, std::int32_t direction);
void genmenu_scroll_bars(genmenu_event_state& state);

// ---- selection
void genmenu_recompute_selection(genmenu_info_type& table);
void genmenu_add_block(genmenu_info_type& table, std::int32_t row1, std::int32_t column1, std::int32_t row2,
                       std::int32_t column2);
void genmenu_clear_selection(genmenu_event_state& state);
/// Follows a cursor movement: before it with `moved` off, after it with `moved` on.
void genmenu_follow_selection(genmenu_event_state& state, bool moved);
bool genmenu_cell_selected(const genmenu_info_type& table, std::int32_t column, std::int32_t row);
/// A row (column 0) or a column (row 0) that holds selected cells.
bool genmenu_line_selected(const genmenu_info_type& table, std::int32_t column, std::int32_t row);
/// The selection flags passed to the owner.
void genmenu_pass_selection(const genmenu_info_type& table, genmenu_cell_record& cell);

// ---- cell commands
void genmenu_select_all(genmenu_event_state& state);
void genmenu_select_columns(genmenu_event_state& state);
void genmenu_select_rows(genmenu_event_state& state);
/// Alters the current cell (event 9, 13 or 14); `typed` when a typed character starts it.
void genmenu_alter_cell(genmenu_event_state& state, bool typed);
void genmenu_enter(genmenu_event_state& state);
/// Moves the cursor to the cell under the mouse (the event's line and x), the selection following.
void genmenu_click_cell(genmenu_event_state& state);
void genmenu_drag_select(genmenu_event_state& state);
/// A table request: kind in `key`, values in `line` and `x`.
void genmenu_table_request(genmenu_event_state& state);
void genmenu_cell_function_states(genmenu_event_state& state, const genmenu_cell_record& cell);

// ---- changes of rows and cells
/// Records an undo entry (or a row-copy entry); none when the table keeps no undo history.
genmenu_undo_stack_type* genmenu_record_entry(genmenu_event_state& state, bool row_copy);
void genmenu_trim_undo(genmenu_event_state& state, std::int32_t position);
/// Makes the undo entries from `first` (from 1) up to the undo position one group.
void genmenu_group_entries(genmenu_info_type& table, std::int32_t first);
/// Inserts (event 19) or adds (event 18) a row; true when the owner did.
bool genmenu_insert_row(genmenu_event_state& state, bool after, bool with_undo);
/// Deletes the current row, or the rows of the selection when `selection_counts`; true when the owner did.
bool genmenu_delete_row(genmenu_event_state& state, bool with_undo, bool selection_counts, bool record_cells);
void genmenu_record_row_cells(genmenu_event_state& state, bool new_group, bool row_copy);
/// Takes `text` into the cell at `row` and absolute `column` through the owner.
void genmenu_set_cell(genmenu_event_state& state, const std::array<std::int32_t, 4>& block, bool with_undo,
                      bool group_start, std::string_view extra, std::string_view text, std::int32_t row,
                      std::int32_t column);
/// The value-kind check of referential-value mode: 0 refuses.
std::int32_t genmenu_check_value_kind(genmenu_event_state& state, std::int32_t mask);
void genmenu_report_ignored_columns(genmenu_event_state& state, bool forced);
/// The text of the report; empty when no column is ignored.
std::string genmenu_ignored_columns_text(const genmenu_info_type& table);

// ---- clipboard, undo and the cell editor
void genmenu_copy_cells(genmenu_event_state& state);
void genmenu_paste_cells(genmenu_event_state& state);
void genmenu_copy_row(genmenu_event_state& state);
void genmenu_paste_row(genmenu_event_state& state);
/// The cells of a block as text: TAB between cells, CR LF after each row.
std::string genmenu_block_text(const std::vector<std::vector<std::string>>& cells);
/// The rows and cells of a pasted text; CR LF, CR and LF all end a row.
std::vector<std::vector<std::string>> genmenu_split_paste(std::string_view text);
void genmenu_undo(genmenu_event_state& state);
void genmenu_redo(genmenu_event_state& state);
/// Edits a cell in place; `text` holds the cell text on entry and the result on exit.
void genmenu_edit_cell(window_info_type& window, std::int32_t max_length, std::int32_t x, std::int32_t line,
                       bool frame_entry_allowed, std::int32_t edit_kind, std::string& text, const std::string& old_text,
                       std::int32_t width);
/// Waits for one key (or a press in the field) on the window; gives the key, virtual or not.
struct genmenu_key {
  std::int32_t key = 0;
  bool is_virtual = false;
  std::int32_t press_x = -1;
  bool resized = false;
};
genmenu_key genmenu_wait_key(window_info_type& window, std::int32_t line, std::int32_t x, std::int32_t width,
                             bool virtual_keys, const std::function<void()>& repaint);
void genmenu_wait_non_arrow_key(window_info_type& window);
/// Switches the editor's frame-number entry on or off; it is one switch for the whole program.
void genmenu_set_frame_entry(bool on);
/// Shows a position in metres, as a frame number and as a whole frame with an offset, and lets the user change any;
/// `result` is the new text in metres. False when cancelled or when the ship has no frame spacing.
bool genmenu_position_popup(const std::string& text, std::string& result);
/// An offset in millimetres as the popup shows it: whole millimetres without decimals.
std::string genmenu_offset_text(double millimetres);

// ---- the action procedure
void genmenu_action(genmenu_event_state& state, char code, genmenu_action_record& record, std::string& result);

}  // namespace sombrelk
