/*
 * Carries cell texts between the table and the system clipboard, and whole rows through the
 * table's own row_copy_buffer. Copying cells asks the owner for each selected cell and joins the
 * texts with tabs and line ends, with a second block of the same shape for the extra texts.
 * Pasting splits such text again, lists the target cells in order and hands them to paste_group,
 * which writes them as one undo group. The owner's position is separate from the cursor: it must
 * stand on a cell before that cell is read, and copy and paste bring it back to the cursor at the
 * end. Row copies are kept as undo-type entries, which genmenu_paste_row either writes back cell
 * by cell or passes to the owner.
 */
#include <algorithm>
#include <utility>

#include "base/text/translation.hpp"
#include "base/user_port.hpp"
#include "ui/detail/clipboard.hpp"
#include "ui/detail/progress.hpp"
#include "ui/table/detail/table_engine.hpp"
#include "ui/window_registry.hpp"

namespace sombrelk {
namespace {

constexpr std::string_view white_space = " \t\r\n";

// Only the two ends lose their white space: "  a b\r\n" gives "a b".
std::string stripped(std::string_view text) {
  const auto first = text.find_first_not_of(white_space);
  // Text of nothing but white space, or no text, ends here; substr would throw on a start of npos.
  if (first == std::string_view::npos) return {};
  return std::string(text.substr(first, text.find_last_not_of(white_space) - first + 1));
}

// Nothing takes the place of the removed characters, so "a\r\nb" becomes "ab".
std::string without_line_ends(std::string text) {
  std::erase(text, '\r');
  std::erase(text, '\n');
  return text;
}

/// Copies and pastes of more cells than this show their progress.
constexpr std::int64_t progress_cells = 10000;

/// The progress of a copy or paste of many cells, over the table's window: the bar fills once per `progress_cells`
/// cells and the caption is rewritten as each of those begins. Nothing is shown for fewer cells.
class cell_progress {
 public:
  // The caption must end inside an open parenthesis, because step() completes it: "... (processed
  // cells " becomes "... (processed cells 10001 from 25000)".
  cell_progress(window_info_type& window, std::string_view caption, std::int64_t cells)
      : caption_(translate(caption)), cells_(cells) {
    // Exactly 10000 cells still show nothing. bar_ then stays none, which turns step() into a
    // no-op, and blocked_ stays empty, so the destructor has no busy flag to put back.
    if (cells <= progress_cells) return;
    // If this still points at the table's own window after the next call, the loop below lists
    // that window once only. A second entry would note the busy flag as already true, and the
    // destructor, restoring in order, would leave the window busy.
    window_info_type* frame = &window;
    Y_frame_record(frame);
    bar_ = Y_open_progress_window(caption_, 50, 0, static_cast<int>(progress_cells),
                                  {.over = progress_place::over_kind::window, .window = frame});
    // The bar lets waiting events through; the table and its frame take no input or close from them meanwhile.
    for (window_info_type* shown : {&window, frame})
      if (blocked_.empty() || blocked_.front().first != shown)
        blocked_.emplace_back(shown, std::exchange(shown->busy, true));
  }
  // A copy would close the same bar and put back the busy flags a second time.
  cell_progress(const cell_progress&) = delete;
  cell_progress& operator=(const cell_progress&) = delete;
  // Puts back the flag each window had, not simply false, so a window that was busy before stays
  // busy. As a destructor it also runs when the copy or paste is left early or by an exception.
  ~cell_progress() {
    Y_close_progress_window(bar_);
    for (const auto& [shown, was_busy] : blocked_) shown->busy = was_busy;
  }

  /// One more cell is being processed.
  void step() {
    if (bar_ == window_id::none) return;
    ++done_;
    // True for cells 1, 10001, 20001 and so on, so the caption is not rebuilt for each cell.
    if (done_ % progress_cells == 1)
      Y_progress_caption(caption_ + std::to_string(done_) + translate(" from ") + std::to_string(cells_) + ")", bar_);
    // The position wraps: cell 9999 puts the bar at 9999, cell 10000 at 0, and the next round
    // fills it again.
    Y_progress_set_position(bar_, static_cast<int>(done_ % progress_cells));
  }

