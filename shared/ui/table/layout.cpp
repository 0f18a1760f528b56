/*
 * Lays out and paints a table whose rows and cells are supplied by an owner answering events. The
 * owner stands on one cell, and it is moved and questioned by distances from there; owner_row and
 * owner_column in the table mirror that position, so code that moves the owner has to keep them in
 * step. Column starts are worked out for the row the owner is on, by reading its cells from left
 * to right. A full drawing lays out the cursor row, writes the headings from that layout, draws
 * the visible rows one by one, and then brings the owner back to the cursor.
 */
#include <algorithm>

#include "base/text/translation.hpp"
#include "ui/colours.hpp"
#include "ui/detail/diagnostics.hpp"
#include "ui/detail/table_drawing.hpp"
#include "ui/detail/tooltips.hpp"
#include "ui/table/detail/table_engine.hpp"

namespace sombrelk {
namespace {

// The heading title is prefilled with this text before the owner is asked; getting it back
// unchanged ends the header line.
constexpr std::string_view end_of_columns = "&& $}aa";
constexpr std::int32_t first_column_x = 5;  // pixels
constexpr std::int32_t kept_layouts = 80;   // screen rows whose layout is kept
// A grid_column_limit below this value turns on the vertical lines between headings.
constexpr std::int32_t no_grid = std::numeric_limits<std::int32_t>::max();

std::int32_t window_width(const window_info_type& window) { return window.client_rect.width(); }

// Screen rows count from 1; rows outside 1 to kept_layouts are ignored. The storage for a row is
// allocated on first use and reused by later layouts of that screen row.
void keep_layout(genmenu_info_type& table, std::int32_t screen_row) {
  if (screen_row < 1 || screen_row > kept_layouts) return;
  auto& kept = table.column_start_store[screen_row];
  if (!kept) kept = std::make_unique<genmenu_kolomstart_opslag_type>();
  kept->columns = table.visible_columns;
  kept->starts = table.column_start;
}

std::int32_t screen_row_of(const genmenu_info_type& table, std::int32_t line) {
  return line - table.header_lines - table.title_rows;
}

void draw_empty_text(genmenu_event_state& state) {
  genmenu_info_type& table = *state.table;
  if (table.options & genmenu_option::no_empty_text) return;
  const bool can_add = (table.options & (genmenu_option::insert_rows | genmenu_option::rows_can_be_added)) != 0;
  const std::string text =
      translate("There are no entries, ") + (can_add ? translate("these can be added with the \"New\" function.")
                                                     : translate("while these cannot be added in this menu either."));
  const std::int32_t line = std::max(1, table.screen_lines / 2);
  genmenu_write_cell_text(*state.window, false, false, 0, 0, 0, line, 3, text);
}

/// Draws display position `position` of the row the owner is on, on screen `line`.
void draw_cell(genmenu_event_state& state, std::int32_t position, std::int32_t line, std::int32_t row) {
  genmenu_info_type& table = *state.table;
  genmenu_cell_record cell;
  cell.cell_kind = 2;
  const std::string text = genmenu_read_cell(state, cell);
  const auto colour = static_cast<int>(cell.colour);
  // These two colours take their values from the cell itself, so they must be defined again before
  // the pair is selected for this cell.
  if (colour == 24 || colour == 25) Y_define_internal_color(colour, cell.rgb, cell.rgb2);
  Y_select_color_pair(*state.window, colour);
  const std::int32_t x = table.column_start[position];
  // The width is the gap to the next start, so genmenu_layout_row must have filled position + 1
  // too: starts 5 and 85 give 80 pixels.
  const std::int32_t width = table.column_start[position + 1] - x;
  const bool selected = genmenu_cell_selected(table, genmenu_display_column(table, position), row);
  genmenu_write_cell_text(*state.window, false, true, cell.value_kind, width, x, line, cell.cell_kind, text, selected);
}

// Expects the owner on `row` already. The row gets a layout of its own before its cells are drawn,
// since widths depend on the cell contents and can differ from the row above.
void draw_row(genmenu_event_state& state, std::int32_t line, std::int32_t row) {
  genmenu_info_type& table = *state.table;
  genmenu_layout_row(state, line);
  const std::int32_t saved_column = table.cursor_column;
  for (std::int32_t position = 1; position <= table.visible_columns; ++position) {
    const std::int32_t column = genmenu_display_column(table, position);
    // No question is needed for the column the owner already stands on; elsewhere existence is
    // checked before moving, and the first absent column ends the row.
    if (column != table.owner_column && !genmenu_column_exists(state, column - table.owner_column)) break;
    genmenu_owner_move_columns(state, column - table.owner_column);
    draw_cell(state, position, line, row);
  }
  table.cursor_column = saved_column;
  genmenu_owner_to(state, table.owner_row, genmenu_absolute_column(table));
}

}  // namespace

// Sends the owner to the first row and restarts the mirror. An owner_row of 0 means there are no
// rows, which the other methods test before moving. `cell` carries the caller's wishes in and the
// owner's answers out.
bool genmenu_owner_first_row(genmenu_event_state& state, genmenu_cell_record& cell) {
  bool no_rows = false;
  std::string text;
  genmenu_call(state, genmenu_event::first_row, 0, no_rows, text, cell);
  state.table->owner_row = no_rows ? 0 : 1;
  return !no_rows;
}

void genmenu_owner_first_column(genmenu_event_state& state, genmenu_cell_record& cell) {
  bool flag = false;
  std::string text;
  genmenu_call(state, genmenu_event::first_column, 0, flag, text, cell);
  state.table->owner_column = 1;
}

// A zero distance sends no event. The mirror advances by the whole distance whatever the owner
// answers, so callers ask genmenu_row_exists first when the row may be absent.
void genmenu_owner_move_rows(genmenu_event_state& state, std::int32_t rows) {
  if (rows == 0) return;
  genmenu_ask(state, genmenu_event::move_row, rows);
  state.table->owner_row += rows;
}

void genmenu_owner_move_columns(genmenu_event_state& state, std::int32_t columns) {
  if (columns == 0) return;
  genmenu_ask(state, genmenu_event::move_column, columns);
  state.table->owner_column += columns;
}

// Moves without asking whether the target exists; use genmenu_owner_reach when that is uncertain.
// With row 0 on either side, as in an empty table, the row move is skipped but the column still
// moves.
void genmenu_owner_to(genmenu_event_state& state, std::int32_t row, std::int32_t column) {
  genmenu_info_type& table = *state.table;
  if (row > 0 && table.owner_row > 0) genmenu_owner_move_rows(state, row - table.owner_row);
  genmenu_owner_move_columns(state, column - table.owner_column);
}

// The row move comes first because columns are asked for from the row the owner stands on. When
// only the column is absent, the result is false with the owner already on the new row.
bool genmenu_owner_reach(genmenu_event_state& state, std::int32_t row, std::int32_t column) {
  genmenu_info_type& table = *state.table;
  if (table.owner_row <= 0) return false;
  if (row != table.owner_row && !genmenu_row_exists(state, row - table.owner_row)) return false;
  genmenu_owner_move_rows(state, row - table.owner_row);
  if (!genmenu_column_exists(state, column - table.owner_column)) return false;
  genmenu_owner_move_columns(state, column - table.owner_column);
  return true;
}

void genmenu_owner_home(genmenu_event_state& state) {
  genmenu_owner_to(state, state.table->cursor_row, genmenu_absolute_column(*state.table));
}

// Asks about the row `distance` away without moving the owner. The event's flag reports absence,
// hence the negation. `kind` may be null; otherwise it is written even when the row is absent.
bool genmenu_row_exists(genmenu_event_state& state, std::int32_t distance, std::int32_t* kind) {
  genmenu_cell_record cell;
  bool missing = false;
  std::string text;
  genmenu_call(state, genmenu_event::row_exists, distance, missing, text, cell);
  if (kind) *kind = cell.move_kind;
  return !missing;
}

bool genmenu_column_exists(genmenu_event_state& state, std::int32_t distance, std::int32_t* kind) {
  genmenu_cell_record cell;
  bool missing = false;
  std::string text;
  genmenu_call(state, genmenu_event::column_exists, distance, missing, text, cell);
  if (kind) *kind = cell.move_kind;
  return !missing;
}

std::string genmenu_read_cell(genmenu_event_state& state, genmenu_cell_record& cell, bool cursor) {
  bool flag = false;
  std::string text;
  genmenu_call(state, genmenu_event::cell_text, cursor ? 1 : 0, flag, text, cell);
  return text;
}

// Turns a position on screen into a column number. Fixed columns come first and the rest shift by
// the scroll offset: with one fixed column and an offset of 3, position 1 is column 1 and position
// 2 is column 5. Without a cursor row the position is returned as it is.
std::int32_t genmenu_display_column(const genmenu_info_type& table, std::int32_t position) {
  if (table.cursor_row <= 0) return position;
  if (position == 0) return 1;
  if (position <= table.fixed_column_count) return table.fixed_columns[position];
  return table.left_column_offset + position;
}

std::int32_t genmenu_absolute_column(const genmenu_info_type& table) {
  return genmenu_display_column(table, std::max(1, table.cursor_column));
}

// Rows that fit between the headings and the message lines: 25 lines with 1 message line, 2 header
// lines and 1 title row leave 21. A window too small for these gives 0, so callers that need a row
// apply their own minimum.
std::int32_t genmenu_visible_rows(const genmenu_info_type& table) {
  return std::max(0, table.screen_lines - table.message_lines - table.header_lines - table.title_rows);
}

std::int32_t genmenu_row_line(const genmenu_info_type& table, std::int32_t row) {
  return table.header_lines + table.title_rows + row - table.top_row_offset;
}

std::int32_t genmenu_cell_width(const genmenu_info_type& table, genmenu_cell_record& cell, std::string_view text,
                                std::int32_t row, std::int32_t column) {
  // A negative cell.width means the text decides: 6 characters of one byte at a char_width of 8
  // give 48 pixels.
  std::int32_t width = (cell.width >= 0 ? cell.width : static_cast<std::int32_t>(text.size())) * table.char_width;
  // Entries hold row, column and width, where row -1 matches any row. Their width is in pixels and
  // replaces the computed one; the last match wins.
  for (const column_layout_entry& entry : table.column_layout)
    if (entry[1] == column && (entry[0] == -1 || entry[0] == row)) width = entry[2];
  // Cleared so that a record used again falls back to its text instead of this width.
  cell.width = -1;
  return width;
}

// Works on the row the owner is on, and does nothing without a cursor row or an owner row. The
// owner ends on the cursor's column, and cursor_column is pulled back if fewer columns are visible
// than before.
void genmenu_layout_row(genmenu_event_state& state, std::int32_t line) {
  genmenu_info_type& table = *state.table;
  window_info_type& window = *state.window;
  if (table.cursor_row <= 0 || table.owner_row <= 0) return;
  const std::int32_t row = table.owner_row;
  for (std::int32_t i = 1; i <= 1002; ++i) table.column_start[i] = 0;
  table.visible_columns = 0;
  table.column_start[1] = first_column_x;
  genmenu_cell_record first;
  genmenu_owner_first_column(state, first);
  // The fixed columns lead: they stay in view while the others scroll.
  table.fixed_column_count = 0;
  // Only an unbroken run from column 1 counts as fixed; the first column that is not fixed ends
  // the scan.
  for (std::int32_t k = 1; k <= table.left_column_offset + 10 && k <= 1000; ++k) {
    if (!genmenu_ask(state, genmenu_event::column_fixed, k - table.owner_column)) break;
    table.fixed_columns[++table.fixed_column_count] = k;
  }
  const std::int32_t width = window_width(window);
  bool ran_out = false;
  for (std::int32_t position = 1; position <= 1000; ++position) {
    const std::int32_t column = genmenu_display_column(table, position);
    if (!genmenu_column_exists(state, column - table.owner_column)) {
      ran_out = true;
      break;
    }
    // A column starting beyond the right edge is not read. One that straddles the edge is still
    // measured here and dropped below.
    if (table.column_start[position] > width) break;
    genmenu_owner_move_columns(state, column - table.owner_column);
    table.visible_columns = position;
    genmenu_cell_record cell;
    const std::string text = genmenu_read_cell(state, cell);
    table.column_start[position + 1] =
        table.column_start[position] + genmenu_cell_width(table, cell, text, row, column);
  }
  // Taken before the cut-off column is dropped, so that column is counted. In a 200 pixel window
  // with no scrolling, two columns of 100 start at 5 and 105 and end at 205: column_count is 2,
  // visible_columns becomes 1.
  table.column_count = table.visible_columns + table.left_column_offset;
  table.last_column_fits = ran_out;
  // A column that the window cuts off is left out, but the first stays, or a narrow window would show nothing.
  if (table.visible_columns > 0 && table.column_start[table.visible_columns + 1] > width) {
    if (table.visible_columns > 1) --table.visible_columns;
    table.last_column_fits = false;
  }
  table.fixed_column_scan = table.visible_columns;
  // A spacer row keeps the column too: the cursor stands on one only when it was sent there.
  if (table.visible_columns > 0) table.cursor_column = std::clamp(table.cursor_column, 1, table.visible_columns);
  // The clamp may have changed the cursor's column, and the owner must follow it.
  genmenu_owner_move_columns(state, genmenu_absolute_column(table) - table.owner_column);
  keep_layout(table, screen_row_of(table, line));
}

// Counts by walking the owner from the first row to the last, so the cost grows with the table.
// The owner ends on the cursor again, unless there are no rows.
void genmenu_count_rows(genmenu_event_state& state, bool keep_position) {
  genmenu_info_type& table = *state.table;
  const bool had_rows = table.cursor_row > 0;
  genmenu_cell_record first;
  first.row_number = 1;
  std::int32_t count = 0;
  if (genmenu_owner_first_row(state, first)) {
    count = 1;
    while (genmenu_row_exists(state, 1)) {
      genmenu_owner_move_rows(state, 1);
      ++count;
    }
  }
  table.row_count = count;
  if (count == 0) {
    table.cursor_row = 0;
    table.top_row_offset = 0;
    return;
  }
  if (keep_position) {
    if (!had_rows) table.cursor_row = 1;
    if (table.cursor_row > count) {
      // The offset shrinks by as much as the cursor, which keeps its screen row: cursor 12 with
      // offset 5 and only 9 rows left becomes cursor 9 with offset 2, both on screen row 7.
      table.top_row_offset = std::max(0, table.top_row_offset - (table.cursor_row - count));
      table.cursor_row = count;
    }
    table.rows_changed = true;
    table.columns_changed = true;
  }
  table.cursor_row = std::clamp(table.cursor_row, 1, count);
  genmenu_owner_home(state);
}

// The owner may choose where the cursor starts, by changing row_number and column_number in the
// records of the two first events.
void genmenu_first_display(genmenu_event_state& state) {
  genmenu_info_type& table = *state.table;
  table.fixed_column_count = 0;
  table.left_column_offset = 0;
  table.top_row_offset = 0;
  genmenu_cell_record first;
  first.row_number = 1;
  if (!genmenu_owner_first_row(state, first)) {
    table.cursor_row = 0;
    table.row_count = 0;
    genmenu_draw_rows(state);
    return;
  }
  genmenu_count_rows(state, false);
  // `first` still holds the owner's choice, because genmenu_count_rows asks with a record of its
  // own. The inner minimum of 1 keeps the clamp bounds in order.
  table.cursor_row = std::clamp(first.row_number, 1, std::max(1, table.row_count));
  // Puts a start row that does not fit at the bottom: row 30 with 20 visible rows gives offset 10.
  table.top_row_offset = std::max(0, table.cursor_row - std::max(1, genmenu_visible_rows(table)));
  table.cursor_column = 1;
  genmenu_owner_home(state);
  genmenu_cell_record start;
  start.column_number = 1;
  genmenu_owner_first_column(state, start);
  std::int32_t column = std::max(1, start.column_number);
  const std::int32_t line = genmenu_row_line(table, table.cursor_row);
  genmenu_layout_row(state, line);
  // Scrolls one column at a time, since the number that fits is known only after a new layout.
  // With 4 columns visible throughout, column 6 needs offset 2 and becomes position 4. The second
  // condition ends the loop once the wanted column is leftmost.
  while (column - table.left_column_offset > table.visible_columns && table.left_column_offset < column - 1) {
    ++table.left_column_offset;
    table.cursor_column = 1;
    genmenu_layout_row(state, line);
  }
  table.cursor_column = std::max(1, column - table.left_column_offset);
  std::int32_t kind = -1;
  genmenu_owner_home(state);
  // Distance 0 asks for the kind of the current column. The cursor steps off a spacer only when
  // there is a column to its right.
  if (genmenu_column_exists(state, 0, &kind) && kind == genmenu_spacer && genmenu_column_exists(state, 1)) {
    ++table.cursor_column;
    genmenu_owner_home(state);
  }
  table.columns_changed = true;
  genmenu_draw_rows(state);
}

namespace {

// A cell that ends exactly on the right or bottom edge still counts as inside.
bool inside_window(const window_info_type& window, pixel_rect cell) {
  return cell.right <= window_width(window) && cell.bottom <= window.client_rect.height();
}

/// Gives the header cell `cell` the table's header tip `number`, the one that had this number before moving there.
void header_tooltip(genmenu_info_type& table, std::int32_t number, pixel_rect cell, const std::string& text) {
  window_info_type& window = *table.window;
  if (number <= table.tooltip_count) {
    Y_update_tooltip(window, table.tooltip_windows[number], text, cell);
    return;
  }
  table.tooltip_windows[number] = Y_create_tooltip(window, text, false, cell);
  // Callers number tips upwards from 1 without gaps, so a new one is always one past the count.
  table.tooltip_count = number;
}

}  // namespace

// Returns false only when the owner asked to leave; the caller must then stop drawing. The row
// positions depend on the line counts settled here, so this runs before the rows are placed.
bool genmenu_draw_headings(genmenu_event_state& state) {
  genmenu_info_type& table = *state.table;
  window_info_type& window = *state.window;
  // Reset before the headings event, so that lines from an earlier drawing do not push the table
  // down.
  table.header_lines = 0;
  table.message_lines = 0;
  state.message_counter = 1;
  genmenu_cell_record cell;
  // The owner receives the window's size in these two fields.
  cell.width = table.screen_columns;
  cell.row_number = table.screen_lines;
  bool flag = false;
  std::string text;
  genmenu_call(state, genmenu_event::headings, 0, flag, text, cell);
  if (cell.leave) {
    genmenu_leave(state);
    return false;
  }
  table.title_rows = table.cursor_row > 0 ? 1 : 0;
  if (table.cursor_row <= 0) return true;
  const std::int32_t line = table.header_lines + 1;
  for (std::int32_t i = 1; i <= 1002; ++i) table.column_start_saved[i] = 0;
  table.column_start_saved[1] = first_column_x;
  // The header line follows the layout of the current row, whose columns it names.
  const std::int32_t columns = table.visible_columns;
  std::int32_t tips = 0;
  std::int32_t position = 1;
  for (; position <= columns; ++position) {
    const std::int32_t column = genmenu_display_column(table, position);
    genmenu_cell_record heading;
    heading.cell_kind = 2;
    std::string title(end_of_columns);
    bool missing = false;
    // Unlike the cell events, this one gets the column number itself and not a distance, so the
    // owner need not be moved.
    genmenu_call(state, genmenu_event::column_heading, column, missing, title, heading);
    if (missing || title == end_of_columns) break;
    const std::int32_t x = table.column_start[position];
    const std::int32_t width = table.column_start[position + 1] - x;
    table.column_start_saved[position + 1] = table.column_start[position + 1];
    Y_select_color_pair(window, static_cast<int>(heading.colour) >= 13 ? static_cast<int>(heading.colour) : 1);
    Y_select_table_font(window, true);
    genmenu_write_cell_text(window, false, true, 0, width, x, line, heading.cell_kind, title);
    Y_select_table_font(window, false);
    if (table.grid_column_limit < no_grid && position > 1)
      if (drawing_backend* drawing = Y_table_canvas())
        drawing->line(Y_table_surface(window), {.color = Y_night_color(Y_table_colors().bbcolor)},
                      {x, (line - 1) * table.line_height}, {x, line * table.line_height});
    const pixel_rect cell{x, (line - 1) * table.line_height, x + width, line * table.line_height};
    if (!heading.extra_text.empty() && Y_diagnostics_setting() && inside_window(window, cell) &&
        tips < maximum_header_tooltips)
      header_tooltip(table, ++tips, cell, heading.extra_text);
  }
  // Tips that no header has now show nothing.
  for (std::int32_t tip = tips + 1; tip <= table.tooltip_count; ++tip)
    Y_update_tooltip(window, table.tooltip_windows[tip], "", {});
  // After a full loop `position` is one past the last heading, and after a break it is the one not
  // drawn; either way one less is the number written.
  table.fixed_column_scan = position - 1;
  return true;
}

void genmenu_draw_rows(genmenu_event_state& state) {
  genmenu_info_type& table = *state.table;
  window_info_type& window = *state.window;
  // Messages written into the window stay where the table does not draw over them; the heading and message lines
  // are written anew, at the column and row that the window's size gives them now.
  for (const std::int32_t row : table.heading_rows) Y_forget_line_copies_of_row(window, row);
  table.heading_rows.clear();
  table.drawn_cells.clear();
  Y_clear_table_window(window);
  Y_redraw_line_copies(window);
  // Must precede the headings, which read column_start and visible_columns of the cursor row.
  if (table.cursor_row > 0) genmenu_layout_row(state, genmenu_row_line(table, table.cursor_row));
  if (!genmenu_draw_headings(state)) return;
  if (table.cursor_row <= 0) {
    draw_empty_text(state);
    return;
  }
  const std::int32_t visible = std::max(1, genmenu_visible_rows(table));
  // These two lines scroll just far enough to show the cursor. With 10 visible rows, cursor 15 and
  // offset 3 give offset 5; cursor 3 and offset 5 give offset 2.
  if (table.cursor_row - table.top_row_offset > visible) table.top_row_offset = table.cursor_row - visible;
  if (table.cursor_row <= table.top_row_offset) table.top_row_offset = table.cursor_row - 1;
  const std::int32_t saved_column = table.cursor_column;
  // From the first visible row down, as far as the rows go and the body reaches.
  const std::int32_t first = table.top_row_offset + 1;
  genmenu_owner_to(state, table.cursor_row, genmenu_absolute_column(table));
  std::int32_t row = table.cursor_row;
  // The first visible row can only be reached by distance, so the owner climbs from the cursor,
  // checking each step.
  while (row > first && genmenu_row_exists(state, -1)) {
    genmenu_owner_move_rows(state, -1);
    --row;
  }
  const std::int32_t last_line = table.screen_lines - table.message_lines;
  for (;;) {
    const std::int32_t line = genmenu_row_line(table, row);
    if (line > last_line) break;
    draw_row(state, line, row);
    if (!genmenu_row_exists(state, 1)) break;
    genmenu_owner_move_rows(state, 1);
    ++row;
  }
  table.cursor_column = saved_column;
  genmenu_owner_to(state, table.cursor_row, table.owner_column);
  // column_start still describes the last row drawn; this makes the cursor row's layout current
  // again.
  genmenu_layout_row(state, genmenu_row_line(table, table.cursor_row));
}

// Draws nothing itself, but marks the window as needing a repaint. Without a window or a backend
// it does nothing.
void genmenu_redraw(genmenu_info_type& table) {
  if (table.window)
    if (window_backend* backend = ui_backend()) backend->invalidate(table.window->hwnd, std::nullopt);
}

}  // namespace sombrelk
