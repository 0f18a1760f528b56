#include <algorithm>

#include "base/project/frame_positions.hpp"
#include "base/text/translation.hpp"
#include "base/user_port.hpp"
#include "ui/detail/table_drawing.hpp"
#include "ui/table/detail/table_engine.hpp"
#include "ui/window_services.hpp"

namespace sombrelk {
namespace {

constexpr std::int32_t longest_edit = 100;  // characters
constexpr std::int32_t most_lines = 24;

std::int32_t text_length(std::string_view text) { return static_cast<std::int32_t>(text.size()); }

/// The column that centres a text, or the one given.
std::int32_t column_for(const genmenu_info_type& table, std::int32_t given, std::string_view text) {
  if (given != 0) return given;
  return std::max(1, (table.screen_columns - text_length(text)) / 2);
}

void write_lines(genmenu_event_state& state, char code, genmenu_action_record& record) {
  genmenu_info_type& table = *state.table;
  window_info_type& window = *state.window;
  std::vector<std::string> lines;
  if (record.lines) {
    for (const std::string& line : *record.lines) {
      if (line == genmenu_end_of_lines || static_cast<std::int32_t>(lines.size()) == most_lines) break;
      lines.push_back(line);
    }
  } else {
    lines.push_back(record.text);
  }
  for (std::size_t offset = 0; offset < lines.size(); ++offset) {
    const std::string& text = lines[offset];
    std::int32_t line = 0;
    switch (code) {
      case '*':
        line = ++table.header_lines;
        break;
      case ',':
        line = table.screen_lines - table.message_lines;
        ++table.message_lines;
        break;
      case '-':
        line = record.number3 + static_cast<std::int32_t>(offset);
        break;
      default:
        if (state.message_counter > table.screen_lines - 1) {
          Y_clear_line_copies(window);
          state.message_counter = 1;
        }
        line = state.message_counter++;
        break;
    }
    if (code == '*' || code == ',') table.heading_rows.push_back(line);
    genmenu_write_line(window, line, column_for(table, record.number2, text), record.colour, text, table.heading_font);
  }
}

void write_title(genmenu_event_state& state, genmenu_action_record& record) {
  const std::string title = record.text;
  genmenu_action_record blank;
  blank.colour = record.colour;
  for (std::int32_t i = 0; i < record.number3; ++i) write_lines(state, '*', blank);
  record.number3 = 0;
  Y_select_table_font(*state.window, true);
  genmenu_action_record bold = blank;
  bold.text = title;
  write_lines(state, '*', bold);
  Y_select_table_font(*state.window, false);
  write_lines(state, '*', blank);
}

void set_current_cell(genmenu_event_state& state, const genmenu_action_record& record) {
  genmenu_info_type& table = *state.table;
  if (record.number3 != 0) {
    if (table.cursor_row <= 0) genmenu_count_rows(state, true);
    table.cursor_row = record.number3;
    const std::int32_t visible = std::max(1, genmenu_visible_rows(table));
    if (table.cursor_row - table.top_row_offset > visible) table.top_row_offset = table.cursor_row - visible;
    if (table.cursor_row <= table.top_row_offset) table.top_row_offset = table.cursor_row - 1;
    table.owner_row = table.cursor_row;
  }
  if (record.number2 != 0) {
    // The column is shown as the first one after the fixed columns.
    table.left_column_offset = std::max(0, record.number2 - 1 - table.fixed_column_count);
    table.cursor_column = record.number2 - table.left_column_offset;
    table.owner_column = record.number2;
  }
  genmenu_undo_redo_states(state);
  genmenu_scroll_bars(state);
  genmenu_redraw(table);
}

void edit_in_place(genmenu_event_state& state, char code, genmenu_action_record& record) {
  genmenu_info_type& table = *state.table;
  const std::int32_t longest = std::min(record.number2 > 0 ? record.number2 : longest_edit, longest_edit);
  if (state.pending_text != genmenu_no_text) {
    record.text = state.pending_text.substr(0, static_cast<std::size_t>(longest));
    return;
  }
  genmenu_cell_record cell;
  cell.cell_kind = 2;
  std::string text = genmenu_read_cell(state, cell);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  const std::string old_text = text;
  record.text = text;  // what the cell keeps when nothing is edited
  const std::int32_t kind = state.function_key;
  const bool referential = table.state_flags[referential_value_mode];
  const std::string typed = state.typed_character > 0 ? std::string(1, static_cast<char>(state.typed_character)) : "";
  bool position_edit = code == '2';
  std::string start = text;
  const bool frame_kind = kind == 3 && (referential || code == '2');
  if (kind == 5 || (kind == 4 && !referential && code != '2')) return;
  if (kind == 4) {
    std::string position;
    if (genmenu_position_popup(text, position)) record.text = position;
    return;
  }
  if (frame_kind) {
    if (!frame_spacing_in_use()) {
      Y_message(translate("No frame spaces have been defined, so F3 cannot be used."), message_kind::informative);
      return;
    }
    genmenu_set_frame_entry(true);
    start.clear();
    position_edit = true;
  } else if (kind != 2) {
    start = typed;
  }
  table.state_flags[cell_edit_active] = true;
  const std::int32_t line = table.cursor_row + table.header_lines + table.title_rows - table.top_row_offset;
  const std::int32_t x = table.column_start[table.cursor_column];
  const std::int32_t width = table.column_start[table.cursor_column + 1] - x;
  std::string result = start;
  genmenu_edit_cell(*state.window, longest, x, line, position_edit, cell.cell_kind, result, old_text, width);
  if (state.window->genmenu == &table) table.state_flags[cell_edit_active] = false;
  genmenu_set_frame_entry(false);
  record.text = result;
}

void apply_to_selection(genmenu_event_state& state, const genmenu_action_record& record) {
  genmenu_info_type& table = *state.table;
  require(record.number2 >= 0 && record.number2 <= 5, "A walk mode outside 0 to 5");
  const std::int32_t mode = record.number2;
  const auto& summary = table.selection.process;
  if (!summary.present) return;
  const auto& box = summary.bounds;
  const bool only_selected = mode % 2 == 1;
  struct item {
    std::int32_t row, column;
  };
  std::vector<item> walk;
  if (mode <= 1) {
    for (std::int32_t row = box[0]; row <= box[2]; ++row)
      for (std::int32_t column = box[1]; column <= box[3]; ++column)
        if (!only_selected || genmenu_cell_selected(table, column, row)) walk.push_back({row, column});
  } else if (mode <= 3) {
    for (std::int32_t column = box[1]; column <= box[3]; ++column)
      if (!only_selected || genmenu_line_selected(table, column, 0)) walk.push_back({0, column});
  } else {
    for (std::int32_t row = box[0]; row <= box[2]; ++row)
      if (!only_selected || genmenu_line_selected(table, 0, row)) walk.push_back({row, 0});
  }
  for (std::size_t i = 0; i < walk.size(); ++i) {
    const std::int32_t row = walk[i].row > 0 ? walk[i].row : table.owner_row;
    const std::int32_t column = walk[i].column > 0 ? walk[i].column : table.owner_column;
    if (!genmenu_owner_reach(state, row, column)) continue;
    genmenu_cell_record cell;
    genmenu_pass_selection(table, cell);
    cell.last_item = i + 1 == walk.size();
    bool flag = false;
    std::string text;
    genmenu_call(state, genmenu_event::apply_value, record.number3, flag, text, cell);
  }
  genmenu_owner_home(state);
}

}  // namespace

void genmenu_action(genmenu_event_state& state, char code, genmenu_action_record& record, std::string& result) {
  genmenu_info_type* table = state.table;
  if (!table || !state.window) return;
  switch (code) {
    case '#': {
      std::string label = record.text2;
      std::string image;
      if (const auto split = label.find("\\\\"); split != std::string::npos) {
        image = label.substr(split + 2);
        label.erase(split);
        image.erase(0, image.find_first_not_of(' '));
        image.erase(image.find_last_not_of(' ') + 1);
      }
      genmenu_add_command(state, record.number3 == 1, record.number2, false, record.text, image, label, record.key,
                          record.command_id);
      break;
    }
    case '$':
    case '%':
    case '&':
    case '\'':
    case '(':
      genmenu_command_state(state, record.text, record.command_id, code);
      break;
    case ')': {
      if (record.number1 == 0) record.number1 = genmenu_action_timer;
      Y_set_timer(state.window, record.number1, record.number2 * 65536 + record.number3);
      break;
    }
    case '*':
    case ',':
    case '-':
    case '.':
      write_lines(state, code, record);
      break;
    case '+':
      write_title(state, record);
      break;
    case '/':
      genmenu_redraw(*table);
      break;
    case '0':
      set_current_cell(state, record);
      break;
    case '1':
    case '2':
      edit_in_place(state, code, record);
      result = record.text;
      break;
    case '3':
      table->state_flags[drawing_switch_2] = true;
      genmenu_redraw(*table);
      break;
    case '4':
      genmenu_clear_undo_tree(state.window);
      genmenu_undo_redo_states(state);
      break;
    case '5':
      table->row_copy_buffer.clear();
      break;
    case '6':
      genmenu_clear_selection(state);
      break;
    case '7':
      if (record.number2 == 1) table->state_flags[has_manual_topic] = true;
      genmenu_set_topic(*table, record.text, table->state_flags[has_manual_topic]);
      genmenu_column_layout(state, 1);
      genmenu_column_layout(state, 3);
      break;
    case '8':
      genmenu_build_edit_menu(state, true);
      break;
    case '9':
      genmenu_count_rows(state, true);
      break;
    case ':':
      apply_to_selection(state, record);
      break;
    default:
      break;
  }
}

void genmenu_action_procedure::operator()(char code, genmenu_action_record& record) const {
  std::string result;
  genmenu_action(*state_, code, record, result);
  if (code == '1' || code == '2') record.text = result;
}

std::string genmenu_action_procedure::operator()(char code, char key, std::string_view text, std::string_view text2,
                                                 std::int32_t number1, menu_color_type colour, std::int32_t number2,
                                                 std::int32_t number3) const {
  genmenu_action_record record;
  record.key = key;
  record.text = std::string(text);
  record.text2 = std::string(text2);
  record.number1 = number1;
  record.colour = colour;
  record.number2 = number2;
  record.number3 = number3;
  std::string result;
  genmenu_action(*state_, code, record, result);
  return result;
}

}  // namespace sombrelk