 private:
  std::string caption_;
  std::int64_t cells_;
  std::int64_t done_ = 0;
  window_id bar_ = window_id::none;
  std::vector<std::pair<window_info_type*, bool>> blocked_;  ///< and whether each was busy before
};

/// The texts of a cell as the owner gives them.
struct cell_pair {
  std::string text;
  std::string extra;
};

// Reads the cell the owner stands on, so callers first call genmenu_owner_home or
// genmenu_owner_reach. The main text is the return value of the read; the extra text comes back in
// the record.
cell_pair read_pair(genmenu_event_state& state) {
  genmenu_cell_record cell;
  cell.extra_text.clear();
  cell_pair pair;
  pair.text = stripped(genmenu_read_cell(state, cell));
  pair.extra = stripped(cell.extra_text);
  return pair;
}

/// Paste targets, in the order they are taken.
struct paste_cell {
  // Counted from 1, and allowed to lie past table.row_count: paste_group then tries to add the
  // rows.
  std::int32_t row;
  std::int32_t column;
  std::string text;
  std::string extra;
};

/// Takes the cells into the table as one undo group, adding rows where the block passes the last row.
void paste_group(genmenu_event_state& state, const std::vector<paste_cell>& cells,
                 const std::array<std::int32_t, 4>& block, std::int64_t shown_cells) {
  genmenu_info_type& table = *state.table;
  // The place of the first undo entry this paste can record: with undo_position at 4, its entries
  // start at 5.
  const std::int32_t group_begin = table.undo_position + 1;
  // Read after the loop, so a value left from an earlier action must not remain, or the message
  // would appear without cause.
  state.unrecognised = false;
  // Turns true with the first cell written. genmenu_set_cell is told through !taken which cell
  // opens the block, and without a written cell there is nothing to group.
  bool taken = false;
  cell_progress progress(*state.window, "Paste from clipboard (processed cells ", shown_cells);
  for (const paste_cell& cell : cells) {
    progress.step();
    // Adds rows one at a time after the last one: with 5 rows and a cell for row 8, three
    // insertions are made. row_count is read anew each round, so the loop relies on an insertion
    // raising it. A table without rows gets none.
    while (cell.row > table.row_count && table.row_count > 0) {
      genmenu_goto_row(state, table.row_count);
      if (!genmenu_insert_row(state, true, true)) break;
    }
    // The row could not be made, so this cell is dropped and the loop goes on with the next.
    if (cell.row > table.row_count) continue;
    genmenu_set_cell(state, block, true, !taken, cell.extra, cell.text, cell.row, cell.column);
    taken = true;
  }
  if (taken) genmenu_group_entries(table, group_begin);
  genmenu_undo_redo_states(state);
  // One message at most: the report on ignored columns is made only when no content was
  // unrecognised.
  if (state.unrecognised)
    Y_info_messagebox(translate("Unkown content"),
                      translate("The clipboard content for one or more cells is not recognized, so their content is "
                                "left unchanged."));
  else
    genmenu_report_ignored_columns(state, false);
}

}  // namespace

// Each row ends in CR LF, the last one too: {{"a","b"},{"c"}} gives "a\tb\r\nc\r\n". A row without
// cells adds nothing, not even a line end.
std::string genmenu_block_text(const std::vector<std::vector<std::string>>& cells) {
  std::string text;
  for (const auto& row : cells) {
    for (std::size_t i = 0; i < row.size(); ++i) {
      text += stripped(row[i]);
      text += i + 1 == row.size() ? "\r\n" : "\t";
    }
  }
  return text;
}

// The counterpart of genmenu_block_text. Rows keep the length they have in the text, so callers
// must allow for short ones; empty text gives no rows at all.
std::vector<std::vector<std::string>> genmenu_split_paste(std::string_view text) {
  // CR LF, CR and LF all end a line.
  std::string lines;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Drops the CR of a CR LF pair, and the LF then becomes the one '\r' of that line. Kept, the
    // pair would yield an extra empty row.
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    lines += text[i] == '\n' ? '\r' : text[i];
  }
  // With a '\r' behind the last line too, the find below always succeeds, and "a" and "a\r\n" give
  // the same single row.
  if (!lines.empty() && lines.back() != '\r') lines += '\r';
  std::vector<std::vector<std::string>> rows;
  std::size_t start = 0;
  while (start < lines.size()) {
    const std::size_t end = lines.find('\r', start);
    std::string_view line(lines.data() + start, end - start);
    std::vector<std::string> row;
    std::size_t from = 0;
    // A line with n tabs gives n + 1 cells, empty ones included: "a\t\tb" gives "a", "" and "b",
    // and an empty line gives one empty cell.
    for (;;) {
      const std::size_t tab = line.find('\t', from);
      row.emplace_back(line.substr(from, tab == std::string_view::npos ? std::string_view::npos : tab - from));
      if (tab == std::string_view::npos) break;
      from = tab + 1;
    }
    rows.push_back(std::move(row));
    start = end + 1;
  }
  return rows;
}

