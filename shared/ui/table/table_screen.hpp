#pragma once

// The generic table screen: rows and columns of text cells in a graphic window, with a cursor cell, heading and bottom
// lines, a menu, selection, clipboard, undo and redo. It owns no data: it asks its owner's callback every question
// (how many rows, the text of a cell) and reports every change (a cell was edited, a row inserted) as numbered events,
// and the callback drives the table back through the action procedure that comes with each event. The table never
// changes the owner's data itself; inserting, deleting and setting cells are requests, which the callback may refuse.
//
// Rows and columns count from 1. The owner keeps a cursor of its own over its data, and the table moves it in step
// with its cursor cell by events 5, 6, 15 and 16, asking first whether the row or column exists (events 20 and 21).
// Everything here runs on the GUI thread.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/types/menu_color.hpp"
#include "compat/values/sets.hpp"
#include "ui/detail/window_record.hpp"

namespace sombrelk {

struct genmenu_info_type;

/// The events that a table sends its callback (the callback's second parameter).
enum class genmenu_event : std::uint8_t {
  start = 0,               ///< text out: the help topic, also the name of the kept column layout
  may_close = 1,           ///< flag preset true: may close; false keeps the table
  edit_menu = 2,           ///< text in: "row", out: the owner's name for a row; the record's copy switches
  headings = 3,            ///< write heading and bottom lines with the action procedure
  column_heading = 4,      ///< number: the column; text out; flag: no such column; record `extra_text`: its tip
  first_row = 5,           ///< go to the first row; flag: no rows; record `row_number`: the row gone to
  first_column = 6,        ///< go to the first column; record `column_number`: another starting column
  cell_text = 7,           ///< number 1 for the cursor cell; text out and the record's cell fields
  help_text = 8,           ///< text in: the character 1; another text goes to the status bar
  alter_cell = 9,          ///< flag: refused
  enter = 10,              ///< flag: refused
  column_click = 11,       ///< number: the column whose title was clicked
  enter_referential = 12,  ///< flag: refused
  alter_referential = 13,  ///< flag: refused
  alter_reference = 14,    ///< flag: refused
  move_row = 15,           ///< number: rows to move the owner's cursor, may be negative
  move_column = 16,        ///< number: columns to move
  delete_row = 17,         ///< flag preset true: refused; the callback clears it when it deleted
  add_row = 18,            ///< after the current row; flag preset true: refused
  insert_row = 19,         ///< before the current row; flag preset true: refused
  row_exists = 20,         ///< number: distance; flag: it does not exist; record `move_kind`
  column_exists = 21,      ///< number: distance; flag: it does not exist; record `move_kind`
  column_fixed = 22,       ///< number: distance; flag: fixed
  command = 23,            ///< text in: the command code; record `command_identity`; `leave`
  rows_changed = 24,
  columns_changed = 25,
  set_cell = 26,  ///< text in: the new text; record `set_cell_answer`
  copy_row = 27,  ///< flag: nothing was copied
  paste_row = 28,
  apply_value = 29,   ///< number: the value; flag: the cell changed
  timer = 30,         ///< number: the timer
  changed = 31,       ///< record: the four selection flags
  layout = 32,        ///< number: 1 read widths, 2 save widths, 3 read order, 4 save order; flag: the owner keeps it
  interprogram = 33,  ///< number: the message's code; flag: handled
};

/// What `move_kind` of events 20 and 21 says of a row or column that the cursor passes over.
inline constexpr std::int32_t genmenu_spacer = 6;

/// The answers to a set-cell request.
enum genmenu_set_cell_answer : std::uint8_t {
  set_cell_accepted = 0,
  set_cell_done_by_callback = 1,
  set_cell_not_recognised = 2,
  set_cell_column_refused = 3,
};

/// A reference to the owner's content of a cell, kept in undo and row-copy entries.
struct genmenu_ptr_naar_content_type {
  void* pointer = nullptr;
  std::int32_t index = -1;
  friend bool operator==(const genmenu_ptr_naar_content_type&, const genmenu_ptr_naar_content_type&) = default;
};

/// The record that goes with every call of the callback; the table sets it to these values before each event.
struct genmenu_cell_record {
  std::int32_t column_number = -1;     ///< event 6: a starting column other than the first
  std::int32_t command_identity = -1;  ///< event 23
  std::int32_t row_number = -1;        ///< event 5: the row the owner is on after going to its first row
  std::int32_t cell_kind = -1;         ///< event 7: 2 right, 6 centred in the cell, 3 centred in the window
  std::int32_t move_kind = -1;         ///< events 20, 21: `genmenu_spacer` is passed over by cursor moves
  bool keep_layout = true;             ///< event 0: the column layout is kept for the user
  bool cell_copy = false;              ///< event 2
  bool no_cell_paste = false;          ///< event 2: copied cells are not pasted into this table
  bool row_copy = false;               ///< event 2
  bool undo_redo = false;              ///< event 2
  bool callback_copies_rows = false;   ///< event 2
  bool callback_pastes_rows = false;   ///< event 2
  bool start_flag = false;             ///< event 0: the cursor stops at the first column when moving sideways
  bool leave = false;                  ///< after events 3, 9, 10, 12, 13, 14 and 23: leave the table
  bool topic_flag = false;             ///< event 0: the topic has a page of its own
  bool table_changed = false;          ///< set by the table when a request changes it
  bool selection_present = false;      ///< events 23 and 31, and with set-cell requests
  bool more_than_one_cell = false;
  bool more_than_one_column = false;
  bool more_than_one_row = false;
  bool whole_rows = false;                                     ///< event 17: whole rows of a selection are deleted
  bool last_item = false;                                      ///< event 29: the last cell of the walk
  menu_color_type colour = menu_color_type::menucolor_normal;  ///< event 7
  std::int32_t width = -1;                                     ///< event 7: characters; negative: the text's length
  Set_rt characters{0, 255};                                   ///< event 7
  std::int32_t value_kind = 0;                                 ///< event 7: bits, drawn as corner indicators
  Y_color rgb = 0;                                             ///< event 7: text of colours 24 and 25
  Y_color rgb2 = 0;                                            ///< event 7: background of colours 24 and 25
  std::int32_t function_number = 0;                            ///< events 9, 13 and 14
  std::int32_t typed_character = 0;                            ///< event 9: the key typed in the cell; 0 for none
  std::int32_t cell_functions = 0;                             ///< event 7
  std::int32_t grid_column_limit = 0;                          ///< event 2, in and out
  std::uint8_t set_cell_answer = set_cell_accepted;            ///< event 26
  std::string extra_text;                                      ///< event 7: travels with the cell text
  genmenu_ptr_naar_content_type content_ref;                   ///< events 7 and 27
  std::array<std::int32_t, 6> block{0, 0, 0, 0, -1, -1};       ///< the selection block of a set-cell request
  genmenu_info_type* table = nullptr;                          ///< set by the table before every call
};

/// What the callback hands the action procedure.
struct genmenu_action_record {
  char key = ' ';  ///< the key letter of "#"
  std::string text;
  menu_color_type colour = menu_color_type::menucolor_normal;
  std::string text2;
  std::int32_t number1 = 0;                         ///< the timer of ")"
  const std::vector<std::string>* lines = nullptr;  ///< up to 24 lines for "*", ",", "-" and "."; none: `text`
  std::int32_t number2 = 0;
  std::int32_t number3 = 0;
  std::int32_t command_id = -1;
};

/// The line that ends a list of lines.
inline constexpr std::string_view genmenu_end_of_lines{"#dum#\0", 6};

struct genmenu_event_state;

/// The action procedure that the callback receives with every event. Both forms carry out the same actions.
class genmenu_action_procedure {
 public:
  explicit genmenu_action_procedure(genmenu_event_state& state) : state_(&state) {}
  /// The record form; `record.text` receives the result text of "1" and "2".
  void operator()(char code, genmenu_action_record& record) const;
  /// The plain form; gives the result text of "1" and "2".
  std::string operator()(char code, char key, std::string_view text, std::string_view text2, std::int32_t number1,
                         menu_color_type colour, std::int32_t number2, std::int32_t number3) const;

