#include <algorithm>
#include <limits>

#include "ui/table/detail/table_engine.hpp"

namespace sombrelk {
namespace {

/// The box of the cell entries of a step, which goes with every set-cell request of it.
std::array<std::int32_t, 4> step_block(const genmenu_info_type& table, std::int32_t from, std::int32_t direction) {
  std::array<std::int32_t, 4> box{std::numeric_limits<std::int32_t>::max(), std::numeric_limits<std::int32_t>::max(), 0,
                                  0};
  const auto size = static_cast<std::int32_t>(table.undo_stack.size());
  for (std::int32_t i = from; i >= 1 && i <= size; i += direction) {
    const genmenu_undo_stack_type& entry = table.undo_stack[i - 1];
    if (entry.kind == genmenu_undo_type::cell_text && (direction < 0 || entry.new_text != genmenu_no_text)) {
      box[0] = std::min(box[0], entry.row);
      box[1] = std::min(box[1], entry.column);
      box[2] = std::max(box[2], entry.row);
      box[3] = std::max(box[3], entry.column);
    }
    if (direction < 0 ? entry.second_flag : entry.first_flag) break;
  }
  return box;
}

/// Makes the row at `row` again: after the last row, or before the row that now has its number. False when the
/// owner refused.
bool make_row(genmenu_event_state& state, std::int32_t row) {
  genmenu_info_type& table = *state.table;
  if (table.cursor_row > 0 && !genmenu_goto_row(state, row)) genmenu_goto_row(state, table.row_count);
  if (!genmenu_insert_row(state, table.cursor_row > 0 && table.cursor_row < row, false)) return false;
  if (table.cursor_row > 0) genmenu_goto_row(state, row);
  return true;
}

void remove_row(genmenu_event_state& state, std::int32_t row) {
  genmenu_info_type& table = *state.table;
  if (table.cursor_row <= 0) return;
  if (genmenu_goto_row(state, row)) genmenu_delete_row(state, false, false, false);
}

void finish(genmenu_event_state& state, std::int32_t column, bool restore_column) {
  genmenu_info_type& table = *state.table;
  if (restore_column && table.cursor_row > 0) genmenu_goto_column(state, column);
  genmenu_owner_home(state);
  genmenu_report_ignored_columns(state, false);
  genmenu_undo_redo_states(state);
  table.redraw_needed = true;
}

}  // namespace

void genmenu_undo(genmenu_event_state& state) {
  genmenu_info_type& table = *state.table;
  if (table.undo_position <= 0) return;
  const auto block = step_block(table, table.undo_position, -1);
  const std::int32_t column = genmenu_absolute_column(table);
  bool restore_column = false;
  std::int32_t missing_row = 0;  // a row that the owner would not make again keeps its cells out of other rows
  while (table.undo_position > 0) {
    const genmenu_undo_stack_type entry = table.undo_stack[table.undo_position - 1];
    --table.undo_position;
    switch (entry.kind) {
      case genmenu_undo_type::cell_text:
        // A cell that had no text gets none again; handed on as it stands, the no-text value would ask the user
        // to type one.
        if (entry.row != missing_row)
          genmenu_set_cell(state, block, false, entry.second_flag, entry.old_extra,
                           entry.old_text == genmenu_no_text ? std::string() : entry.old_text, entry.row, entry.column);
        break;
      case genmenu_undo_type::row_deleted: {
        if (!make_row(state, entry.row)) missing_row = entry.row;
        restore_column = true;
        // The row's cells come back in the order they were recorded, from the first column on: a cell may mean
        // something only once the cells before it are there again (a plane before the coordinates on it).
        std::int32_t first = table.undo_position;
        while (first > 0 && table.undo_stack[first - 1].kind == genmenu_undo_type::cell_text &&
               table.undo_stack[first - 1].row == entry.row && !table.undo_stack[first - 1].second_flag)
          --first;
        if (first > 0 && table.undo_stack[first - 1].kind == genmenu_undo_type::cell_text &&
            table.undo_stack[first - 1].row == entry.row)
          --first;
        bool step_start = false;
        for (std::int32_t i = first + 1; i <= table.undo_position; ++i) {
          const genmenu_undo_stack_type cell = table.undo_stack[i - 1];
          if (cell.old_text != genmenu_no_text && entry.row != missing_row)
            genmenu_set_cell(state, block, false, cell.second_flag, cell.old_extra, cell.old_text, cell.row,
                             cell.column);
          step_start = step_start || cell.second_flag;
        }
        table.undo_position = first;
        if (step_start) {
          finish(state, column, restore_column);
          return;
        }
        break;
      }
      case genmenu_undo_type::row_inserted:
        remove_row(state, entry.row);
        break;
      default:
        restore_column = true;
        break;
    }
    if (entry.second_flag) break;
  }
  finish(state, column, restore_column);
}

void genmenu_redo(genmenu_event_state& state) {
  genmenu_info_type& table = *state.table;
  const auto size = static_cast<std::int32_t>(table.undo_stack.size());
  if (table.undo_position >= size) return;
  const auto block = step_block(table, table.undo_position + 1, +1);
  const std::int32_t column = genmenu_absolute_column(table);
  bool restore_column = false;
  while (table.undo_position < size) {
    const genmenu_undo_stack_type entry = table.undo_stack[table.undo_position];
    ++table.undo_position;
    switch (entry.kind) {
      case genmenu_undo_type::cell_text:
        if (entry.new_text != genmenu_no_text)
          genmenu_set_cell(state, block, false, false, entry.new_extra, entry.new_text, entry.row, entry.column);
        break;
      case genmenu_undo_type::row_inserted:
        make_row(state, entry.row);
        restore_column = true;
        break;
      case genmenu_undo_type::row_deleted:
        remove_row(state, entry.row);
        break;
      default:
        restore_column = true;
        break;
    }
    if (entry.first_flag) break;
  }
  finish(state, column, restore_column);
}

}  // namespace sombrelk