void genmenu_copy_cells(genmenu_event_state& state) {
  genmenu_info_type& table = *state.table;
  if (table.cursor_row <= 0 || !table.selection_allowed) return;
  const auto& summary = table.selection.process;
  // Needed by the branch without a selection, which reads the cursor's cell straight away.
  genmenu_owner_home(state);
  // A single cell goes out as bare text, without the line end that genmenu_block_text would add.
  if (!summary.present) {
    const cell_pair pair = read_pair(state);
    Y_copy_to_clipboard(pair.text, pair.extra);
    return;
  }
  if (!summary.rectangular) {
    Y_message(translate("This action cannot be used on multiple selections"), message_kind::informative);
    return;
  }
  // Kept so that genmenu_owner_to can bring the owner back after the loop has led it through the
  // selection.
  const std::int32_t row = table.cursor_row;
  const std::int32_t column = genmenu_absolute_column(table);
  // Counted beforehand because cell_progress needs the total when it is made. The bounds hold
  // first row, first column, last row, last column; cells inside them that are not selected do not
  // count.
  std::int64_t selected = 0;
  for (std::int32_t r = summary.bounds[0]; r <= summary.bounds[2]; ++r)
    for (std::int32_t c = summary.bounds[1]; c <= summary.bounds[3]; ++c)
      if (genmenu_cell_selected(table, c, r)) ++selected;
  cell_progress progress(*state.window, "Copy to clipboard (processed cells ", selected);
  std::vector<std::vector<std::string>> texts, extras;
  bool any_extra = false;
  for (std::int32_t r = summary.bounds[0]; r <= summary.bounds[2]; ++r) {
    std::vector<std::string> line, extra_line;
    for (std::int32_t c = summary.bounds[1]; c <= summary.bounds[3]; ++c) {
      if (!genmenu_cell_selected(table, c, r)) continue;
      progress.step();
      // A cell the owner cannot reach still takes its place as an empty text, so the cells after
      // it keep their column in the block.
      const cell_pair pair = genmenu_owner_reach(state, r, c) ? read_pair(state) : cell_pair{};
      line.push_back(pair.text);
      extra_line.push_back(pair.extra);
      any_extra = any_extra || !pair.extra.empty();
    }
    // texts and extras grow together and so keep the same shape; genmenu_paste_cells looks up an
    // extra text by the row and column of its main text.
    if (!line.empty()) {
      texts.push_back(std::move(line));
      extras.push_back(std::move(extra_line));
    }
  }
  Y_copy_to_clipboard(genmenu_block_text(texts), any_extra ? genmenu_block_text(extras) : std::string());
  genmenu_owner_to(state, row, column);
  genmenu_redraw(table);
}

