// How a table screen answers its window's events: keys and command letters, clicks, border drags and column moves,
// scrolling, closing; each becomes cursor moves and questions to the owner's callback.

#include <algorithm>

#include "base/program/library_startup.hpp"
#include "base/program/manual_topics.hpp"
#include "base/text/translation.hpp"
#include "ui/detail/registry_values.hpp"
#include "ui/detail/status_bar.hpp"
#include "ui/detail/table_drawing.hpp"
#include "ui/menus.hpp"
#include "ui/table/detail/table_engine.hpp"
#include "ui/window_open.hpp"
#include "ui/window_registry.hpp"
#include "ui/window_services.hpp"

namespace sombrelk {
namespace {

using ev = Y_event_type;
namespace key = virtual_key;

constexpr int maximum_column_width = 1000;  // pixels
// A press this close to an edge counts as grabbing the border, so title_hit rejects it as a column
// click.
constexpr int border_reach = 3;             // pixels either side of a column edge that count as the border

bool ctrl_held(const genmenu_event_state& state) { return (state.modifiers & control_held) != 0; }
// Cursor row 0 means there is no row to stand on, so callers test this before they touch a cursor
// cell.
bool has_rows(const genmenu_info_type& table) { return table.cursor_row > 0; }
// The screen line of the column headings. Body row n of the screen is line title_line + n, so a
// line at or above this one is not a cell.
std::int32_t title_line(const genmenu_info_type& table) { return table.header_lines + table.title_rows; }

/// Events that still arrive while the window is busy.
bool keeps_window_alive(ev kind) {
  // The busy animation is itself driven by a timer event (genmenu_busy_timer), so timers must
  // pass. Keys and clicks are dropped before even the hook sees them.
  return kind == ev::Y_ev_resized || kind == ev::Y_ev_paint || kind == ev::Y_ev_timer ||
         kind == ev::Y_ev_framework_40 || kind == ev::Y_ev_interprogram;
}

/// Characters that stand for navigation keys when the table takes typed characters as commands.
int command_key_of(int character) {
  switch (character) {
    case '*':
      return key::end;
    case '/':
      return key::home;
    case '2':
      return key::down;
    case '4':
      return key::left;
    case '6':
      return key::right;
    case '8':
      return key::up;
    default:
      // Commands are stored under capitals and compared exactly, so 'q' has to become 'Q' here.
      // Characters that are neither listed nor small letters pass unchanged.
      return character >= 'a' && character <= 'z' ? character - 'a' + 'A' : character;
  }
}

// Decides whether input is a command or cell text. Without edit_mode a typed character is
// rewritten as a key event and ends in handle_key; in edit_mode it stays a character and starts
// the cell editor through genmenu_alter_cell.
void translate_keys(genmenu_event_state& state) {
  // F2 to F5 without Ctrl become a pending cell function: F2 is f1 + 1, which gives function_key
  // 2, and F5 gives 5. The event is then a character event with key 0, which sends it to
  // genmenu_alter_cell; with Ctrl held the key goes on as it came.
  if (state.event_kind == ev::Y_ev_key && state.key >= key::f1 + 1 && state.key <= key::f1 + 4 && !ctrl_held(state)) {
    state.function_key = state.key - key::f1 + 1;
    state.key = 0;
    state.event_kind = ev::Y_ev_char;
    return;
  }
  if (state.function_key != 0 || edit_mode) return;
  if (state.event_kind == ev::Y_ev_key && state.key == 'X') state.event_kind = ev::Y_ev_char;
  if (state.event_kind == ev::Y_ev_char) {
    state.event_kind = ev::Y_ev_key;
    state.key = command_key_of(state.key);
  }
}

/// The column whose left edge lies within reach of x on the title line (resizable tables only); 0 for none.
std::int32_t title_border(const genmenu_event_state& state) {
  const genmenu_info_type& table = *state.table;
  if (state.line != title_line(table) || !(table.options & genmenu_option::resizable_columns)) return 0;
  // The left edge of one column is the right border of the column before it, and that earlier
  // column is returned because it is the one a drag resizes. With edges 0, 80 and 200 and x = 82,
  // column 2 matches and 1 is returned. The scan goes one past the last column so that the last
  // right edge can be dragged too.
  for (std::int32_t column = 2; column <= table.fixed_column_scan + 1; ++column)
    if (std::abs(table.column_start_saved[column] - state.x) <= border_reach) return column - 1;
  return 0;
}

/// The same on a body line, with the layout kept for that line.
std::int32_t body_border(const genmenu_event_state& state) {
  const genmenu_info_type& table = *state.table;
  if (!(table.options & genmenu_option::resizable_columns) || state.line <= title_line(table)) return 0;
  const std::int32_t screen_row = state.line - title_line(table);
  // Layouts are kept for screen rows 1 to 80, and a row without a kept layout holds null; such a
  // row has no borders to grab.
  if (screen_row < 1 || screen_row > 80 || !table.column_start_store[screen_row]) return 0;
  const auto& kept = *table.column_start_store[screen_row];
  for (std::int32_t column = 2; column <= kept.columns + 1; ++column)
    if (std::abs(kept.starts[column] - state.x) <= border_reach) return column - 1;
  return 0;
}

std::int32_t border_column(const genmenu_event_state& state) {
  // The two searches exclude each other by line: the first accepts just the title line, the second
  // just the lines below it.
  const std::int32_t title = title_border(state);
  return title ? title : body_border(state);
}

/// The display position under x in a layout; 0 for none. `nearer_right`: x lies in the right half.
struct column_hit {
  std::int32_t position = 0;
  bool nearer_right = false;
};
// Each column covers its left edge up to, but not including, the next one, so neighbours never
// both match. The entry after the last column must hold its right edge. For a column from 100 to
// 200, x = 150 counts as the left half (50 against 50) and x = 151 as the right half (51 against
// 49).
column_hit hit_in(const StaticArray<std::int32_t, 1, 1002>& starts, std::int32_t columns, std::int32_t x) {
  for (std::int32_t column = 1; column <= columns; ++column)
    if (x >= starts[column] && x < starts[column + 1]) return {column, x - starts[column] > starts[column + 1] - x};
  return {};
}

/// The title column under the mouse; none on a border.
column_hit title_hit(const genmenu_event_state& state) {
  const genmenu_info_type& table = *state.table;
  if (state.line != title_line(table) || title_border(state)) return {};
  return hit_in(table.column_start_saved, table.fixed_column_scan, state.x);
}

// Runs one cursor key between the two halves of genmenu_follow_selection: the first call sees the
// old cursor, the second the new one. Cases therefore leave with break, not return, even when
// nothing moves.
void handle_navigation_key(genmenu_event_state& state) {
  genmenu_info_type& table = *state.table;
  genmenu_follow_selection(state, false);
  switch (state.key) {
    case key::page_up:
      genmenu_page(state, -1);
      break;
    case key::page_down:
      genmenu_page(state, +1);
      break;
    case key::end:
    case key::home:
      if (!has_rows(table)) break;
      // With Ctrl, pages until genmenu_page reports that the top row no longer changes, so the
      // move below lands on the first or last screenful.
      if (ctrl_held(state))
        while (genmenu_page(state, state.key == key::end ? +1 : -1)) {
        }
      // Without Ctrl, Home and End stay on the visible screen. With 20 rows scrolled off and 15
      // visible, Home goes to row 21 and End to row 35.
      if (state.key == key::home)
        genmenu_move_to_row(state, table.top_row_offset + 1);
      else
        genmenu_move_to_row(state, table.top_row_offset + genmenu_visible_rows(table));
      break;
    case key::left:
      genmenu_move_column(state, -1);
      break;
    case key::right:
      genmenu_move_column(state, +1);
      break;
    case key::up:
      genmenu_move_row(state, -1);
      break;
    case key::down:
      genmenu_move_row(state, +1);
      break;
    default:
      break;
  }
  genmenu_follow_selection(state, true);
  *state.result = genmenu_result::moved;
}

/// A letter that no key of the table takes: the level-0 command that carries it.
void handle_command_letter(genmenu_event_state& state) {
  genmenu_info_type& table = *state.table;
  const commandkey_type* found = nullptr;
  // The loop runs to the end without a break, so if two level-0 commands share a letter, the later
  // one in the list is taken.
  for (const commandkey_type& command : table.command_keys)
    if (command.menu_level == 0 && command.key == static_cast<char>(state.key)) found = &command;
  if (!found) return;
  // The code is copied out because found points into command_keys, and running a command could
  // change that list.
  const std::int32_t code = found->code;
  const Y_menugegevens_type* item = Y_find_menu_item(state.window, code);
  // A letter that belongs to a submenu opens it as a popup and runs the item chosen there.
  // Choosing nothing runs no command, though the result is still reported as a command.
  if (item && item->is_popup) {
    std::int32_t chosen = 0;
    if (Y_track_popup_menu(state.window, code, chosen) && chosen != 0) genmenu_menu_command(state, chosen);
  } else {
    genmenu_menu_command(state, code);
  }
  *state.result = genmenu_result::command;
}

// Dispatches key events, including typed characters that translate_keys has turned into keys. The
// low codes become string commands; command_key_of passes them through unchanged, so they arrive
// here from character events too when edit_mode is off.
void handle_key(genmenu_event_state& state) {
  genmenu_info_type& table = *state.table;
  switch (state.key) {
    case 1:
      genmenu_string_command(state, "ES");
      return;
    case 3:
      genmenu_string_command(state, "EC");
      return;
    case 4:
      genmenu_string_command(state, "EW");
      return;
    case 19:
      genmenu_string_command(state, "EM");
      return;
    case 22:
      genmenu_string_command(state, "EP");
      return;
    case 25:
      genmenu_string_command(state, "ER");
      return;
    case 26:
      genmenu_string_command(state, "EU");
      return;
    case key::enter:
      genmenu_enter(state);
      *state.result = genmenu_result::entered;
      return;
    case key::escape:
      // The keep_on_escape option also decides whether releasing the right button leaves the
      // table.
      if (!(table.options & genmenu_option::keep_on_escape)) genmenu_leave(state);
      return;
    case key::page_up:
    case key::page_down:
    case key::end:
    case key::home:
    case key::left:
    case key::right:
    case key::up:
    case key::down:
      handle_navigation_key(state);
      return;
    default:
      handle_command_letter(state);
  }
}

/// A press of the left button: a border drag, a column move, a title click or a cell of the body.
void handle_left_press(genmenu_event_state& state) {
  genmenu_info_type& table = *state.table;
  // Forgets the title column of an earlier press, so that the coming release is compared with this
  // press alone.
  table.drag_start_column = -1;
  const std::int32_t border = border_column(state);
  if (border == 0) {
    const column_hit title = title_hit(state);
    // Columns from grid_column_limit on can be moved, and a positive drag_state marks such a move
    // in progress. Columns before the limit stay in place; a press there is remembered in
    // drag_start_column and becomes a column click if released on the same column.
    if (title.position > 0 && genmenu_display_column(table, title.position) >= table.grid_column_limit) {
      table.drag_state = genmenu_display_column(table, title.position);
      genmenu_set_column_move_cursor(state);
    } else if (title.position > 0) {
      table.drag_start_column = genmenu_display_column(table, title.position);
      genmenu_set_column_move_cursor(state);
    } else if (has_rows(table) && state.line > title_line(table)) {
      genmenu_click_cell(state);
      // Marks a press that began in the body. handle_mouse_move extends the selection only while
      // this is set, and the release clears it.
      table.state_flags[row_click_pending] = true;
    }
    return;
  }
  table.drag_column_index = border;
  if (state.line == title_line(table)) {
    // A drag on the title line sets the width for the whole column: drag_row_to 1000 is the mark
    // for that, which end_border_drag turns into row -1. A drag on a body line spans one line and
    // sets the width for that row alone.
    table.drag_row_from = table.header_lines;
    table.drag_row_to = 1000;
  } else {
    table.drag_row_from = state.line - 1;
    table.drag_row_to = state.line;
  }
  table.state_flags[events_blocked] = false;
  genmenu_move_border_line(state, 0);
}

/// The left edge of display position `position` on the line of the press.
std::int32_t left_edge(const genmenu_info_type& table, std::int32_t position) {
  // The edges are indexed 1 to 1002, and 1001 is the last position that still has a right
  // neighbour. Other positions give 0.
  return position >= 1 && position <= 1001 ? table.column_start_saved[position] : 0;
}

// Turns the release point into a width entry {row, absolute column, width}, saves the list and
// redraws. The row and column come from the press, so only x of the release matters.
void end_border_drag(genmenu_event_state& state) {
  genmenu_info_type& table = *state.table;
  genmenu_move_border_line(state, -1);
  Y_set_cursor(state.window, Y_cursortype::arrow);
  // Scrolled columns are added to the screen position: an offset of 2 and border 3 give absolute
  // column 5.
  const std::int32_t column = table.left_column_offset - 1 + table.drag_column_index + 1;
  const std::int32_t row =
      table.drag_row_to == 1000 ? -1 : table.drag_row_to - table.header_lines - table.title_rows + table.top_row_offset;
  // A column keeps room for at least three characters: with its edge at 80 and characters 8 wide,
  // x = 90 gives 10, raised to 24. The clamp requires three character widths not to exceed the
  // maximum.
  const std::int32_t width =
      std::clamp(state.x - left_edge(table, table.drag_column_index), 3 * table.char_width, maximum_column_width);
  // Looks for an entry with the same row and column first, so that a repeated drag replaces its
  // width and the list holds no second entry for the cell.
  auto entry = std::ranges::find_if(
      table.column_layout, [&](const column_layout_entry& kept) { return kept[0] == row && kept[1] == column; });
  if (entry != table.column_layout.end()) {
    (*entry)[2] = width;
  } else {
    table.column_layout.push_back({row, column, width});
    // layout_count may be negative before this, so it is lifted to 0 before counting the new
    // entry; -1 becomes 1.
    table.layout_count = std::max(0, table.layout_count) + 1;
  }
  Y_set_menu_item_state(state.window, restore_column_defaults_command, menu_item_operation::enable);
  // The save has to come before the read that follows: where the registry keeps the layout,
  // reading first would bring back the list without the new width.
  genmenu_column_layout(state, 2);
  if (table.layout_count == static_cast<std::int32_t>(table.column_layout.size())) genmenu_column_layout(state, 1);
  genmenu_redraw(table);
}

/// Moves the dragged column to the column under the mouse.
void end_column_move(genmenu_event_state& state) {
  genmenu_info_type& table = *state.table;
  const std::int32_t moved = table.drag_state;
  // The drag ends here, before the checks, so that each early return below leaves the table
  // without a move in progress.
  table.drag_state = 0;
  Y_set_cursor(state.window, Y_cursortype::arrow);
  // Only x counts for the drop, so the button may be released above or below the title line.
  const column_hit hit = hit_in(table.column_start_saved, table.fixed_column_scan, state.x);
  if (hit.position <= 0) return;
  const std::int32_t under = genmenu_display_column(table, hit.position);
  if (under <= 0 || under == moved || under < table.grid_column_limit || moved < table.grid_column_limit) return;
  // Without a stored order the array need not be a valid permutation, so it is first filled with
  // the identity: position i shows column i.
  if (!table.state_flags[column_order_loaded])
    for (std::int32_t i = 1; i <= column_order_type::hi; ++i) table.column_order[i] = i;
  const column_order_type old_order = table.column_order;
  // A drop on the right half goes behind the column under the mouse. Taking the moved column out
  // shifts later ones left, hence the decrement. Moving column 2 onto the right half of 5 gives
  // target 6, then 5, and 1 2 3 4 5 6 becomes 1 3 4 5 2 6. Moving 5 onto the right half of 2 gives
  // target 3 with no decrement: 1 2 5 3 4 6.
  std::int32_t target = hit.nearer_right ? under + 1 : under;
  if (moved < target) --target;
  const std::int32_t taken = table.column_order[moved];
  // Closes the gap at the old position; the next loop opens one at the target, running downwards
  // so that no entry is overwritten before it is copied.
  for (std::int32_t i = moved; i < column_order_type::hi; ++i) table.column_order[i] = table.column_order[i + 1];
  for (std::int32_t i = column_order_type::hi; i > target; --i) table.column_order[i] = table.column_order[i - 1];
  table.column_order[target] = taken;
  table.state_flags[column_order_loaded] = true;
  // Gives the new position of the column that stood at an old one, by looking up its order value.
  // After moving 2 to 5, old position 2 becomes 5 and old position 3 becomes 2. Numbers outside
  // the order are returned as they are.
  const auto renumber = [&](std::int32_t column) {
    if (column < 1 || column > column_order_type::hi) return column;
    for (std::int32_t i = 1; i <= column_order_type::hi; ++i)
      if (table.column_order[i] == old_order[column]) return i;
    return column;
  };
  // Widths, undo entries and copied rows refer to columns by position, so all three must follow
  // the move; otherwise an undo would write into a different column.
  for (auto& entry : table.column_layout) entry[1] = renumber(entry[1]);
  for (auto& entry : table.undo_stack) entry.column = renumber(entry.column);
  for (auto& entry : table.row_copy_buffer) entry.column = renumber(entry.column);
  // Widths and order are saved together because the widths are now numbered by the new order;
  // saving one alone would leave them mismatched at the next start.
  genmenu_column_layout(state, 2);
  genmenu_column_layout(state, 4);
  Y_set_menu_item_state(state.window, restore_column_defaults_command, menu_item_operation::enable);
  genmenu_redraw(table);
}

// Finishes whichever drag the press began: a positive drag_state is a column move, drag_line_x of
// 0 or more a border drag, and anything else may be a title click.
void handle_left_release(genmenu_event_state& state) {
  genmenu_info_type& table = *state.table;
  if (table.drag_state > 0) {
    end_column_move(state);
  } else if (table.drag_line_x < 0) {
    // A title click counts only when press and release hit the same column, and a release on a
    // border hits none.
    const column_hit title = title_hit(state);
    if (table.drag_start_column > 0 && title.position > 0 &&
        genmenu_display_column(table, title.position) == table.drag_start_column) {
      genmenu_ask(state, genmenu_event::column_click, table.drag_start_column);
      // Makes notify_change report a change to the owner once the outermost event ends.
      table.redraw_needed = true;
    }
  } else {
    end_border_drag(state);
  }
  if (table.state_flags[row_click_pending]) {
    table.state_flags[row_click_pending] = false;
    *state.result = genmenu_result::moved;
  }
}

void handle_mouse_move(genmenu_event_state& state) {
  genmenu_info_type& table = *state.table;
  // During a column move the cursor shape belongs to the move, so neither the border shape nor a
  // selection drag is considered.
  if (table.drag_state > 0) {
    genmenu_set_column_move_cursor(state);
    return;
  }
  Y_set_cursor(state.window, border_column(state) ? Y_cursortype::west_east : Y_cursortype::arrow);
  if (table.drag_line_x >= 0) {
    // The border line follows the mouse here; the width itself is not worked out until the
    // release.
    table.drag_line_x = state.x;
    genmenu_redraw(table);
  }
  const bool dragging = (state.key & 1) != 0;
  if (table.state_flags[cells_selectable_with_mouse] && table.state_flags[row_click_pending] && table.title_rows &&
      dragging && has_rows(table) && state.line > title_line(table))
    genmenu_drag_select(state);
}

void handle_scroll(genmenu_event_state& state, bool vertical) {
  genmenu_info_type& table = *state.table;
  if (state.x == 0) {
    // A thumb drag: one step at a time towards the row (or column) of the thumb.
    const std::int32_t from = vertical ? table.top_row_offset : table.left_column_offset;
    // For a thumb drag the modifiers field carries the target offset. From offset 10 to 14 the
    // distance is 4 and the step +1, so four single moves are made. Equal offsets return early,
    // which also keeps the division below from dividing by zero.
    const std::int32_t distance = std::abs(state.modifiers - from);
    if (distance == 0) return;
    const std::int32_t step = (state.modifiers - from) / distance;
    // answer_flag is set by a move that found no further row or column, so the loop stops at the
    // edge of the table.
    for (std::int32_t i = 0; i < distance && !state.answer_flag; ++i)
      if (vertical)
        genmenu_move_row(state, step);
      else
        genmenu_move_column(state, step);
  } else {
    // Any other scroll event carries a key code in x and is replayed as that key, with modifiers
    // overwritten first.
    state.event_kind = ev::Y_ev_key;
    state.key = state.x;
    state.modifiers = alt_held;
    handle_key(state);
  }
  *state.result = genmenu_result::moved;
}

void handle_double_click(genmenu_event_state& state) {
  genmenu_info_type& table = *state.table;
  const std::int32_t cursor_line = genmenu_row_line(table, table.cursor_row);
  // The same half-open test as in hit_in, applied to the cursor cell. A double click there alters
  // the cell; anywhere else, the title line included, it acts as Enter.
  const bool in_cursor = has_rows(table) && state.line == cursor_line &&
                         state.x >= table.column_start[table.cursor_column] &&
                         state.x < table.column_start[table.cursor_column + 1];
  if (in_cursor) {
    genmenu_alter_cell(state, false);
    *state.result = genmenu_result::edited;
  } else {
    genmenu_enter(state);
    *state.result = genmenu_result::entered;
  }
}

void handle_close_request(genmenu_event_state& state) {
  genmenu_info_type& table = *state.table;
  // The question starts from true, so the window closes unless the owner clears the flag.
  if (genmenu_ask(state, genmenu_event::may_close, 0, true)) {
    *state.loop_status = 1;
    if (table.statusbar_used) {
      Y_set_statusbar_text(state.window, " ");
      table.statusbar_used = false;
    }
  } else {
    *state.loop_status = 0;
  }
}

// Runs for both the destroying and the destroyed event, so each step must be harmless when
// repeated. undo_position goes back to 0 together with the stack it points into.
void handle_destroyed(genmenu_event_state& state) {
  genmenu_info_type& table = *state.table;
  table.undo_stack.clear();
  table.undo_position = 0;
  table.row_copy_buffer.clear();
  for (auto& kept : table.column_start_store) kept.reset();
  table.selection = {};
}

void handle_event(genmenu_event_state& state) {
  genmenu_info_type& table = *state.table;
  switch (state.event_kind) {
    case ev::Y_ev_mouse_move:
      handle_mouse_move(state);
      break;
    case ev::Y_ev_char:
      if (!has_rows(table)) break;
      state.typed_character = state.key;
      genmenu_alter_cell(state, true);
      // A cell function may have taken the focus elsewhere, so it is handed back to the table's
      // window when there is a backend.
      if (state.function_key != 0)
        if (window_backend* backend = ui_backend()) backend->set_focus(state.window->hwnd);
      *state.result = genmenu_result::edited;
      break;
    case ev::Y_ev_key:
      handle_key(state);
      break;
    case ev::Y_ev_left_down:
      handle_left_press(state);
      break;
    case ev::Y_ev_middle_down:
      // The event is rewritten before the call so that genmenu_alter_cell sees a key: a space in
      // edit_mode, otherwise X, the letter of the exchange command.
      state.event_kind = ev::Y_ev_key;
      state.key = edit_mode ? ' ' : 'X';
      genmenu_alter_cell(state, false);
      *state.result = genmenu_result::edited;
      break;
    case ev::Y_ev_left_up:
      handle_left_release(state);
      break;
    case ev::Y_ev_right_up:
      if (!(table.options & genmenu_option::keep_on_escape)) genmenu_leave(state);
      break;
    case ev::Y_ev_left_double:
      handle_double_click(state);
      break;
    case ev::Y_ev_wheel:
      // The wheel works only while the loop status is 1 or 0, so a table that is being left does
      // not move any more.
      if (*state.loop_status != 1 && *state.loop_status != 0) break;
      genmenu_clear_selection(state);
      // For the wheel, modifiers holds the turn: a positive value goes up one row, zero or less
      // goes down one.
      genmenu_move_row(state, state.modifiers < 1 ? +1 : -1);
      *state.result = genmenu_result::moved;
      break;
    case ev::Y_ev_vscroll:
      handle_scroll(state, true);
      break;
    case ev::Y_ev_hscroll:
      handle_scroll(state, false);
      break;
    case ev::Y_ev_opened:
      genmenu_start(state);
      break;
    case ev::Y_ev_resized:
      Y_prepare_table_window(*state.window);
      break;
    case ev::Y_ev_close_query:
      handle_close_request(state);
      break;
    case ev::Y_ev_destroying:
    case ev::Y_ev_destroyed:
      handle_destroyed(state);
      break;
    case ev::Y_ev_paint:
      genmenu_paint(state);
      break;
    case ev::Y_ev_timer:
      // The busy timer belongs to the table itself; other timers are passed on to the owner by
      // number.
      if (state.key == genmenu_busy_timer)
        genmenu_busy_step(*state.window);
      else
        genmenu_ask(state, genmenu_event::timer, state.key);
      break;
    case ev::Y_ev_35:
      genmenu_table_request(state);
      break;
    case ev::Y_ev_framework_command:
    case ev::Y_ev_accelerator:
      genmenu_menu_command(state, state.key);
      break;
    case ev::Y_ev_framework_40:
      genmenu_redraw(table);
      break;
    case ev::Y_ev_interprogram:
      if (genmenu_ask(state, genmenu_event::interprogram, state.line)) *state.loop_status = 2;
      break;
    default:
      break;
  }
  // Scroll bars are left alone while painting or being destroyed, and also when the event has
  // ended or replaced the table. The last test compares pointers without reading the old table.
  if (state.event_kind != ev::Y_ev_paint && state.event_kind != ev::Y_ev_destroyed &&
      state.event_kind != ev::Y_ev_destroying && state.table == state.window->genmenu)
    genmenu_scroll_bars(state);
}

/// After the outermost call: the owner hears that the table changed.
void notify_change(genmenu_event_state& state, Y_event_type original_kind, bool ran_remove) {
  genmenu_info_type& table = *state.table;
  if (table.redraw_needed) {
    // Cleared before the callback: event_depth is already 0 here, so an event raised by the owner
    // comes through this function too and would otherwise report the same change again.
    table.redraw_needed = false;
    genmenu_cell_record& record = state.cell_record;
    record = {};
    record.selection_present = table.selection.present;
    record.more_than_one_cell = table.selection.more_than_one_cell;
    record.more_than_one_column = table.selection.more_than_one_column;
    record.more_than_one_row = table.selection.more_than_one_row;
    bool flag = false;
    std::string text;
    genmenu_call(state, genmenu_event::changed, 0, flag, text, record);
    // A double click, Enter and the "R" command keep their own result, which the window layer
    // still needs; after other events a change replaces it with changed.
    const bool keeps_result = original_kind == ev::Y_ev_left_double ||
                              (original_kind == ev::Y_ev_key && state.key == key::enter) || ran_remove;
    if (!keeps_result) *state.result = genmenu_result::changed;
  }
  // Done after the callback, so the owner still received the extent flags as the event left them.
  if (!table.selection.present) {
    table.selection.more_than_one_row = false;
    table.selection.more_than_one_column = false;
    table.selection.more_than_one_cell = false;
  }
}

}  // namespace

void genmenu_call(genmenu_event_state& state, genmenu_event event, std::int32_t number, bool& flag, std::string& text,
                  genmenu_cell_record& cell) {
  // Set before the early return, so the record names its table even when no callback exists.
  cell.table = state.table;
  if (!state.callback || !state.window) return;
  // Built on the state of this event and local to this call, so the owner can use it only during
  // the callback.
  const genmenu_action_procedure action(state);
  state.callback(*state.window, event, number, flag, text, cell, action);
}

// flag is both the default and the answer: without a callback it comes back unchanged. The record
// is thrown away, but text written by the owner remains in state.text.
bool genmenu_ask(genmenu_event_state& state, genmenu_event event, std::int32_t number, bool flag) {
  genmenu_cell_record record;
  genmenu_call(state, event, number, flag, state.text, record);
  return flag;
}

void genmenu_leave(genmenu_event_state& state) {
  // A table run by its own loop is ended through the loop status; otherwise there is no loop to
  // tell and the window is closed directly.
  if (state.window->table_leave_ends_loop)
    *state.loop_status = Y_result_close_after_asking;
  else
    Y_close_window(*state.window);
}

// Builds the state for one event, lets the hook go first, dispatches the event and, at the
// outermost level, tells the owner about changes and schedules a redraw. It can be re-entered,
// since callbacks may raise further events; each call has its own state but shares the table.
void genmenu_event_procedure(const window_event_procedure& hook, const genmenu_window_callback& callback,
                             std::int32_t& result, std::int32_t& loop_status, std::int32_t modifiers, std::int32_t key,
                             std::int32_t line, std::int32_t x, Y_event_type event_kind, window_info_type& window) {
  genmenu_event_state state;
  state.window = &window;
  state.loop_status = &loop_status;
  state.line = line;
  state.x = x;
  state.event_kind = event_kind;
  state.modifiers = modifiers;
  state.key = key;
  state.callback = callback;
  state.hook = hook;
  state.result = &result;
  // Set before the early returns, so that a dropped event reports 0 and not a leftover value.
  result = 0;
  if (window.busy && !keeps_window_alive(event_kind)) return;
  // The hook runs before window.genmenu is read, because it may itself create or end the table. It
  // gets the untranslated event and may change the loop status.
  if (window.table_hook_on && hook) hook(window, event_kind, x, line, key, modifiers, loop_status);
  state.table = window.genmenu;
  if (!state.table) return;
  genmenu_info_type& table = *state.table;
  translate_keys(state);
  // Taken after the translation, so an Enter that arrived as a character counts as a key in
  // notify_change, and before handle_event, which rewrites the kind for scrolling and the middle
  // button.
  const Y_event_type original_kind = state.event_kind;
  ++table.event_depth;
  if (!table.state_flags[events_blocked]) handle_event(state);
  // The event may have ended the table (a nested table on the window ends before this one goes on).
  if (window.genmenu != &table) return;
  // Reached only when the table still belongs to the window; after it has ended, even this
  // decrement would touch a dead object.
  --table.event_depth;
  if (table.event_depth == 0) {
    const bool ran_remove = state.command_text == "R";
    notify_change(state, original_kind, ran_remove);
    // Redrawing after a paint would cause another paint without end. Timers are excluded too, so a
    // ticking timer does not redraw the window each time.
    if (event_kind != ev::Y_ev_paint && event_kind != ev::Y_ev_destroyed && event_kind != ev::Y_ev_destroying &&
        event_kind != ev::Y_ev_timer)
      genmenu_redraw(table);
  }
}

void genmenu_set_topic(genmenu_info_type& table, const std::string& topic, bool has_page) {
  // The first topic is pushed and later ones replace it, so a table pushes one entry. An empty
  // manual_topic means nothing is pushed yet, which is why callers must pass a topic that is not
  // empty.
  if (table.manual_topic.empty())
    push_manual_topic(topic, has_page);
  else
    set_manual_topic(topic);
  table.manual_topic = topic;
}

void genmenu_start(genmenu_event_state& state) {
  genmenu_info_type& table = *state.table;
  window_info_type& window = *state.window;
  table.started = true;
  Y_prepare_table_window(window);
  table.state_flags[referential_value_mode] = (table.options & genmenu_option::referential_values) != 0;
  struct standard_command {
    std::int32_t option;
    char key;
    const char* label;
    const char* help;
  };
  static constexpr standard_command standard[] = {
      {genmenu_option::quit_command, 'Q', "Quit", "Leave this menu"},
      {genmenu_option::insert_rows, 'I', "Insert", "Insert new line above selected line"},
      {genmenu_option::insert_rows, 'N', "New", "Add a line below selected line"},
      {genmenu_option::remove_rows, 'R', "Remove", "Remove selected line"},
      {genmenu_option::exchange_cells, 'X', "eXchange", "Alter selected cell"},
  };
  for (const standard_command& command : standard) {
    if (!(table.options & command.option)) continue;
    // In edit_mode typed characters go straight into the cell, so the exchange command is left
    // out.
    if (command.key == 'X' && edit_mode) continue;
    genmenu_add_command(state, false, 0, true, translate(command.help), "", translate(command.label, "menu item"),
                        command.key, -1);
  }
  genmenu_build_edit_menu(state, false);
  genmenu_cell_record start;
  std::string topic;
  bool flag = false;
  // The owner answers through two channels: the help topic in the text, and the start settings in
  // the record.
  genmenu_call(state, genmenu_event::start, 0, flag, topic, start);
  table.state_flags[stop_at_first_column] = start.start_flag;
  table.statusbar_used = false;
  if (!topic.empty()) {
    table.state_flags[has_manual_topic] = start.topic_flag;
    genmenu_set_topic(table, topic, start.topic_flag);
  }
  if (start.keep_layout) {
    // Widths are read before the order, because sub-code 3 looks at layout_count when it decides
    // whether the restore command stays enabled. Both come before the first display, which needs
    // them.
    genmenu_column_layout(state, 1);
    genmenu_column_layout(state, 3);
  }
  genmenu_first_display(state);
  table.state_flags[drawing_switch_2] = false;
  table.page_started = true;
}

void genmenu_column_layout(genmenu_event_state& state, std::int32_t sub_code) {
  genmenu_info_type& table = *state.table;
  // The owner is asked for every sub-code, reads included; a yes means the owner keeps the layout
  // itself and the table's own registry value is left alone.
  const bool owner_keeps = genmenu_ask(state, genmenu_event::layout, sub_code);
  const std::string& topic = table.manual_topic;
  switch (sub_code) {
    case 1:
      if (owner_keeps) return;
      table.layout_count = 0;
      if (!topic.empty())
        table.layout_count = registry_value(table.column_layout, topic, user_section::Columnwidth, registry_mode::read);
      return;
    case 2:
      if (topic.empty()) return;
      if (owner_keeps) {
        // Only a mark is written, under the topic with "_APP" added, so it does not collide with a
        // layout stored under the topic itself.
        bool kept = true;
        registry_value(kept, topic + "_APP", user_section::Columnwidth, registry_mode::write);
      } else if (!table.column_layout.empty()) {
        // Entries with a count of 0 or less mean the stored widths are to go, so the value is
        // deleted. An empty list leaves the registry untouched.
        if (table.layout_count > 0)
          registry_value(table.column_layout, topic, user_section::Columnwidth, registry_mode::write);
        else
          registry_delete(topic, user_section::Columnwidth, registry_mode::delete_value);
      }
      return;
    case 3: {
      if (owner_keeps) return;
      table.state_flags[column_order_loaded] = false;
      if (!topic.empty()) {
        // Read into a local and accepted only at the full size of four bytes per column, so a
        // missing or shorter value cannot leave a half-filled order in the table.
        column_order_type order;
        if (registry_value(order, topic, user_section::Columnorder, registry_mode::read) ==
            static_cast<int>(4 * column_order_type::size())) {
          table.state_flags[column_order_loaded] = true;
          table.column_order = order;
        }
      }
      // With neither an own order nor own widths there is nothing to restore, so the command is
      // greyed out; end_border_drag and end_column_move enable it again.
      if (!table.state_flags[column_order_loaded] && table.layout_count <= 0)
        Y_set_menu_item_state(state.window, restore_column_defaults_command, menu_item_operation::disable);
      return;
    }
    case 4:
      if (topic.empty()) return;
      if (owner_keeps) {
        bool kept = true;
        registry_value(kept, topic + "_APP", user_section::Columnorder, registry_mode::write);
      } else {
        registry_value(table.column_order, topic, user_section::Columnorder, registry_mode::write);
      }
      return;
    default:
      return;
  }
}

}  // namespace sombrelk
