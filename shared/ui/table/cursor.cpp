/*
 * Moves the cursor through the table by steps, by pages or straight to a row or column, and sets
 * the scroll bars. Three things must stay in step: the cursor, the scroll offsets and the position
 * of the owner, which is moved by differences and not by absolute numbers. The moves therefore
 * bring the owner home to the cursor, ask whether the target exists, move the owner, then change
 * the cursor and lay out its row where needed. cursor_row is a row of the whole table, but
 * cursor_column is a place on the screen, which the column offset and the fixed columns turn into
 * a real column. A step that finds no way on sets answer_flag, which ends the repeated moves.
 */
#include <algorithm>
#include <tuple>

#include "ui/table/detail/table_engine.hpp"
#include "ui/window_services.hpp"

namespace sombrelk {
namespace {

/// The nearest row (or display position) in `step`'s direction that is no spacer; 0 when there is none.
std::int32_t row_step(genmenu_event_state& state, std::int32_t step) {
  // Tries 1, 2, 3 steps away until a row is no spacer: if the next row is a spacer and the one
  // after is not, step 1 gives 2. Distances count from the owner, so it must stand at the cursor.
  for (std::int32_t k = 1;; ++k) {
    std::int32_t kind = -1;
    if (!genmenu_row_exists(state, k * step, &kind)) return 0;
    if (kind != genmenu_spacer) return k * step;
  }
}

// Searches only the columns on show. The result 0 can therefore also mean that the edge of the
// window is reached, and genmenu_move_column then tries to scroll.
std::int32_t column_step(genmenu_event_state& state, std::int32_t step) {
  genmenu_info_type& table = *state.table;
  for (std::int32_t k = 1;; ++k) {
    const std::int32_t position = table.cursor_column + k * step;
    if (position < 1 || position > table.visible_columns) return 0;
    std::int32_t kind = -1;
    // A place on the screen must first become a real column, as the owner is asked by the distance
    // between real columns.
    const std::int32_t column = genmenu_display_column(table, position);
    if (!genmenu_column_exists(state, column - table.owner_column, &kind)) return 0;
    if (kind != genmenu_spacer) return k * step;
  }
}

/// Keeps the cursor row inside the visible rows.
void keep_row_visible(genmenu_info_type& table) {
  // Rows top_row_offset + 1 to top_row_offset + visible are on show. With 10 visible, offset 0 and
  // the cursor on row 13, the offset becomes 3 and rows 4 to 13 show; with offset 5 and the cursor
  // on row 2 it becomes 1.
  const std::int32_t visible = std::max(1, genmenu_visible_rows(table));
  if (table.cursor_row - table.top_row_offset > visible) table.top_row_offset = table.cursor_row - visible;
  if (table.cursor_row <= table.top_row_offset) table.top_row_offset = table.cursor_row - 1;
  table.top_row_offset = std::max(0, table.top_row_offset);
}

/// Scrolls the columns by `count`; false when they cannot go that way.
bool scroll_columns(genmenu_event_state& state, std::int32_t count) {
  genmenu_info_type& table = *state.table;
  if (table.left_column_offset + count < 0 || table.visible_columns <= 0) return false;
  if (count > 0 && table.last_column_fits) return false;
  const std::int32_t before = genmenu_absolute_column(table);
  // The cursor keeps its place on the screen, so the scroll itself puts it on another column. If
  // that column does not exist, the offset is put back and nothing has moved. On a fixed column
  // the real column stays the same and needs no check.
  table.left_column_offset += count;
  const std::int32_t after = genmenu_absolute_column(table);
  if (after != before && !genmenu_column_exists(state, after - table.owner_column)) {
    table.left_column_offset -= count;
    return false;
  }
  genmenu_owner_move_columns(state, after - table.owner_column);
  table.columns_changed = true;
  const std::int32_t line = genmenu_row_line(table, table.cursor_row);
  genmenu_layout_row(state, line);
  // The column that scrolled in may be wider than the one that went out, and then not fit at the cursor's place:
  // the layout draws the cursor back onto the column it left. The columns scroll on until the one it went to shows.
  while (count > 0 && genmenu_absolute_column(table) != after &&
         table.left_column_offset < after - 1 - table.fixed_column_count) {
    // The offset goes up and the cursor's place down by one, so their sum keeps naming the same
    // column: 4 + 5 and then 5 + 4 both mean column 9.
    ++table.left_column_offset;
    table.cursor_column = after - table.left_column_offset;
    genmenu_layout_row(state, line);
  }
  genmenu_undo_redo_states(state);
  return true;
}

}  // namespace

void genmenu_move_row(genmenu_event_state& state, std::int32_t step) {
  genmenu_info_type& table = *state.table;
  if (table.cursor_row <= 0) return;
  genmenu_owner_home(state);
  const std::int32_t found = row_step(state, step);
  if (found == 0) {
    // Tells genmenu_move_rows that there is no row to go to in this direction.
    state.answer_flag = true;
    return;
  }
  genmenu_owner_move_rows(state, found);
  table.cursor_row += found;
  table.rows_changed = true;
  keep_row_visible(table);
  genmenu_layout_row(state, genmenu_row_line(table, table.cursor_row));
}

// Goes row by row, since a step can jump over spacers. The goal is a row number, so spacers on the
// way count as rows.
void genmenu_move_rows(genmenu_event_state& state, std::int32_t count) {
  state.answer_flag = false;
  const std::int32_t step = count < 0 ? -1 : 1;
  const std::int32_t goal = state.table->cursor_row + count;
  while (state.table->cursor_row != goal && !state.answer_flag) {
    const std::int32_t before = state.table->cursor_row;
    genmenu_move_row(state, step);
    // A spacer at the goal carries the cursor past it: from row 3 with count 2 and a spacer on row
    // 5 it lands on row 6 and stops there.
    if ((step > 0 && state.table->cursor_row > goal) || (step < 0 && state.table->cursor_row < goal)) break;
    // Without rows genmenu_move_row returns without setting answer_flag, and only this ends the
    // loop.
    if (state.table->cursor_row == before) break;
  }
}

void genmenu_move_to_row(genmenu_event_state& state, std::int32_t row) {
  genmenu_move_rows(state, row - state.table->cursor_row);
}

void genmenu_move_column(genmenu_event_state& state, std::int32_t step) {
  genmenu_info_type& table = *state.table;
  if (table.cursor_row <= 0) return;
  genmenu_owner_home(state);
  const std::int32_t found = column_step(state, step);
  // A column on show is reached without scrolling; only the cursor's place changes.
  if (found != 0) {
    const std::int32_t target = genmenu_display_column(table, table.cursor_column + found);
    genmenu_owner_move_columns(state, target - table.owner_column);
    table.cursor_column += found;
    table.columns_changed = true;
    return;
  }
  // With this flag set, a step left from the first place on the screen is refused instead of
  // scrolling.
  if (step < 0 && table.state_flags[stop_at_first_column] && table.cursor_column <= 1) {
    state.answer_flag = true;
    return;
  }
  if (!scroll_columns(state, step)) state.answer_flag = true;
}

void genmenu_move_to_column(genmenu_event_state& state, std::int32_t column) {
  genmenu_info_type& table = *state.table;
  state.answer_flag = false;
  const std::int32_t step = column < genmenu_absolute_column(table) ? -1 : 1;
  while (genmenu_absolute_column(table) != column && !state.answer_flag) {
    const std::int32_t before = genmenu_absolute_column(table);
    genmenu_move_column(state, step);
    // Ends the loop when a step changed nothing, as in a table without rows.
    if (genmenu_absolute_column(table) == before) break;
  }
}

bool genmenu_page(genmenu_event_state& state, std::int32_t direction) {
  genmenu_info_type& table = *state.table;
  if (table.cursor_row <= 0) return false;
  genmenu_owner_home(state);
  const std::int32_t visible = std::max(1, genmenu_visible_rows(table));
  // As many rows as lie beyond the visible ones that way, a page at most.
  std::int32_t rows = 0;
  if (direction > 0) {
    // The last row on show. With 10 visible of 25 rows and offset 0, ten more exist and a full
    // page is taken; from offset 10 only five remain.
    const std::int32_t bottom = table.top_row_offset + visible;
    while (rows < visible && genmenu_row_exists(state, bottom + rows + 1 - table.cursor_row)) ++rows;
    rows = std::min(rows, visible);
  } else {
    rows = std::min(table.top_row_offset, visible);
  }
  if (rows == 0) return false;
  // Offset, owner and cursor move by the same number, so the cursor stays on its line of the
  // window.
  table.top_row_offset += direction * rows;
  genmenu_owner_move_rows(state, direction * rows);
  table.cursor_row += direction * rows;
  std::int32_t kind = -1;
  // The page may end on a spacer. The search goes on in the same direction first and then back, so
  // the cursor can still find a row at the end of the table.
  if (genmenu_row_exists(state, 0, &kind) && kind == genmenu_spacer) {
    std::int32_t found = row_step(state, direction);
    if (found == 0) found = row_step(state, -direction);
    genmenu_owner_move_rows(state, found);
    table.cursor_row += found;
  }
  table.rows_changed = true;
  keep_row_visible(table);
  genmenu_layout_row(state, genmenu_row_line(table, table.cursor_row));
  genmenu_undo_redo_states(state);
  return true;
}

// Jumps in one go, without passing the rows between or avoiding spacers. False means that the row
// does not exist or the table has none, and the cursor has not moved.
bool genmenu_goto_row(genmenu_event_state& state, std::int32_t row) {
  genmenu_info_type& table = *state.table;
  if (table.cursor_row <= 0) return false;
  genmenu_owner_home(state);
  if (row == table.cursor_row) return true;
  if (!genmenu_row_exists(state, row - table.owner_row)) return false;
  genmenu_owner_move_rows(state, row - table.owner_row);
  table.cursor_row = row;
  table.rows_changed = true;
  keep_row_visible(table);
  genmenu_layout_row(state, genmenu_row_line(table, table.cursor_row));
  return true;
}

bool genmenu_goto_column(genmenu_event_state& state, std::int32_t column) {
  genmenu_info_type& table = *state.table;
  if (table.cursor_row <= 0) return false;
  genmenu_owner_home(state);
  if (column == genmenu_absolute_column(table)) return true;
  if (!genmenu_column_exists(state, column - table.owner_column)) return false;
  // Kept so that a target that cannot be shown leaves the cursor and the offset as they were.
  const auto saved = std::pair{table.cursor_column, table.left_column_offset};
  std::int32_t position = 0;
  for (std::int32_t p = 1; p <= table.visible_columns && position == 0; ++p)
    if (genmenu_display_column(table, p) == column) position = p;
  if (position == 0) {
    // Puts the column right behind the fixed ones: column 12 with 2 fixed columns gives offset 9
    // and place 3.
    table.left_column_offset = std::max(0, column - 1 - table.fixed_column_count);
    position = column - table.left_column_offset;
  }
  table.cursor_column = position;
  if (genmenu_absolute_column(table) != column) {
    std::tie(table.cursor_column, table.left_column_offset) = saved;
    return false;
  }
  genmenu_owner_move_columns(state, column - table.owner_column);
  table.columns_changed = true;
  const std::int32_t line = genmenu_row_line(table, table.cursor_row);
  genmenu_layout_row(state, line);
  // A column that does not fit beside the others is brought in by scrolling.
  while (genmenu_absolute_column(table) != column && table.cursor_column < position &&
         table.left_column_offset < column - 1) {
    // Scrolls one column at a time and lays the row out again, until the wanted column is the one
    // under the cursor.
    ++table.left_column_offset;
    table.cursor_column = column - table.left_column_offset;
    genmenu_owner_home(state);
    genmenu_layout_row(state, line);
  }
  genmenu_owner_home(state);
  // Checked once more, since the layout can have drawn the cursor back to another column.
  return genmenu_absolute_column(table) == column;
}

void genmenu_scroll_bars(genmenu_event_state& state) {
  genmenu_info_type& table = *state.table;
  // Positions count from 0, so the range ends at the count less one; the lower limits keep it
  // valid for an empty table.
  Y_set_scrollbar(state.window, false, table.top_row_offset, 0, std::max(0, table.row_count - 1),
                  std::max(1, genmenu_visible_rows(table)));
  Y_set_scrollbar(state.window, true, table.left_column_offset, 0, std::max(0, table.column_count - 1),
                  std::max(0, table.visible_columns));
}

}  // namespace sombrelk