void genmenu_paste_cells(genmenu_event_state& state) {
  genmenu_info_type& table = *state.table;
  if (table.cursor_row <= 0 || !table.selection_allowed || table.cell_paste_refused) return;
  const clipboard_texts clipboard = Y_paste_from_clipboard();
  if (!clipboard.text) return;
  const auto rows = genmenu_split_paste(*clipboard.text);
  const auto extras = genmenu_split_paste(clipboard.extra_text.value_or(""));
  // The extra texts may be missing or have fewer rows or cells than the main text; such places
  // give an empty string.
  const auto extra_at = [&](std::size_t r, std::size_t c) {
    return r < extras.size() && c < extras[r].size() ? extras[r][c] : std::string();
  };
  // The paste can move the cursor, for instance to add rows, so its place is kept and returned to
  // at the end.
  const std::int32_t row = table.cursor_row;
  const std::int32_t column = genmenu_absolute_column(table);
  std::vector<paste_cell> cells;
  std::array<std::int32_t, 4> block{row, column, row, column};
  std::int64_t shown_cells = 0;  // the progress counts the cells of a block, not those of a selection
  if (rows.empty()) return;
  // A single value fills each selected cell if the cursor stands in the selection, otherwise the
  // cursor's cell alone. shown_cells stays 0 here, so no progress appears.
  if (rows.size() == 1 && rows[0].size() == 1) {
    const std::string value = without_line_ends(rows[0][0]);
    const std::string extra = without_line_ends(extra_at(0, 0));
    if (genmenu_cell_selected(table, column, row)) {
      block = table.selection.process.bounds;
      for (std::int32_t r = block[0]; r <= block[2]; ++r)
        for (std::int32_t c = block[1]; c <= block[3]; ++c)
          if (genmenu_cell_selected(table, c, r)) cells.push_back({r, c, value, extra});
    } else if (!clipboard.text->empty()) {
      cells.push_back({row, column, value, extra});
    }
  } else {
    // The first row sets the width: longer rows are cut off, shorter ones filled up with empty
    // texts. Rows of 3 and 2 cells pasted at row 4, column 2 give the block {4, 2, 5, 4} and 6
    // cells, the last one empty.
    const auto width = static_cast<std::int32_t>(rows[0].size());
    const auto height = static_cast<std::int32_t>(rows.size());
    block = {row, column, row + height - 1, column + width - 1};
    shown_cells = std::int64_t{height} * width;
    // The former selection gives way to the target block, which is marked before any cell is
    // written.
    table.selection.cells.clear();
    genmenu_add_block(table, block[0], block[1], block[2], block[3]);
    genmenu_recompute_selection(table);
    for (std::int32_t r = 0; r < height; ++r)
      for (std::int32_t c = 0; c < width; ++c) {
        const auto& line = rows[static_cast<std::size_t>(r)];
        const std::string text = c < static_cast<std::int32_t>(line.size()) ? line[static_cast<std::size_t>(c)] : "";
        cells.push_back(
            {row + r, column + c, text, extra_at(static_cast<std::size_t>(r), static_cast<std::size_t>(c))});
      }
  }
  paste_group(state, cells, block, shown_cells);
  genmenu_goto_row(state, row);
  genmenu_goto_column(state, column);
  genmenu_owner_home(state);
  table.redraw_needed = true;
}

