/*
 * Inserts and deletes rows and sets cell texts by asking the table's owner through genmenu_call,
 * and keeps the undo stack in step with the answers. Row entries are recorded after the owner
 * agrees, while old cell contents are recorded before the call and trimmed again when it refuses.
 * undo_position counts from 1, so its entry is undo_stack[undo_position - 1], and entries after it
 * are there for redo. In a group, second_flag marks the first entry, where undo stops, and
 * first_flag the last, where redo stops. Columns that refuse a text are collected for a message.
 */
#include <algorithm>

#include "base/text/translation.hpp"
#include "base/user_port.hpp"
#include "ui/table/detail/table_engine.hpp"

namespace sombrelk {
namespace {

// Bounds both the columns that genmenu_set_cell notes and those that the message looks for, so a
// noted column can always be listed.
constexpr std::int32_t highest_ignored_column = 1000;

/// Deletes the current row when the owner agrees; `new_group` starts an undo group with its cells.
bool delete_one_row(genmenu_event_state& state, bool with_undo, bool record_cells, bool new_group) {
  genmenu_info_type& table = *state.table;
  genmenu_owner_home(state);
  // Remembered before the cells are recorded, so that a refusal drops them too.
  const std::int32_t remembered = table.undo_position;
  const bool cells_recorded = record_cells && with_undo && table.undo_allowed;
  // The contents must be read before the call, as the owner no longer has the row afterwards.
  if (cells_recorded) genmenu_record_row_cells(state, new_group, false);
  // Asked before the deletion too: afterwards the next row would already stand at the cursor.
  const bool has_next = genmenu_row_exists(state, 1);
  state.busy = true;
  genmenu_cell_record cell;
  cell.whole_rows = table.selection.present && table.selection.more_than_one_column;
  // Starts as refused, so a call that leaves the flag untouched deletes nothing.
  bool refused = true;
  std::string text;
  genmenu_call(state, genmenu_event::delete_row, 0, refused, text, cell);
  state.refused = refused;
  state.busy = false;
  if (refused) {
    // The argument is the first entry to drop: with 4 remembered and three cells recorded,
    // trimming from 5 leaves the 4 older entries.
    if (table.undo_position > remembered) genmenu_trim_undo(state, remembered + 1);
    return false;
  }
  const std::int32_t row = table.cursor_row;
  if (with_undo)
    if (genmenu_undo_stack_type* entry = genmenu_record_entry(state, false)) {
      entry->kind = genmenu_undo_type::row_deleted;
      entry->row = row;
      entry->column = genmenu_absolute_column(table);
      entry->first_flag = true;
      // When cells were recorded, the first of them already starts the group, and a second start
      // here would make undo stop before bringing back the contents.
      entry->second_flag = !cells_recorded && new_group;
    }
  table.row_count = std::max(0, table.row_count - 1);
  // The last row is gone, so the cursor goes up one. If that row lies above the visible part, the
  // table scrolls back to show it at the bottom: cursor 10, offset 10 and 8 visible rows give
  // offset 2, which shows rows 3 to 10.
  if (!has_next) {
    if (table.cursor_row > 1) {
      genmenu_owner_move_rows(state, -1);
      --table.cursor_row;
      if (table.cursor_row <= table.top_row_offset)
        table.top_row_offset = std::max(0, table.cursor_row - std::max(1, genmenu_visible_rows(table)));
    } else {
      // A cursor row of 0 means an empty table; genmenu_insert_row and genmenu_delete_row test for
      // it.
      table.cursor_row = 0;
      table.owner_row = 0;
      table.top_row_offset = 0;
    }
  }
  table.rows_changed = true;
  // The row that now stands at the cursor may have fewer columns.
  if (table.cursor_row > 0) genmenu_layout_row(state, genmenu_row_line(table, table.cursor_row));
  return true;
}

/// The rows of the selection's box that hold selected cells, deleted as one undo group.
void delete_selected_rows(genmenu_event_state& state, bool with_undo, bool record_cells) {
  genmenu_info_type& table = *state.table;
  const auto box = table.selection.process.bounds;
  // Read for the whole box before anything is deleted, because each deletion shifts the later rows
  // away from the numbers in the box.
  std::vector<bool> selected;
  for (std::int32_t row = box[0]; row <= box[2]; ++row) selected.push_back(genmenu_line_selected(table, 0, row));
  genmenu_goto_row(state, box[0]);
  const std::int32_t group_start = table.undo_position + 1;
  bool first = true;
  for (std::size_t i = 0; i < selected.size() && table.cursor_row > 0; ++i) {
    const bool last = i + 1 == selected.size();
    // A deletion brings the next row under the cursor, so the cursor advances only past rows that
    // stay. With rows 3 and 5 of 3 to 5 selected, deleting 3 makes the old 4 row 3; the cursor
    // passes it to row 4, the old 5.
    if (!selected[i] || !delete_one_row(state, with_undo, record_cells, first)) {
      if (!last) genmenu_goto_row(state, table.cursor_row + 1);
      continue;
    }
    // Cleared only after a success, so a refused row does not use up the start of the group.
    first = false;
    if (!last && table.undo_position > 0) table.undo_stack[table.undo_position - 1].first_flag = false;
  }
  // Sets the flags anew over all rows deleted here, so one undo brings them back together.
  if (with_undo && table.undo_position >= group_start) genmenu_group_entries(table, group_start);
  genmenu_clear_selection(state);
}

}  // namespace

// Gives a blank entry for the caller to fill, or null when undo is not allowed. Row copies go to
// their own buffer, which works without undo and leaves undo_position alone.
genmenu_undo_stack_type* genmenu_record_entry(genmenu_event_state& state, bool row_copy) {
  genmenu_info_type& table = *state.table;
  if (row_copy) {
    table.row_copy_buffer.emplace_back();
    return &table.row_copy_buffer.back();
  }
  if (!table.undo_allowed) return nullptr;
  ++table.undo_position;
  if (table.undo_position > static_cast<std::int32_t>(table.undo_stack.size())) {
    table.undo_stack.emplace_back();
  } else {
    // A new change ends redo. With 5 entries and position 2, the position becomes 3, entry 3 is
    // blanked and entries 4 and 5 are erased.
    table.undo_stack[table.undo_position - 1] = {};
    table.undo_stack.erase(table.undo_stack.begin() + table.undo_position, table.undo_stack.end());
  }
  genmenu_undo_redo_states(state);
  return &table.undo_stack[table.undo_position - 1];
}

// Makes one undo step of the entries from `first` to undo_position. With 4 to 6, entry 4 gets
// second_flag, entry 6 first_flag and entry 5 neither.
void genmenu_group_entries(genmenu_info_type& table, std::int32_t first) {
  // Undo stops only at the group's first entry, redo only after its last.
  for (std::int32_t i = std::max(1, first); i <= table.undo_position; ++i) {
    table.undo_stack[i - 1].second_flag = i == first;
    table.undo_stack[i - 1].first_flag = i == table.undo_position;
  }
}

// Drops the entry at `position`, counted from 1, and those after it. undo_position is lowered with
// the stack, so it never points past the end.
void genmenu_trim_undo(genmenu_event_state& state, std::int32_t position) {
  genmenu_info_type& table = *state.table;
  const auto keep = static_cast<std::size_t>(std::max(0, position - 1));
  if (table.undo_stack.size() > keep) table.undo_stack.resize(keep);
  table.undo_position = std::min(table.undo_position, static_cast<std::int32_t>(keep));
  genmenu_undo_redo_states(state);
}

bool genmenu_insert_row(genmenu_event_state& state, bool after, bool with_undo) {
  genmenu_info_type& table = *state.table;
  if (table.cursor_row > 0) genmenu_owner_home(state);
  state.busy = true;
  genmenu_cell_record cell;
  cell.table_changed = true;
  bool refused = true;
  std::string text;
  genmenu_call(state, after ? genmenu_event::add_row : genmenu_event::insert_row, 0, refused, text, cell);
  // Nothing has been recorded or counted yet, so a refusal leaves no trace to take back.
  if (refused) {
    state.busy = false;
    return false;
  }
  const bool was_empty = table.cursor_row <= 0;
  ++table.row_count;
  // From cursor row 4 the new row is 5 when added after and 4 when inserted before; in an empty
  // table it is 1.
  const std::int32_t new_row = was_empty ? 1 : after ? table.cursor_row + 1 : table.cursor_row;
  if (with_undo)
    if (genmenu_undo_stack_type* entry = genmenu_record_entry(state, false)) {
      entry->kind = genmenu_undo_type::row_inserted;
      entry->row = new_row;
      entry->column = genmenu_absolute_column(table);
    }
  table.rows_changed = true;
  state.busy = false;
  // After an insertion before the cursor, another row stands there, whose columns may differ.
  if (!was_empty) genmenu_layout_row(state, genmenu_row_line(table, table.cursor_row));
  if (was_empty) {
    genmenu_first_display(state);
    table.state_flags[drawing_switch_2] = false;
  }
  return true;
}

// A current row that lies in the selection stands for all selected rows. The true returned then
// says that the selection was handled, even if the owner refused single rows.
bool genmenu_delete_row(genmenu_event_state& state, bool with_undo, bool selection_counts, bool record_cells) {
  genmenu_info_type& table = *state.table;
  if (table.cursor_row <= 0) return false;
  if (selection_counts && genmenu_line_selected(table, 0, table.cursor_row)) {
    delete_selected_rows(state, with_undo, record_cells);
    return true;
  }
  return delete_one_row(state, with_undo, record_cells, true);
}

// Walks the columns from the first until none follows and records one entry per cell. Only old
// contents are filled in, since the entries serve a deletion or a row copy.
void genmenu_record_row_cells(genmenu_event_state& state, bool new_group, bool row_copy) {
  genmenu_info_type& table = *state.table;
  genmenu_owner_home(state);
  genmenu_cell_record first;
  genmenu_owner_first_column(state, first);
  for (std::int32_t column = 1;; ++column) {
    if (column > 1) {
      // Offset 1 asks about the next column before the owner moves to it; the first column is
      // tested in place with offset 0.
      if (!genmenu_column_exists(state, 1)) break;
      genmenu_owner_move_columns(state, 1);
    } else if (!genmenu_column_exists(state, 0)) {
      break;
    }
    genmenu_cell_record cell;
    const std::string text = genmenu_read_cell(state, cell);
    genmenu_undo_stack_type* entry = genmenu_record_entry(state, row_copy);
    if (!entry) break;
    entry->kind = genmenu_undo_type::cell_text;
    entry->row = table.cursor_row;
    entry->column = column;
    entry->old_text = text;
    entry->old_extra = cell.extra_text;
    entry->old_content = cell.content_ref;
    // Redo must not stop at a cell, as the entry for the deleted row follows and closes the group.
    entry->first_flag = false;
    entry->second_flag = column == 1 && new_group;
  }
  // Every way out of the loop comes here, so the owner is not left at a later column.
  genmenu_owner_home(state);
}

// Moves to the cell, records its old and new contents, and then offers the text to the owner,
// whose answer decides whether the entry stays.
void genmenu_set_cell(genmenu_event_state& state, const std::array<std::int32_t, 4>& block, bool with_undo,
                      bool group_start, std::string_view extra, std::string_view text, std::int32_t row,
                      std::int32_t column) {
  genmenu_info_type& table = *state.table;
  state.busy = true;
  const bool reached = genmenu_goto_row(state, row) && genmenu_goto_column(state, column);
  // In referential mode a cell whose value kind has neither bit of 6 is left alone, before
  // anything is recorded.
  if (!reached || (table.state_flags[referential_value_mode] && genmenu_check_value_kind(state, 6) == 0)) {
    state.busy = false;
    return;
  }
  genmenu_owner_home(state);
  state.pending_text = std::string(text);
  const std::int32_t remembered = table.undo_position;
  if (with_undo) {
    genmenu_cell_record old;
    genmenu_pass_selection(table, old);
    const std::string old_text = genmenu_read_cell(state, old);
    if (genmenu_undo_stack_type* entry = genmenu_record_entry(state, false)) {
      entry->kind = genmenu_undo_type::cell_text;
      entry->row = row;
      entry->column = column;
      entry->old_text = old_text;
      entry->new_text = std::string(text);
      entry->old_extra = old.extra_text;
      entry->new_extra = std::string(extra);
      entry->old_content = old.content_ref;
      entry->second_flag = group_start;
    }
  }
  genmenu_cell_record cell;
  genmenu_pass_selection(table, cell);
  cell.block = {block[0], block[1], block[2], block[3], -1, -1};
  cell.extra_text = std::string(extra);
  cell.table_changed = true;
  bool flag = false;
  std::string pending = state.pending_text;
  genmenu_call(state, genmenu_event::set_cell, 0, flag, pending, cell);
  switch (cell.set_cell_answer) {
    case set_cell_accepted: {
      genmenu_cell_record changed;
      // column_number carries the first byte of the text here, not a column: "7" gives 55 and an
      // empty text 0.
      changed.column_number = text.empty() ? 0 : static_cast<unsigned char>(text.front());
      bool refused = false;
      std::string none;
      genmenu_call(
          state, table.state_flags[referential_value_mode] ? genmenu_event::alter_reference : genmenu_event::alter_cell,
          0, refused, none, changed);
      break;
    }
    case set_cell_not_recognised:
      state.unrecognised = true;
      break;
    case set_cell_column_refused:
      // Noted for genmenu_report_ignored_columns, so that one message can name all such columns.
      if (column >= 1 && column <= highest_ignored_column) table.ignored_columns.include(column);
      break;
    default:
      break;
  }
  // A text that the owner did not take leaves nothing to undo or redo.
  const bool taken = cell.set_cell_answer != set_cell_not_recognised && cell.set_cell_answer != set_cell_column_refused;
  // The position has risen only if an entry was really recorded; without that test older entries
  // beyond it would be cut off.
  if (with_undo && !taken && table.undo_position > remembered) {
    state.busy = false;
    genmenu_trim_undo(state, remembered + 1);
  }
  state.pending_text = genmenu_no_text;
  state.busy = false;
  state.deferred_update = true;
}

// Returns the bits of the cell's value kind that the mask lets through. When both bits of 6
// remain, the key pressed decides between 2 and 4, so a kind of 3 with mask 6 gives 2 directly.
std::int32_t genmenu_check_value_kind(genmenu_event_state& state, std::int32_t mask) {
  genmenu_info_type& table = *state.table;
  genmenu_owner_home(state);
  genmenu_cell_record cell;
  genmenu_read_cell(state, cell);
  std::int32_t result = cell.value_kind & mask;
  if (result == 6) {
    const bool typed = state.function_key == 0 && state.typed_character != 0 && state.typed_character != ' ';
    result = 2;
    if (state.function_key > 0)
      result = 4;
    else if (typed && cell.characters.contains(state.typed_character & 0xFF) != cell.selection_present)
      result = 4;
  }
  (void)table;
  return result;
}

std::string genmenu_ignored_columns_text(const genmenu_info_type& table) {
  std::vector<std::int32_t> columns;
  for (std::int32_t column = 1; column <= highest_ignored_column; ++column)
    if (table.ignored_columns.contains(column)) columns.push_back(column);
  if (columns.empty()) return {};
  std::string list;
  for (std::size_t i = 0; i < columns.size(); ++i) {
    // Columns 2, 5 and 7 become "2 ,5 and 7", and two columns are joined by "and" alone.
    if (i > 0) list += i + 1 == columns.size() ? " " + translate("and ") : " ,";
    list += std::to_string(columns[i]);
  }
  const std::string word = columns.size() == 1 ? translate("column ") : translate("columns ");
  return translate("In this menu of this module ") + word + list +
         translate(" are ignored at paste, undo or redo, as well when filling an entire column.");
}

void genmenu_report_ignored_columns(genmenu_event_state& state, bool forced) {
  genmenu_info_type& table = *state.table;
  const std::string text = genmenu_ignored_columns_text(table);
  if (!text.empty() && (forced || table.cells_changed)) {
    // Once shown, the message stays away until cells change again, unless the caller forces it.
    table.cells_changed = false;
    Y_info_messagebox(translate("Message on ignored columns"), text);
  }
  genmenu_edit_command_state(state, "I", table.ignored_columns.count() != 0);
}

}  // namespace sombrelk
