/*
 * Paints a table and the marks that move over it: the cursor cell, the frame round its row and the
 * line of a dragged column border. genmenu_paint either makes the first display, puts back the
 * picture kept for a border drag or draws the rows, and then adds the cursor, the border line and
 * the scroll bars. genmenu_move_border_line keeps that picture in window.snapshot_brush and the
 * line in drag_line_x, and the next repaint reads both. The callbacks asked while drawing may end
 * the table, so the paint checks for that before it goes on.
 */
#include <algorithm>

#include "ui/colours.hpp"
#include "ui/detail/status_bar.hpp"
#include "ui/detail/table_drawing.hpp"
#include "ui/table/detail/table_engine.hpp"
#include "ui/window_services.hpp"

namespace sombrelk {
namespace {

constexpr Y_cursortype hand_cursor = Y_cursortype::hand;
constexpr Y_cursortype refused_cursor = Y_cursortype::not_allowed;
constexpr int cursor_pair = static_cast<int>(menu_color_type::menucolor_cursor);

// Null when there is nothing to draw on, so the users here test it first.
drawing_backend* canvas() { return Y_table_canvas(); }
surface_id surface_of(window_info_type& window) { return Y_table_surface(window); }

// Each component is taken from 255: (200, 10, 0) becomes (55, 245, 255).
Y_color inverse(Y_color colour) {
  Y_rgb_components parts;
  Y_color_to_rgb(colour, parts);
  return Y_rgb(255 - parts.red, 255 - parts.green, 255 - parts.blue);
}

/// The mean of two colours, each component rounded half up.
Y_color mean_colour(Y_color first, Y_color second) {
  Y_rgb_components a, b;
  Y_color_to_rgb(first, a);
  Y_color_to_rgb(second, b);
  return Y_rgb((a.red + b.red + 1) / 2, (a.green + b.green + 1) / 2, (a.blue + b.blue + 1) / 2);
}

void draw_row_frame(window_info_type& window, const genmenu_info_type& table, bool on) {
  drawing_backend* drawing = canvas();
  if (!drawing || table.highlight_width <= 0) return;
  const auto& scheme = Y_table_colors();
  const Y_color colour = Y_night_color(on ? scheme.hbbcolor : scheme.bgcolor);
  drawing->rectangle(surface_of(window), {.color = colour}, {},
                     {table.highlight_column, (table.highlight_line - 1) * table.line_height,
                      table.highlight_column + table.highlight_width, table.highlight_line * table.line_height});
}

// Exclusive or with white turns the pixels over, so a second draw at the same x takes the line
// away. The last row is capped at 1000 to bound the length.
void xor_border_line(window_info_type& window, const genmenu_info_type& table, std::int32_t x) {
  if (drawing_backend* drawing = canvas())
    drawing->line(surface_of(window), {.color = Y_color_of(255, 255, 255), .mode = raster_mode::xor_pen},
                  {x, table.drag_row_from * table.line_height},
                  {x, std::min(table.drag_row_to, 1000) * table.line_height});
}

/// Puts back the picture taken when the border drag began; false when there is none.
bool restore_drag_picture(window_info_type& window) {
  drawing_backend* drawing = canvas();
  if (!drawing || window.snapshot_brush == surface_id::none) return false;
  const pixel_point size = drawing->surface_size(window.snapshot_brush);
  drawing->blit(window.snapshot_brush, {0, 0, size.x, size.y}, surface_of(window), {0, 0, size.x, size.y},
                raster_mode::copy);
  return true;
}

}  // namespace

void genmenu_paint(genmenu_event_state& state) {
  genmenu_info_type& table = *state.table;
  window_info_type& window = *state.window;
  state.drawable = true;
  bool cursor_due = false;
  // The switch asks for a first display and is lowered once that is done, so later paints draw the
  // rows or the kept picture.
  if (table.state_flags[drawing_switch_2]) {
    genmenu_first_display(state);
    cursor_due = table.cursor_row > 0;
    table.state_flags[drawing_switch_2] = false;
  } else if (!restore_drag_picture(window)) {
    genmenu_draw_rows(state);
    cursor_due = true;
  }
  // The address alone is compared, because the table may have been deleted by a callback and must
  // not be read then.
  if (window.genmenu != &table) return;
  if (table.page_started) {
    // After a kept picture no cursor is due, for it is already in the picture. Otherwise its row
    // is laid out first, since the cell takes its place from column_start.
    if (cursor_due && table.cursor_row > 0) {
      genmenu_layout_row(state, genmenu_row_line(table, table.cursor_row));
      genmenu_draw_cursor_cell(state, true);
      *state.result = genmenu_result::cursor_drawn;
    }
    // Drawing the rows or the picture has wiped the line, so it is drawn again at its last x.
    if (table.drag_line_x >= 0) xor_border_line(window, table, table.drag_line_x);
  }
  // The columns are laid out anew as the rows are drawn; the scroll bars follow what the window shows now.
  genmenu_scroll_bars(state);
  state.drawable = false;
}

// With cursor false this puts back the plain look of the cell and stops there; with true it also
// moves the row frame, reports changes and renews the help text.
void genmenu_draw_cursor_cell(genmenu_event_state& state, bool cursor) {
  genmenu_info_type& table = *state.table;
  window_info_type& window = *state.window;
  if (table.cursor_row <= 0 || table.cursor_column < 1 || table.visible_columns < 1) return;
  genmenu_cell_record cell;
  cell.colour = menu_color_type::menucolor_normal;
  cell.cell_kind = 2;
  state.text = genmenu_read_cell(state, cell, cursor);
  int colour = static_cast<int>(cell.colour);
  const bool cursor_colours = cursor && table.state_flags[drawing_switch_1];
  // Colours 24 and 25 are defined anew from the cell's own values. Under the cursor, 25 gets the
  // inverse of rgb2 as its first colour, and an empty cell is filled with X so that there is text
  // to show it.
  if (cursor_colours && colour == 25) {
    if (state.text.empty()) state.text = std::string(static_cast<std::size_t>(std::max(1, cell.width)), 'X');
    cell.rgb = inverse(cell.rgb2);
    Y_define_internal_color(25, cell.rgb, cell.rgb2);
  } else if (cursor_colours && colour == 24) {
    // The first colour stays, and the second is mixed with that of the cursor, so the cell's own
    // colour still shows through.
    Y_define_internal_color(24, cell.rgb, mean_colour(Y_table_colors().fontcolors[cursor_pair][1], cell.rgb2));
  } else if (cursor_colours) {
    colour = cursor_pair;
  } else if (colour == 24 || colour == 25) {
    Y_define_internal_color(colour, cell.rgb, cell.rgb2);
  }
  Y_select_color_pair(window, colour);
  const std::int32_t line = genmenu_row_line(table, table.cursor_row);
  const std::int32_t x = table.column_start[table.cursor_column];
  const std::int32_t width = table.column_start[table.cursor_column + 1] - x;
  const bool selected = genmenu_cell_selected(table, genmenu_absolute_column(table), table.cursor_row);
  genmenu_write_cell_text(window, false, true, cell.value_kind, width, x, line, cell.cell_kind, state.text, selected,
                          cursor_colours);
  if (!cursor) return;
  if (table.state_flags[referential_value_mode]) genmenu_cell_function_states(state, cell);
  // Both flags are lowered after the questions, so a change is reported once and not at each move
  // of the cursor.
  if (table.rows_changed) genmenu_ask(state, genmenu_event::rows_changed, 0);
  if (table.columns_changed) genmenu_ask(state, genmenu_event::columns_changed, 0);
  table.rows_changed = false;
  table.columns_changed = false;
  // A negative line means that no frame has been drawn yet. The old frame goes before the fields
  // take the new place.
  if (table.highlight_line >= 0) draw_row_frame(window, table, false);
  table.highlight_line = line;
  table.highlight_column = table.column_start[1];
  // The right edge is the further of two column starts, and the index of the second is capped at
  // 1002.
  table.highlight_width = std::max(table.column_start[table.visible_columns + 1],
                                   table.column_start[std::min(1002, table.visible_columns + 2)]) -
                          table.column_start[1];
  draw_row_frame(window, table, true);
  if (!table.state_flags[drawing_switch_1]) return;
  // A marker that tells no answer from an empty one: an empty help text is still written to the
  // status bar.
  const std::string nothing(1, '\1');
  std::string help = nothing;
  bool flag = false;
  genmenu_cell_record second;
  genmenu_call(state, genmenu_event::help_text, 0, flag, help, second);
  if (help != nothing) {
    Y_set_statusbar_text(&window, help);
    table.statusbar_used = true;
  } else if (table.statusbar_used) {
    Y_set_statusbar_text(&window, " ");
    table.statusbar_used = false;
  }
}

// Mode -1 ends the drag and frees the picture. Any other mode takes the picture if there is none
// yet and draws the line at the mouse.
void genmenu_move_border_line(genmenu_event_state& state, std::int32_t mode) {
  genmenu_info_type& table = *state.table;
  window_info_type& window = *state.window;
  drawing_backend* drawing = canvas();
  if (mode == -1) {
    if (drawing && window.snapshot_brush != surface_id::none) drawing->destroy_surface(window.snapshot_brush);
    window.snapshot_brush = surface_id::none;
    table.drag_line_x = -1;
    return;
  }
  // The picture as it is now comes back on every repaint while the border is dragged.
  if (drawing && window.snapshot_brush == surface_id::none) {
    const surface_id own = surface_of(window);
    const pixel_point size = drawing->surface_size(own);
    window.snapshot_brush = drawing->create_surface(size.x, size.y);
    drawing->blit(own, {0, 0, size.x, size.y}, window.snapshot_brush, {0, 0, size.x, size.y}, raster_mode::copy);
  }
  Y_set_cursor(&window, Y_cursortype::west_east);
  table.drag_line_x = state.x;
  xor_border_line(window, table, state.x);
}

void genmenu_set_column_move_cursor(genmenu_event_state& state) {
  genmenu_info_type& table = *state.table;
  std::int32_t column = -1;
  const std::int32_t title = table.header_lines + table.title_rows;
  // Columns are looked for on the title line alone, and 3 pixels at each side are left out: a
  // column from 100 to 180 takes x from 104 to 176.
  if (state.line == title)
    for (std::int32_t position = 1; position <= table.fixed_column_scan; ++position)
      if (state.x > table.column_start_saved[position] + 3 && state.x < table.column_start_saved[position + 1] - 3)
        column = genmenu_display_column(table, position);
  // Without a drag the largest number leaves the column under the mouse to decide. During one,
  // both columns must reach the limit: with a limit of 3, moving column 5 over column 2 is
  // refused.
  const std::int32_t moved = table.drag_state > 0 ? table.drag_state : std::numeric_limits<std::int32_t>::max();
  Y_set_cursor(state.window,
               column >= 0 && std::min(column, moved) >= table.grid_column_limit ? hand_cursor : refused_cursor);
}

}  // namespace sombrelk