void genmenu_copy_row(genmenu_event_state& state) {
  genmenu_info_type& table = *state.table;
  if (table.cursor_row <= 0) return;
  // Emptied first, so when the owner reports nothing to copy, no earlier row remains to be pasted.
  table.row_copy_buffer.clear();
  genmenu_owner_home(state);
  if (table.callback_copies_rows) {
    genmenu_cell_record cell;
    bool nothing = false;
    std::string text;
    genmenu_call(state, genmenu_event::copy_row, 0, nothing, text, cell);
    if (!nothing) {
      genmenu_undo_stack_type& entry = *genmenu_record_entry(state, true);
      // This kind at the front of the buffer makes genmenu_paste_row leave the pasting to the
      // owner and hand new_content back to it.
      entry.kind = genmenu_undo_type::callback_row;
      entry.row = table.cursor_row;
      entry.new_content = cell.content_ref;
      if (cell.content_ref.pointer) {
        genmenu_cell_record again;
        genmenu_read_cell(state, again);
        entry.old_content = again.content_ref;
      }
    }
  } else {
    genmenu_record_row_cells(state, true, true);
  }
  genmenu_edit_command_state(state, "A", table.row_paste_always || !table.row_copy_buffer.empty());
}

void genmenu_paste_row(genmenu_event_state& state) {
  genmenu_info_type& table = *state.table;
  if (table.cursor_row <= 0) return;
  const std::int32_t column = genmenu_absolute_column(table);
  // Listed before the first paste, so the loop does not depend on the selection while rows are
  // being changed.
  std::vector<std::int32_t> targets;
  if (genmenu_line_selected(table, 0, table.cursor_row)) {
    for (std::int32_t r = table.selection.process.bounds[0]; r <= table.selection.process.bounds[2]; ++r)
      if (genmenu_line_selected(table, 0, r)) targets.push_back(r);
  } else {
    targets.push_back(table.cursor_row);
  }
  // The owner pastes in two cases: the buffer is empty but the table always allows row pasting, or
  // the buffer starts with a row the owner copied itself.
  const bool to_owner =
      (table.row_copy_buffer.empty() && table.row_paste_always) ||
      (!table.row_copy_buffer.empty() && table.row_copy_buffer.front().kind == genmenu_undo_type::callback_row);
  const std::int32_t group_begin = table.undo_position + 1;
  for (const std::int32_t row : targets) {
    if (!genmenu_goto_row(state, row)) continue;
    if (to_owner) {
      genmenu_cell_record cell;
      if (!table.row_copy_buffer.empty()) cell.content_ref = table.row_copy_buffer.front().new_content;
      genmenu_pass_selection(table, cell);
      bool flag = false;
      std::string text;
      genmenu_call(state, genmenu_event::paste_row, 0, flag, text, cell);
      table.redraw_needed = true;
      continue;
    }
    if (table.row_copy_buffer.empty()) continue;
    // Heads the undo entries of this row with the row and the cursor's column. Without an entry
    // the cells are still written.
    if (genmenu_undo_stack_type* head = genmenu_record_entry(state, false)) {
      head->kind = genmenu_undo_type::row_paste;
      head->row = row;
      head->column = column;
    }
    // A copy, so the iterators stay valid whatever genmenu_set_cell does to the table's buffer.
    const std::vector<genmenu_undo_stack_type> copied = table.row_copy_buffer;
    // Goes from the last entry to the first and skips other kinds. The copied content sits in the
    // old_ fields of each entry.
    for (auto cell = copied.rbegin(); cell != copied.rend(); ++cell)
      if (cell->kind == genmenu_undo_type::cell_text)
        genmenu_set_cell(state, {row, cell->column, row, cell->column}, true, false, cell->old_extra, cell->old_text,
                         row, cell->column);
  }
  // Only when something was recorded: with undo_position at 4 before and after, group_begin is 5
  // and nothing is grouped. All target rows share one group, so one undo covers them.
  if (table.undo_position >= group_begin) genmenu_group_entries(table, group_begin);
  genmenu_goto_column(state, column);
  genmenu_owner_home(state);
  genmenu_report_ignored_columns(state, false);
  genmenu_undo_redo_states(state);
  table.redraw_needed = true;
}

}  // namespace sombrelk
