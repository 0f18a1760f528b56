#include <algorithm>

#include "compat/errors.hpp"
#include "ui/backend.hpp"
#include "ui/table/detail/table_engine.hpp"
#include "ui/window_services.hpp"

namespace sombrelk {
namespace {

/// The cell's texts before and after an edit step.
struct cell_texts {
  std::string text;
  std::string extra;
  genmenu_ptr_naar_content_type content;
};

cell_texts read_current(genmenu_event_state& state) {
  genmenu_cell_record cell;
  genmenu_pass_selection(*state.table, cell);
  cell_texts texts;
  texts.text = genmenu_read_cell(state, cell);
  texts.extra = cell.extra_text;
  texts.content = cell.content_ref;
  return texts;
}

/// Runs `step` on the current cell and records the change for undo when the step changed it.
template <typename Step>
bool process_current_cell(genmenu_event_state& state, Step step) {
  Y_set_cursor(state.window, Y_cursortype::hourglass);
  genmenu_owner_home(state);
  const cell_texts before = read_current(state);
  const bool changed = step();
  if (changed && state.window->genmenu == state.table) {
    genmenu_owner_home(state);
    const cell_texts after = read_current(state);
    if (genmenu_undo_stack_type* entry = genmenu_record_entry(state, false)) {
      entry->kind = genmenu_undo_type::cell_text;
      entry->row = state.table->cursor_row;
      entry->column = genmenu_absolute_column(*state.table);
      entry->old_text = before.text;
      entry->new_text = after.text;
      entry->old_extra = before.extra;
      entry->new_extra = after.extra;
      entry->old_content = before.content;
      entry->new_content = after.content;
    }
  }
  Y_set_cursor(state.window, Y_cursortype::arrow);
  return changed;
}

/// Stretches every block (or the cursor's line when there is none) over whole columns or whole rows.
void select_lines(genmenu_event_state& state, bool columns) {
  genmenu_info_type& table = *state.table;
  if (table.cursor_row <= 0 || !table.selection_allowed) return;
  const std::int32_t last_row = std::max(1, table.row_count);
  const std::int32_t last_column = std::max(1, table.column_count);
  if (!table.selection.present) {
    table.selection.cells.clear();
    const std::int32_t row = table.cursor_row;
    const std::int32_t column = genmenu_absolute_column(table);
    if (columns)
      genmenu_add_block(table, 1, column, last_row, column);
    else
      genmenu_add_block(table, row, 1, row, last_column);
  } else {
    for (auto& block : table.selection.cells) {
      if (columns) {
        block.corners[0] = 1;
        block.corners[2] = last_row;
      } else {
        block.corners[1] = 1;
        block.corners[3] = last_column;
      }
    }
  }
  genmenu_recompute_selection(table);
  genmenu_edit_command_state(state, "O", !table.selection.present);
  table.redraw_needed = true;
}

}  // namespace

void genmenu_select_all(genmenu_event_state& state) {
  genmenu_info_type& table = *state.table;
  if (table.cursor_row <= 0 || !table.selection_allowed) return;
  table.selection.cells.clear();
  genmenu_add_block(table, 1, 1, std::max(1, table.row_count), std::max(1, table.column_count));
  genmenu_recompute_selection(table);
  genmenu_edit_command_state(state, "O", !table.selection.present);
  table.redraw_needed = true;
}

void genmenu_select_columns(genmenu_event_state& state) { select_lines(state, true); }
void genmenu_select_rows(genmenu_event_state& state) { select_lines(state, false); }

void genmenu_alter_cell(genmenu_event_state& state, bool typed) {
  genmenu_info_type& table = *state.table;
  if (!typed) state.typed_character = 0;
  if (!(table.options & genmenu_option::exchange_cells) || table.cursor_row <= 0) return;
  std::int32_t check = 0;
  if (table.state_flags[referential_value_mode]) {
    check = genmenu_check_value_kind(state, 6);
    if (check == 0) return;
  }
  bool refused = false;
  process_current_cell(state, [&] {
    genmenu_cell_record cell;
    genmenu_pass_selection(table, cell);
    cell.function_number = state.function_key;
    cell.typed_character = state.typed_character;
    genmenu_event event = genmenu_event::alter_cell;
    if (table.state_flags[referential_value_mode]) {
      require(check == 2 || check == 4, "A value kind that is neither 2 nor 4");
      event = check == 2 ? genmenu_event::alter_referential : genmenu_event::alter_reference;
    }
    bool flag = false;
    std::string text;
    genmenu_call(state, event, 0, flag, text, cell);
    refused = flag;
    if (cell.leave) genmenu_leave(state);
    return !flag;
  });
  state.function_key = 0;
  if (state.window->genmenu != &table) return;
  if (!refused && genmenu_cell_selected(table, genmenu_absolute_column(table), table.cursor_row)) {
    // The other selected cells take the new value too, in one undo group with this one.
    genmenu_owner_home(state);
    genmenu_cell_record cell;
    const std::string text = genmenu_read_cell(state, cell);
    const std::int32_t row = table.cursor_row;
    const std::int32_t column = genmenu_absolute_column(table);
    if (!table.undo_stack.empty() && table.undo_position > 0)
      table.undo_stack[table.undo_position - 1].first_flag = false;
    const auto box = table.selection.process.bounds;
    std::vector<std::pair<std::int32_t, std::int32_t>> others;
    for (std::int32_t r = box[0]; r <= box[2]; ++r)
      for (std::int32_t c = box[1]; c <= box[3]; ++c)
        if ((r != row || c != column) && genmenu_cell_selected(table, c, r)) others.emplace_back(r, c);
    for (std::size_t i = 0; i < others.size(); ++i) {
      genmenu_set_cell(state, box, true, false, cell.extra_text, text, others[i].first, others[i].second);
      if (table.undo_position > 0) table.undo_stack[table.undo_position - 1].first_flag = i + 1 == others.size();
    }
    genmenu_goto_row(state, row);
    genmenu_goto_column(state, column);
    if (!others.empty()) genmenu_clear_selection(state);
  }
  table.redraw_needed = true;
}

void genmenu_enter(genmenu_event_state& state) {
  genmenu_info_type& table = *state.table;
  if (table.cursor_row <= 0) return;
  if (table.state_flags[referential_value_mode] && genmenu_check_value_kind(state, 1) == 0) return;
  process_current_cell(state, [&] {
    genmenu_cell_record cell;
    genmenu_pass_selection(table, cell);
    bool flag = false;
    std::string text = state.pending_text;
    genmenu_call(state,
                 table.state_flags[referential_value_mode] ? genmenu_event::enter_referential : genmenu_event::enter, 0,
                 flag, text, cell);
    if (cell.leave) genmenu_leave(state);
    return !flag;
  });
  if (state.window->genmenu == &table) table.redraw_needed = true;
}

void genmenu_click_cell(genmenu_event_state& state) {
  genmenu_info_type& table = *state.table;
  genmenu_follow_selection(state, false);
  const std::int32_t target = state.line - table.header_lines - table.title_rows;
  const std::int32_t last = genmenu_visible_rows(table);
  state.answer_flag = false;
  while (table.cursor_row - table.top_row_offset < target && table.cursor_row - table.top_row_offset < last &&
         !state.answer_flag)
    genmenu_move_row(state, +1);
  state.answer_flag = false;
  while (table.cursor_row - table.top_row_offset > 1 && table.cursor_row - table.top_row_offset > target &&
         !state.answer_flag)
    genmenu_move_row(state, -1);
  state.answer_flag = false;
  for (int tries = 0; tries < 2 && state.x >= table.column_start[table.cursor_column + 1] &&
                      table.cursor_column < table.visible_columns && !state.answer_flag;
       ++tries)
    genmenu_move_column(state, +1);
  while (table.cursor_column > 1 && state.x < table.column_start[table.cursor_column] && !state.answer_flag)
    genmenu_move_column(state, -1);
  state.answer_flag = false;
  genmenu_follow_selection(state, true);
}

void genmenu_drag_select(genmenu_event_state& state) {
  genmenu_info_type& table = *state.table;
  const std::int32_t screen_row =
      std::clamp(state.line - table.header_lines - table.title_rows, 1, std::max(1, genmenu_visible_rows(table)));
  std::int32_t position = 0;
  for (std::int32_t p = 1; p <= table.visible_columns; ++p)
    if (state.x >= table.column_start[p] && state.x < table.column_start[p + 1]) position = p;
  if (position == 0) return;
  if (table.top_row_offset + screen_row != table.cursor_row || position != table.cursor_column) {
    genmenu_click_cell(state);
    table.redraw_needed = true;
  }
}

void genmenu_table_request(genmenu_event_state& state) {
  genmenu_info_type& table = *state.table;
  switch (state.key) {
    case 1:
      table.redraw_needed = true;
      break;
    case 2: {
      genmenu_action_record record;
      record.number2 = state.line;
      record.number3 = state.x;
      std::string result;
      genmenu_action(state, ':', record, result);
      break;
    }
    case 3: {
      const bool allowed = table.selection_allowed;
      table.selection_allowed = true;
      genmenu_select_all(state);
      genmenu_action_record record;
      record.number2 = static_cast<std::uint8_t>(state.line) % 6;
      record.number3 = state.x;
      std::string result;
      genmenu_action(state, ':', record, result);
      genmenu_clear_selection(state);
      table.selection_allowed = allowed;
      break;
    }
    default:
      break;
  }
}

void genmenu_cell_function_states(genmenu_event_state& state, const genmenu_cell_record& cell) {
  const bool offered = (cell.value_kind & 0x4) != 0;
  genmenu_edit_command_state(state, "F", offered);
  genmenu_edit_command_state(state, "F2", offered && (cell.cell_functions & (0x1 | 0x4)));
  genmenu_edit_command_state(state, "F3", offered && (cell.cell_functions & (0x8 | 0x10)));
  genmenu_edit_command_state(state, "F4", offered && (cell.cell_functions & (0x8 | 0x10)));
  genmenu_edit_command_state(state, "F5", offered && (cell.cell_functions & 0x20));
}

}  // namespace sombrelk
