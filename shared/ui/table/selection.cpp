#include <algorithm>
#include <limits>

#include "ui/backend.hpp"
#include "ui/table/detail/table_engine.hpp"

namespace sombrelk {
namespace {

constexpr std::int32_t none_yet = std::numeric_limits<std::int32_t>::max();

template <typename Visit>
void for_each_cell(const genmenu_selected_cells_type& block, Visit visit) {
  const auto [r1, c1, r2, c2] = block.corners;
  for (std::int32_t row = std::min(r1, r2); row <= std::max(r1, r2); ++row)
    for (std::int32_t column = std::min(c1, c2); column <= std::max(c1, c2); ++column) visit(column, row);
}

}  // namespace

void genmenu_recompute_selection(genmenu_info_type& table) {
  auto& summary = table.selection.process;
  auto& box = summary.bounds;
  box = {none_yet, none_yet, 0, 0};
  summary.present = summary.more_than_one_row = summary.more_than_one_column = summary.more_than_one_cell = false;
  summary.rectangular = false;
  summary.count_matrix.clear();
  summary.matrix_columns = 0;
  for (const auto& block : table.selection.cells)
    for_each_cell(block, [&](std::int32_t column, std::int32_t row) {
      box[0] = std::min(box[0], row);
      box[1] = std::min(box[1], column);
      box[2] = std::max(box[2], row);
      box[3] = std::max(box[3], column);
    });
  if (0 < box[0] && box[0] <= box[2] && 0 < box[1] && box[1] <= box[3]) {
    summary.present = true;
    summary.more_than_one_row = box[0] < box[2];
    summary.more_than_one_column = box[1] < box[3];
    summary.more_than_one_cell = summary.more_than_one_row || summary.more_than_one_column;
    const std::int32_t columns = box[3] - box[1] + 1;
    const std::int32_t rows = box[2] - box[0] + 1;
    summary.matrix_columns = columns;
    summary.count_matrix.assign(static_cast<std::size_t>((columns + 1) * (rows + 1)), 0);
    auto at = [&](std::int32_t c, std::int32_t r) -> std::int32_t& {
      return summary.count_matrix[static_cast<std::size_t>(c + r * (columns + 1))];
    };
    for (const auto& block : table.selection.cells)
      for_each_cell(block, [&](std::int32_t column, std::int32_t row) {
        const std::int32_t c = column - box[1] + 1;
        const std::int32_t r = row - box[0] + 1;
        if (at(c, r) != 0) return;
        at(c, r) = 1;
        ++at(0, r);
        ++at(c, 0);
        ++at(0, 0);
      });
    summary.rectangular = true;
    if (summary.more_than_one_row && summary.more_than_one_column) {
      std::int32_t first = 0;
      for (std::int32_t r = 1; r <= rows && first == 0; ++r)
        if (at(0, r) > 0) first = r;
      for (std::int32_t r = first + 1; r <= rows; ++r) {
        if (at(0, r) == 0) continue;
        for (std::int32_t c = 1; c <= columns; ++c)
          if (at(c, r) != at(c, first)) summary.rectangular = false;
      }
    }
  }
  table.selection.present = summary.present;
  table.selection.more_than_one_row = summary.more_than_one_row;
  table.selection.more_than_one_column = summary.more_than_one_column;
  table.selection.more_than_one_cell = summary.more_than_one_cell;
}

void genmenu_add_block(genmenu_info_type& table, std::int32_t row1, std::int32_t column1, std::int32_t row2,
                       std::int32_t column2) {
  table.selection.cells.push_back({{row1, column1, row2, column2}, table.cursor_row, genmenu_absolute_column(table)});
}

void genmenu_clear_selection(genmenu_event_state& state) {
  genmenu_info_type& table = *state.table;
  table.selection.cells.clear();
  genmenu_recompute_selection(table);
  genmenu_edit_command_state(state, "O", true);
}

void genmenu_follow_selection(genmenu_event_state& state, bool moved) {
  genmenu_info_type& table = *state.table;
  if (!table.selection_allowed) return;
  bool shift = false, control = false;
  if (state.event_kind == Y_event_type::Y_ev_mouse_move && (state.key & 1)) {
    shift = true;
  } else if (state.event_kind == Y_event_type::Y_ev_key) {
    shift = (state.modifiers & shift_held) != 0;
    control = (state.modifiers & control_held) != 0;
  } else if (window_backend* backend = ui_backend()) {
    const std::uint8_t held = backend->modifiers();
    shift = (held & shift_held) != 0;
    control = (held & control_held) != 0;
  }
  auto& blocks = table.selection.cells;
  if (shift || control) {
    const bool was_empty = blocks.empty();
    const std::int32_t row = table.cursor_row;
    const std::int32_t column = genmenu_absolute_column(table);
    if (was_empty || (moved && control)) genmenu_add_block(table, row, column, row, column);
    if (moved && shift) {
      blocks.back().corners[2] = row;
      blocks.back().corners[3] = column;
    }
    if (moved || (control && was_empty)) {
      genmenu_recompute_selection(table);
      genmenu_edit_command_state(state, "O", !table.selection.present);
    }
  } else if (!moved && !blocks.empty()) {
    genmenu_clear_selection(state);
  }
}

bool genmenu_cell_selected(const genmenu_info_type& table, std::int32_t column, std::int32_t row) {
  const auto& summary = table.selection.process;
  if (!summary.present) return false;
  const auto& box = summary.bounds;
  if (row < box[0] || row > box[2] || column < box[1] || column > box[3]) return false;
  return summary.count(column - box[1] + 1, row - box[0] + 1) > 0;
}

bool genmenu_line_selected(const genmenu_info_type& table, std::int32_t column, std::int32_t row) {
  const auto& summary = table.selection.process;
  if ((column == 0) == (row == 0) || !summary.present) return false;
  const auto& box = summary.bounds;
  if (column == 0) return row >= box[0] && row <= box[2] && summary.count(0, row - box[0] + 1) > 0;
  return column >= box[1] && column <= box[3] && summary.count(column - box[1] + 1, 0) > 0;
}

void genmenu_pass_selection(const genmenu_info_type& table, genmenu_cell_record& cell) {
  cell.selection_present = table.selection.present;
  cell.more_than_one_cell = table.selection.more_than_one_cell;
  cell.more_than_one_column = table.selection.more_than_one_column;
  cell.more_than_one_row = table.selection.more_than_one_row;
}

}  // namespace sombrelk