 private:
  genmenu_event_state* state_;
};

/// The owner's callback: event, number, flag, text, cell record and the action procedure.
using genmenu_callback = std::function<void(genmenu_event event, std::int32_t number, bool& flag, std::string& text,
                                            genmenu_cell_record& cell, const genmenu_action_procedure& action)>;
/// The same with the window first.
using genmenu_window_callback =
    std::function<void(window_info_type& window, genmenu_event event, std::int32_t number, bool& flag,
                       std::string& text, genmenu_cell_record& cell, const genmenu_action_procedure& action)>;

/// Options of `genmenu_begin`.
namespace genmenu_option {
inline constexpr std::int32_t settings_menus = 0x1;
inline constexpr std::int32_t help_menu = 0x2;
inline constexpr std::int32_t insert_rows = 0x4;
inline constexpr std::int32_t remove_rows = 0x8;
inline constexpr std::int32_t exchange_cells = 0x10;
inline constexpr std::int32_t quit_command = 0x20;
inline constexpr std::int32_t keep_on_escape = 0x40;
inline constexpr std::int32_t resizable_columns = 0x80;
inline constexpr std::int32_t no_empty_text = 0x100;
inline constexpr std::int32_t plain_cursor = 0x200;
inline constexpr std::int32_t referential_values = 0x400;
inline constexpr std::int32_t rows_can_be_added = 0x800;
}  // namespace genmenu_option

/// Makes the window a table screen: pushes a new table on its stack. Only a graphic window holds one; another kind
/// is told to the developer and set up all the same.
void genmenu_begin(window_info_type& window, std::int32_t options);
/// Pops the window's newest table; the one before it, and its menu, come back.
void genmenu_end(window_info_type& window);

/// Runs one table loop over every table that no loop serves yet, until it is left. `quit` receives the loop's end
/// state: true when the program was told to quit.
void genmenu_run_with_callback(const genmenu_window_callback& callback, const window_event_procedure& hook, bool& quit);
/// Begin, one table loop and end, on `window`; null: the default table window, which is opened for the call (80
/// characters by 24 lines) when there is none. False when no window could be opened.
bool genmenu_run_table(window_info_type* window, std::int32_t options, const genmenu_callback& callback);
bool genmenu_run_table_ex(window_info_type* window, std::int32_t, std::int32_t, std::int32_t options,
                          const genmenu_callback& callback);
/// `genmenu_run_table_ex` with options for editing: rows and cells changeable as asked.
bool genmenu_edit_table(window_info_type* window, std::int32_t columns, std::int32_t lines, bool rows_changeable,
                        bool cells_changeable, const genmenu_callback& callback);
bool genmenu_edit_table_default(std::int32_t columns, std::int32_t lines, bool rows_changeable, bool cells_changeable,
                                const genmenu_callback& callback);
/// The options `genmenu_edit_table` runs with.
std::int32_t genmenu_edit_options(bool rows_changeable, bool cells_changeable);

/// The list of `genmenu_choose_from_list`.
struct genmenu_choice_list {
  window_info_type* window = nullptr;  ///< none: the default table window
  std::string title;
  std::string subtitle;
  std::array<std::string, 21> items;  ///< 1 to 20; an empty text is no item
  std::int32_t initial_item = 1;
  menu_color_type subtitle_colour = menu_color_type::menucolor_normal;
  bool numbered = false;
  std::vector<std::string> extra_lines;  ///< up to 24, written from the last to the first
  menu_color_type extra_line_colour = menu_color_type::menucolor_normal;
};
/// Shows the items as a one-column table; Enter on an item asks `check`, whose true leaves the table. The window is
/// found as for `genmenu_run_table`.
bool genmenu_choose_from_list(const genmenu_choice_list& list, const std::function<bool(const std::string&)>& check);
/// The number of items of a list: the last one that is not empty.
std::int32_t genmenu_choice_count(const genmenu_choice_list& list);

/// Opens a framed window sized for a table of `width` characters and `height` lines, calls `frame` with the frame
/// window and `inner` with the graphic window inside it, and closes the frame again.
void genmenu_open_window(std::int32_t width, std::int32_t height, std::string_view title,
                         const std::function<void(window_info_type&)>& inner,
                         const std::function<void(window_info_type&)>& frame);

/// One page of a window of several tables.
struct genmenu_tab {
  std::string label;
  std::int32_t options = 0;  ///< of `genmenu_begin`
  genmenu_callback callback;
};
/// Opens a window titled `title` that shows one table of `tabs` at a time, starting with `first`. The heading's first
/// line names the pages, the shown one in brackets; the Tab key and the "Tabs" menu show another page, which starts
/// as a table of its own. Leaving a page's table closes the window.
void genmenu_run_tabs(std::string_view title, const std::vector<genmenu_tab>& tabs, std::size_t first = 0);

/// The window that the default-window operations use; none but while a table that was given no window runs.
window_info_type* genmenu_default_window();
void genmenu_set_default_window(window_info_type* window);

/// Writes a message into a table window at `line` and `column` (-1: the table's text position, which moves on);
/// both receive where writing stopped. With `wait`, "Press <Enter>" follows and the table waits for a key.
void genmenu_show_message(window_info_type* window, std::int32_t& line, std::int32_t& column, menu_color_type colour,
                          std::string_view text, const std::vector<std::string>* lines, bool wait);
void genmenu_message(std::int32_t& line, std::int32_t& column, menu_color_type colour, std::string_view text,
                     const std::vector<std::string>* lines, bool wait);
/// Writes a busy text on a line of a table window, with a busy indicator after it when asked.
void genmenu_show_busy(window_info_type* window, std::int32_t line, std::int32_t column, std::string_view text,
                       bool indicator, bool animated);
void genmenu_default_busy(std::int32_t line, std::int32_t column, std::string_view text, bool indicator);
void genmenu_show_busy_step(window_info_type* window);
void genmenu_default_busy_step();

/// Starts the timer `identity` (0: the table's own) with `interval` milliseconds through an action procedure; an
/// interval of 0 stops it.
void genmenu_start_timer(const genmenu_action_procedure& action, std::int32_t interval, std::int32_t identity);

/// Delivers a window event to a table window's event procedure with its hook switched off.
void genmenu_forward_event(window_info_type& window, Y_event_type event, std::intptr_t p1, std::intptr_t p2,
                           std::intptr_t p3, std::intptr_t p4, std::int32_t& result);

}  // namespace sombrelk
