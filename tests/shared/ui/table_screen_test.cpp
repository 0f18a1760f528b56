/*
 * Drives table windows with key presses, menu choices and clipboard texts, and checks the effect
 * on a plain in-memory owner of the cells. `run_table` opens a window over a `vector_model`, runs
 * the test's lambda while the table's loop is running, and leaves with Escape. The table reaches
 * the texts through the closure that `callback()` returns. The owner keeps a cursor of its own,
 * which the table moves by events, so `cursors_agree` compares the two after moves. Undo and redo
 * are checked against copies of the texts taken with `contents()`.
 */
#include "ui/table/table_screen.hpp"

#include <gtest/gtest.h>

#include <QGuiApplication>

#include <QClipboard>

#include <QApplication>
#include <QCoreApplication>
#include <QProgressBar>
#include <algorithm>
#include <random>
#include <set>

#include "base/system/user_store.hpp"
#include "tests/shared/ui/qt_driver.hpp"
#include "ui/detail/clipboard.hpp"
#include "ui/detail/table_record.hpp"
#include "ui/table/detail/table_engine.hpp"

namespace sombrelk {
namespace {

/// The owner of a table: rows of texts in plain vectors, and a cursor of its own over them.
struct vector_model {
  // Rows and columns are numbered from 1 in the events, so the cell at row r, column c is `rows[r
  // - 1][c - 1]`. Rows may differ in length.
  std::vector<std::vector<std::string>> rows;
  // Runs parallel to `rows`: whoever adds or removes a row must do it in both, since `row_exists`
  // checks a number against `rows` and then indexes this.
  std::vector<bool> spacer;
  // Counted from 1, or 0 when `first_row` found no rows. The move events add to it unchecked, so
  // code that indexes with it asks `valid_row` first.
  std::int32_t row = 0;
  std::int32_t column = 1;
  std::int32_t new_row_width = 6;
  bool refuse_rows = false;         ///< refuses every insertion and deletion
  std::int32_t refused_column = 0;  ///< answers "column refused" to a set-cell request here
  std::int32_t late_column = 2;     ///< accepts a set-cell request and takes the text when told the cell changed
  std::string topic;
  std::int32_t fixed = 1;                   ///< leading fixed columns
  std::int32_t spacer_column = 0;           ///< a column that cursor moves pass over; 0 for none
  std::int32_t cell_width = 8;              ///< characters
  std::vector<std::int32_t> column_widths;  ///< of the first columns, in characters; the others `cell_width`
  // Taken from the record at each event and null before the first one, so `cursors_agree` can be
  // used only once the table has called the owner.
  genmenu_info_type* table = nullptr;
  // Once set it stays set, so a single check after the run covers every cell read in between.
  bool cursor_went_astray = false;
  std::function<void()> on_cell;  ///< called as each cell is read or set

  bool valid_row(std::int32_t r) const { return r >= 1 && r <= static_cast<std::int32_t>(rows.size()); }
  std::int32_t width_of(std::int32_t r) const {
    return valid_row(r) ? static_cast<std::int32_t>(rows[static_cast<std::size_t>(r - 1)].size()) : 0;
  }
  // Widens a short row until it has column c, so even a read through here can change the row;
  // `text` is the reading that leaves it alone. The row must be valid and c at least 1. The
  // reference lasts only until the row is resized or rows are inserted or deleted.
  std::string& cell(std::int32_t r, std::int32_t c) {
    auto& line = rows[static_cast<std::size_t>(r - 1)];
    if (static_cast<std::int32_t>(line.size()) < c) line.resize(static_cast<std::size_t>(c));
    return line[static_cast<std::size_t>(c - 1)];
  }
  std::string text(std::int32_t r, std::int32_t c) const {
    if (!valid_row(r) || c < 1 || c > width_of(r)) return "";
    return rows[static_cast<std::size_t>(r - 1)][static_cast<std::size_t>(c - 1)];
  }
  // The index counts from 0 and the new row goes before it; an index equal to the number of rows
  // appends. A new row is never a spacer, so a deleted spacer row that comes back through here is
  // an ordinary row with the old texts.
  void insert_at(std::int32_t index) {
    rows.insert(rows.begin() + index, std::vector<std::string>(static_cast<std::size_t>(new_row_width)));
    spacer.insert(spacer.begin() + index, false);
  }

  /// The texts without the empty cells at the ends of rows.
  std::vector<std::vector<std::string>> contents() const {
    // Undoing a deletion can leave a wider row than before: row 3 of `barge` has three cells, but
    // inserted anew it has `new_row_width`, by default six, the last three empty. Trimming makes
    // both compare equal.
    auto shown = rows;
    for (auto& line : shown)
      while (!line.empty() && line.back().empty()) line.pop_back();
    return shown;
  }

  // The closure holds `this`, so the model must stay in place while a table uses it. In the row
  // and column questions `flag` set to true means "there is none"; for insertions and deletions
  // false reports success, and a refusal leaves `flag` as it came.
  genmenu_callback callback() {
    return [this](genmenu_event event, std::int32_t number, bool& flag, std::string& text, genmenu_cell_record& record,
                  const genmenu_action_procedure& action) {
      table = record.table;
      switch (event) {
        case genmenu_event::start:
          text = topic;
          // Only a table with a topic keeps its layout; the topic is also the name under which the
          // column order test stores its bytes.
          record.keep_layout = !topic.empty();
          break;
        case genmenu_event::edit_menu:
          record.cell_copy = true;
          record.undo_redo = true;
          break;
        case genmenu_event::headings: {
          genmenu_action_record title;
          title.text = "Tanks of the barge";
          action('*', title);
          break;
        }
        case genmenu_event::column_heading:
          text = "Column " + std::to_string(number);
          break;
        case genmenu_event::first_row:
          flag = rows.empty();
          row = rows.empty() ? 0 : 1;
          break;
        case genmenu_event::first_column:
          column = 1;
          break;
        case genmenu_event::cell_text:
          if (on_cell) on_cell();
          text = this->text(row, column);
          // Columns beyond the listed widths fall back to `cell_width`: with widths {11, 26},
          // column 2 gets 26 and column 3 gets 8 by default.
          record.width = column < 1 || column > static_cast<std::int32_t>(column_widths.size())
                             ? cell_width
                             : column_widths[static_cast<std::size_t>(column - 1)];
          // Rows have different lengths, so a valid row with a column past its end means that the
          // table moved the cursor without asking whether the column exists.
          if (valid_row(row) && column > width_of(row)) cursor_went_astray = true;
          break;
        case genmenu_event::alter_cell: {
          // The new text is the answer of `action`, not the `text` argument. This is also how the
          // late column gets a pasted text, because `set_cell` stores nothing for it.
          const std::string value = action('1', ' ', "", "", 0, menu_color_type::menucolor_normal, 20, 0);
          if (valid_row(row)) cell(row, column) = value;
          break;
        }
        case genmenu_event::move_row:
          row += number;
          break;
        case genmenu_event::move_column:
          column += number;
          break;
        case genmenu_event::delete_row:
          if (refuse_rows || !valid_row(row)) break;
          rows.erase(rows.begin() + (row - 1));
          spacer.erase(spacer.begin() + (row - 1));
          flag = false;
          break;
        case genmenu_event::add_row:
          if (refuse_rows) break;
          // Inserts below the cursor: with the cursor on row 3 the index is 3, which makes the new
          // row number 4. The owner's cursor stays where it is until a move event comes.
          insert_at(rows.empty() ? 0 : row);
          flag = false;
          break;
        case genmenu_event::insert_row:
          if (refuse_rows) break;
          // Inserts above the cursor, so the new row takes the cursor's own number and the old one
          // moves down.
          insert_at(rows.empty() ? 0 : row - 1);
          // In an empty table the cursor stood at 0, and without this it would point at no row
          // after the first insertion.
          if (rows.size() == 1) row = 1;
          flag = false;
          break;
        case genmenu_event::row_exists:
          // `number` is an offset from the cursor, not a row number. The spacer lookup below must
          // wait for this check, as it would otherwise index outside `spacer`.
          flag = !valid_row(row + number);
          if (!flag && spacer[static_cast<std::size_t>(row + number - 1)]) record.move_kind = genmenu_spacer;
          break;
        case genmenu_event::column_exists:
          // The answer depends on the row under the cursor: column 4 exists in row 1 of `barge`
          // but not in row 3, which has three columns.
          flag = column + number < 1 || column + number > width_of(row);
          if (!flag && column + number == spacer_column) record.move_kind = genmenu_spacer;
          break;
        case genmenu_event::column_fixed:
          flag = column + number >= 1 && column + number <= fixed;
          break;
        case genmenu_event::set_cell:
          if (on_cell) on_cell();
          // Three answers are possible: refused, accepted with the text still to be fetched
          // through `alter_cell`, or stored here at once. The refused column is tested first, so
          // it wins if both numbers are the same.
          if (column == refused_column) {
            record.set_cell_answer = set_cell_column_refused;
          } else if (column == late_column) {
            record.set_cell_answer = set_cell_accepted;
          } else {
            cell(row, column) = text;
            record.set_cell_answer = set_cell_done_by_callback;
          }
          break;
        default:
          break;
      }
    };
  }
};

// Each text names its place, as "r2c3", so a misplaced cell shows in a failure. Every third row
// has three columns, and rows 4, 11, 18 and so on are spacers filled with "----". Row 18 is both
// short and a spacer.
vector_model barge(std::int32_t count, std::int32_t long_rows = 6) {
  vector_model model;
  model.new_row_width = long_rows;
  for (std::int32_t r = 1; r <= count; ++r) {
    std::vector<std::string> line;
    const std::int32_t width = r % 3 == 0 ? 3 : long_rows;  // some rows are shorter
    const bool spacer = r % 7 == 4;
    for (std::int32_t c = 1; c <= width; ++c)
      line.push_back(spacer ? "----" : "r" + std::to_string(r) + "c" + std::to_string(c));
    model.rows.push_back(line);
    model.spacer.push_back(spacer);
  }
  return model;
}

/// Opens a table window over `model`, runs `drive` in its loop and leaves the table.
void run_table(vector_model& model, std::int32_t options,
               const std::function<void(window_info_type& frame, window_info_type& window)>& drive) {
  ui_session();
  keep_answering_boxes();
  // Filled by the last argument of `genmenu_open_window`, and dereferenced only when the queued
  // lambda runs, by which time the window must have been opened.
  window_info_type* frame = nullptr;
  genmenu_open_window(
      70, 24, "Table",
      [&](window_info_type& window) {
        // `genmenu_run_table` returns only when the table is left, so the work has to be queued
        // before that call. A failed ASSERT inside `drive` returns from `drive` alone: the Escape
        // still follows and the test goes on after `run_table`.
        soon([&] {
          ui_session().backend().dispatch_pending();
          drive(*frame, window);
          ui_session().backend().dispatch_pending();
          press_key(window.hwnd, Qt::Key_Escape);
        });
        EXPECT_TRUE(genmenu_run_table(&window, options, model.callback()));
      },
      [&](window_info_type& opened) { frame = &opened; });
  stop_answering_boxes();
}

void settle() { ui_session().backend().dispatch_pending(); }

/// The owner's cursor is where the table's is.
::testing::AssertionResult cursors_agree(const vector_model& model) {
  // The row counts are compared first, since equal cursors mean little over different rows. A
  // table without a cursor row passes. The table's column is taken as the absolute one, because
  // its place on the screen changes when columns scroll.
  const genmenu_info_type& table = *model.table;
  if (table.row_count != static_cast<std::int32_t>(model.rows.size()))
    return ::testing::AssertionFailure() << "the table counts " << table.row_count << " rows of " << model.rows.size();
  if (table.cursor_row <= 0) return ::testing::AssertionSuccess();
  if (model.row == table.cursor_row && model.column == genmenu_absolute_column(table))
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "owner at " << model.row << ", " << model.column << "; table at "
                                       << table.cursor_row << ", " << genmenu_absolute_column(table);
}

// Looks the code up in the table's own commands, so tests name a command by its text, such as "R"
// for deleting rows. An unknown text records a failure and gives 0, without stopping the test.
std::int32_t command_code(const genmenu_info_type& table, std::string_view text) {
  for (const commandkey_type& command : table.command_keys)
    if (command.command == text) return command.code;
  ADD_FAILURE() << "no command " << text;
  return 0;
}

constexpr std::int32_t editing = 0x20 | 0x4 | 0x8 | 0x10 | 0x80;

// The parameter seeds the generator, so a failing sequence can be repeated by running the same
// seed again.
class RandomUse : public testing::TestWithParam<unsigned> {};

TEST_P(RandomUse, KeepsTheOwnersCursorAndUndoAndRedoGoAllTheWay) {
  // Rows wider than the window, so that the columns scroll beside the fixed one.
  vector_model model = barge(40, 14);
  // Fourteen columns of 18 characters make 252, far more than the 70 asked for the window.
  model.cell_width = 18;
  // A pasted block that covers column 5 loses that cell, while the cells beside it are still set;
  // undo has to cope with such partly accepted pastes.
  model.refused_column = 5;
  const auto start = model.contents();
  std::mt19937 random(GetParam());
  std::int32_t farthest_scroll = 0;
  run_table(model, editing, [&](window_info_type& frame, window_info_type& window) {
    genmenu_info_type& table = *window.genmenu;
    const int keys[] = {Qt::Key_Up,     Qt::Key_Down,     Qt::Key_Left, Qt::Key_Right,
                        Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_Home, Qt::Key_End};
    for (int step = 0; step < 300; ++step) {
      // Of twenty values, ten move the cursor, two copy, two paste, two add or insert a row, two
      // delete, and two undo or redo, with undo twice as likely as redo.
      const int choice = static_cast<int>(random() % 20);
      // Drawn anew at each step, so about one step in five meets an owner that refuses to insert
      // or delete rows. This also ends the setting that the undo branch makes.
      model.refuse_rows = random() % 5 == 0;
      if (choice < 10) {
        press_key_held(window.hwnd, keys[random() % 8], random() % 4 == 0, random() % 6 == 0);
      } else if (choice < 12) {
        press_key(window.hwnd, Qt::Key_C, true);
      } else if (choice < 14) {
        // Either a block of two by two with tabs and a closing line end, such as "p12", "q" over
        // "x", "y", or three rows of one cell without a closing line end. The step number makes
        // each paste differ from the earlier ones.
        const std::string pasted =
            random() % 2 ? "p" + std::to_string(step) + "\tq\r\nx\ty\r\n" : "v" + std::to_string(step) + "\n1\n2";
        Y_copy_to_clipboard(pasted, "");
        press_key(window.hwnd, Qt::Key_V, true);
      } else if (choice < 16) {
        choose_menu_item(frame.hwnd, command_code(table, random() % 2 ? "N" : "I"));
      } else if (choice < 18) {
        choose_menu_item(frame.hwnd, command_code(table, "R"));
      } else {
        // The owner takes back what it gave: it refuses nothing that undo or redo asks.
        const auto refused = std::exchange(model.refused_column, 0);
        model.refuse_rows = false;
        press_key(window.hwnd, random() % 3 ? Qt::Key_Z : Qt::Key_Y, true);
        model.refused_column = refused;
      }
      // Queued work is handled at every tenth step only, so the steps between also run while some
      // of it may still be waiting.
      if (step % 10 == 0) settle();
      ASSERT_TRUE(cursors_agree(model)) << "after step " << step << " (" << choice << ")";
      farthest_scroll = std::max(farthest_scroll, table.left_column_offset);
      // Undo all the way gives the start, and redo all the way what there was.
      {
        const auto saved = model.contents();
        const auto refused = model.refused_column;
        model.refused_column = 0;
        const bool refusing = model.refuse_rows;
        model.refuse_rows = false;
        // The step may itself have been an undo, which leaves steps to redo above this position.
        // Redo therefore stops here and not at the end of the stack, or the texts would go past
        // `saved`. Each press has to move `undo_position`, as the loops end by nothing else.
        const auto position = table.undo_position;
        while (table.undo_position > 0) press_key(window.hwnd, Qt::Key_Z, true);
        ASSERT_EQ(model.contents(), start) << "step " << step << " choice " << choice;
        while (table.undo_position < position) press_key(window.hwnd, Qt::Key_Y, true);
        ASSERT_EQ(model.contents(), saved) << "redo step " << step << " choice " << choice;
        model.refused_column = refused;
        model.refuse_rows = refusing;
      }
    }
  });
  EXPECT_FALSE(model.cursor_went_astray) << "the table read a cell that its row does not have";
  // Shows that the steps did scroll the columns; without that, the cursor checks would say nothing
  // about scrolled tables.
  EXPECT_GT(farthest_scroll, 0);
}

INSTANTIATE_TEST_SUITE_P(TableScreen, RandomUse, testing::Values(20261228u, 1u, 3u, 12u));

TEST(TableScreen, ABlockOfTwoByThreeCopiesAsTabsAndLineEndsAndPastesBackUnchanged) {
  vector_model model = barge(6);
  std::optional<std::string> copied;
  run_table(model, editing, [&](window_info_type&, window_info_type& window) {
    genmenu_info_type& table = *window.genmenu;
    // From row 1, column 1 the cursor goes to column 2, and the held moves then stretch the
    // selection two columns right and one row down, which gives rows 1 to 2 of columns 2 to 4.
    press_key(window.hwnd, Qt::Key_Right);
    press_key_held(window.hwnd, Qt::Key_Right, true, false);
    press_key_held(window.hwnd, Qt::Key_Right, true, false);
    press_key_held(window.hwnd, Qt::Key_Down, true, false);
    ASSERT_TRUE(table.selection.process.rectangular);
    press_key(window.hwnd, Qt::Key_C, true);
    copied = Y_paste_text_from_clipboard();
    const auto before = model.contents();
    // The cursor was left at the far corner of the selection, row 2, column 4. One move up and two
    // left bring it to row 1, column 2, so the paste lands on the cells it came from.
    press_key(window.hwnd, Qt::Key_Up);
    press_key(window.hwnd, Qt::Key_Left);
    press_key(window.hwnd, Qt::Key_Left);
    press_key(window.hwnd, Qt::Key_V, true);
    EXPECT_EQ(model.contents(), before);
    EXPECT_TRUE(cursors_agree(model));
  });
  EXPECT_EQ(copied, "r1c2\tr1c3\tr1c4\r\nr2c2\tr2c3\tr2c4\r\n");
  // Cells go on the clipboard without the white space around them.
  EXPECT_EQ(genmenu_block_text({{" a ", "b\t"}, {"", "\r\nc"}}), "a\tb\r\n\tc\r\n");
}

/// The titles of the progress windows shown, and the farthest that their bars went.
struct progress_seen {
  std::set<std::string> titles;
  int farthest = 0;
  // Can be called for each cell: equal titles count once in the set and `farthest` only grows.
  // Titles are matched by their ending, so other windows that are open do not count.
  void look() {
    for (QWidget* shown : QApplication::topLevelWidgets()) {
      const std::string title = shown->windowTitle().toStdString();
      if (!shown->isVisible() || !title.ends_with(" from 10100)")) continue;
      titles.insert(title);
      if (auto* bar = shown->findChild<QProgressBar*>()) farthest = std::max(farthest, bar->value());
    }
  }
};

TEST(TableScreen, CopiesAndPastesOfMoreThanTenThousandCellsShowTheirProgress) {
  // With 100 columns, the heights give blocks of 10000 and 10100 cells, on both sides of the ten
  // thousand in the test's name.
  for (const std::int32_t height : {100, 101}) {
    vector_model model;
    // No column is late here, so each pasted cell is stored by `set_cell` itself, where `on_cell`
    // is called.
    model.late_column = 0;
    model.new_row_width = 100;
    for (std::int32_t r = 0; r < 101; ++r) model.insert_at(r);
    // Row r, column c holds r * 1000 + c, so the last cell of 101 rows is 101100. Tabs and line
    // ends have the form that a copy produces, which lets `copied` be compared with `block`
    // directly.
    std::string block;
    for (std::int32_t r = 1; r <= height; ++r)
      for (std::int32_t c = 1; c <= 100; ++c) block += std::to_string(r * 1000 + c) + (c == 100 ? "\r\n" : "\t");
    progress_seen pasting, copying;
    // Starts as true so that the check below also fails if the lambda never gets to its end.
    bool left_open = true;
    std::optional<std::string> copied;
    run_table(model, editing, [&](window_info_type& frame, window_info_type& window) {
      Y_copy_to_clipboard(block, "");
      // `on_cell` runs for every cell, and this lets the menu choice through once only. The row
      // count of 101 after the run shows that no row was added.
      bool asked = false;
      model.on_cell = [&] {
        pasting.look();
        // A user who asks for a new row meanwhile is not heard while the bar is up.
        if (height == 101 && !std::exchange(asked, true))
          choose_menu_item(frame.hwnd, command_code(*window.genmenu, "N"));
      };
      press_key(window.hwnd, Qt::Key_V, true);
      // The pasted block is the selection now.
      Y_copy_to_clipboard("", "");
      model.on_cell = [&] { copying.look(); };
      press_key(window.hwnd, Qt::Key_C, true);
      // The table can go on reading cells until it closes, and those reads must not be counted as
      // part of the copy.
      model.on_cell = {};
      copied = Y_paste_text_from_clipboard();
      progress_seen after;
      after.look();
      left_open = !after.titles.empty();
    });
    EXPECT_EQ(model.text(height, 100), std::to_string(height * 1000 + 100));
    EXPECT_EQ(model.rows.size(), 101u);
    EXPECT_EQ(copied, block);
    EXPECT_FALSE(left_open);
    if (height == 100) {
      EXPECT_TRUE(pasting.titles.empty());
      EXPECT_TRUE(copying.titles.empty());
      continue;
    }
    // The two titles lie 10000 cells apart: the first stands from cell 1, the second from cell
    // 10001 for the remaining 100.
    EXPECT_EQ(pasting.titles, (std::set<std::string>{"Paste from clipboard (processed cells 1 from 10100)",
                                                     "Paste from clipboard (processed cells 10001 from 10100)"}));
    EXPECT_EQ(copying.titles, (std::set<std::string>{"Copy to clipboard (processed cells 1 from 10100)",
                                                     "Copy to clipboard (processed cells 10001 from 10100)"}));
    EXPECT_EQ(pasting.farthest, 9999);
    EXPECT_EQ(copying.farthest, 9999);
  }
}

TEST(TableScreen, PastedLineEndsOfEveryKindSplitRows) {
  const std::vector<std::vector<std::string>> three = {{"1"}, {"2"}, {"3"}};
  EXPECT_EQ(genmenu_split_paste("1\n2\n3"), three);
  // A carriage return with a line feed is one line end, and a closing line end adds no empty
  // fourth row.
  EXPECT_EQ(genmenu_split_paste("1\r\n2\r\n3\r\n"), three);
  EXPECT_EQ(genmenu_split_paste("1\r2\r3"), three);
  // A closing tab, unlike a closing line end, does count: it gives the second row an empty second
  // cell.
  const std::vector<std::vector<std::string>> block = {{"a", "b"}, {"c", ""}};
  EXPECT_EQ(genmenu_split_paste("a\tb\nc\t"), block);
}

TEST(TableScreen, AStoredColumnOrderCountsOnlyWhenItHoldsAllThousandColumns) {
  // Four bytes for each column: 4000 bytes hold 1000 columns, 3996 only 999.
  for (const std::size_t bytes : {std::size_t{4000}, std::size_t{3996}}) {
    // Cleared in each round, so the complete order of the first round cannot be found in the
    // second.
    clear_user_section(user_section::Columnorder);
    clear_user_section(user_section::Columnwidth);
    std::string order;
    for (std::size_t column = 1; column <= bytes / 4; ++column) {
      // Columns 1 and 2 change places and the rest keep their own numbers; the swap is what tells
      // a loaded order from the default one.
      const std::uint32_t value = column == 1 ? 2 : column == 2 ? 1 : static_cast<std::uint32_t>(column);
      // Each number is written as four bytes, lowest first.
      for (int shift = 0; shift < 32; shift += 8) order += static_cast<char>(value >> shift);
    }
    write_user_bytes(user_section::Columnorder, "Barge tanks", order);
    // Column 2 is 90 pixels wide in every row, column 3 only in row 1.
    std::string widths;
    // Entries of three numbers: row, column and width in pixels, with -1 as the row for all rows.
    for (const std::int32_t number : {-1, 2, 90, 1, 3, 120})
      for (int shift = 0; shift < 32; shift += 8)
        widths += static_cast<char>(static_cast<std::uint32_t>(number) >> shift);
    write_user_bytes(user_section::Columnwidth, "Barge tanks", widths);
    vector_model model = barge(3);
    model.topic = "Barge tanks";
    bool loaded = false;
    std::vector<column_layout_entry> layout;
    run_table(model, editing, [&](window_info_type&, window_info_type& window) {
      loaded = window.genmenu->state_flags[column_order_loaded];
      layout = window.genmenu->column_layout;
      if (loaded) {
        EXPECT_EQ(window.genmenu->column_order[1], 2);
        EXPECT_EQ(window.genmenu->column_order[2], 1);
      }
      // Checked in both rounds, since the widths are loaded even when the order is turned down.
      EXPECT_EQ(window.genmenu->column_start[3] - window.genmenu->column_start[2], 90);
    });
    EXPECT_EQ(loaded, bytes == 4000) << bytes << " bytes";
    EXPECT_EQ(layout, (std::vector<column_layout_entry>{{-1, 2, 90}, {1, 3, 120}}));
  }
  clear_user_section(user_section::Columnorder);
  clear_user_section(user_section::Columnwidth);
}

TEST(TableScreen, ARefusedDeletionLeavesNoRecordedCellsBehind) {
  vector_model model = barge(5);
  run_table(model, editing, [&](window_info_type& frame, window_info_type& window) {
    genmenu_info_type& table = *window.genmenu;
    // Set only now, when the table is already open, so that just the deletion is refused.
    model.refuse_rows = true;
    choose_menu_item(frame.hwnd, command_code(table, "R"));
    // Cells recorded for a row that was never deleted would make the next undo bring back
    // something that is still there.
    EXPECT_EQ(table.undo_position, 0);
    EXPECT_TRUE(table.undo_stack.empty());
    EXPECT_EQ(model.rows.size(), 5u);
  });
}

TEST(TableScreen, DeletingSelectedRowsIsOneUndoStep) {
  vector_model model = barge(6);
  const auto start = model.contents();
  run_table(model, editing, [&](window_info_type& frame, window_info_type& window) {
    genmenu_info_type& table = *window.genmenu;
    // The cursor goes to row 2, then with the selection to 3 and on to 5, because moves pass over
    // the spacer row.
    press_key(window.hwnd, Qt::Key_Down);
    press_key_held(window.hwnd, Qt::Key_Down, true, false);
    press_key_held(window.hwnd, Qt::Key_Down, true, false);
    // Rows 2 to 5, the spacer row 4 among them.
    choose_menu_item(frame.hwnd, command_code(table, "R"));
    // Four of the six rows are gone, and a single undo has to bring all four back.
    EXPECT_EQ(model.rows.size(), 2u);
    press_key(window.hwnd, Qt::Key_Z, true);
    EXPECT_EQ(model.contents(), start);
    EXPECT_EQ(table.undo_position, 0);
    press_key(window.hwnd, Qt::Key_Y, true);
    EXPECT_EQ(model.rows.size(), 2u);
  });
}

// A cell that had no text, as the owner answered it, is given no text again, and no editor opens for it.
TEST(TableScreen, UndoGivesBackACellWhoseOldTextWasTheNoTextValue) {
  vector_model model = barge(3);
  // Column 2 is the late column by default, so paste, undo and redo all reach this cell through
  // `alter_cell`.
  model.cell(1, 2) = genmenu_no_text;
  run_table(model, editing, [&](window_info_type&, window_info_type& window) {
    QGuiApplication::clipboard()->setText("7");
    press_key(window.hwnd, Qt::Key_Right);
    press_key(window.hwnd, Qt::Key_V, true);
    EXPECT_EQ(model.cell(1, 2), "7");
    press_key(window.hwnd, Qt::Key_Z, true);
    EXPECT_EQ(model.cell(1, 2), "");
    EXPECT_EQ(window.genmenu->undo_position, 0);
    press_key(window.hwnd, Qt::Key_Y, true);
    EXPECT_EQ(model.cell(1, 2), "7");
  });
}

TEST(TableScreen, CursorMovesPassSpacerRowsAndStopAtTheEnds) {
  vector_model model = barge(8);  // row 4 is a spacer
  run_table(model, editing, [&](window_info_type&, window_info_type& window) {
    genmenu_info_type& table = *window.genmenu;
    // From row 1 to row 3; the next move down would meet row 4 and has to land on 5.
    for (int i = 0; i < 2; ++i) press_key(window.hwnd, Qt::Key_Down);
    EXPECT_EQ(table.cursor_row, 3);
    press_key(window.hwnd, Qt::Key_Down);
    EXPECT_EQ(table.cursor_row, 5);
    press_key(window.hwnd, Qt::Key_End, true);
    EXPECT_EQ(table.cursor_row, 8);
    press_key(window.hwnd, Qt::Key_Down);
    EXPECT_EQ(table.cursor_row, 8);
    // Row 6 has three columns only: the cursor comes back into it.
    for (int i = 0; i < 5; ++i) press_key(window.hwnd, Qt::Key_Right);
    // Rows 8 and 7 have six columns, so the cursor can stand to the right of column 3 until it
    // reaches row 6.
    press_key(window.hwnd, Qt::Key_Up);
    press_key(window.hwnd, Qt::Key_Up);
    settle();
    EXPECT_EQ(table.cursor_row, 6);
    EXPECT_LE(genmenu_absolute_column(table), 3);
    EXPECT_TRUE(cursors_agree(model));
  });
}

TEST(TableScreen, EachMoveBesideTwoFixedColumnsReachesTheNextColumnWhateverTheWidthsThatScrollIn) {
  // Two fixed columns at the left, the second passed over, as the plane columns of the structural tables are; the
  // columns behind them differ in width, so that a scroll can bring in a column too wide for the cursor's place.
  vector_model model = barge(3, 22);
  model.fixed = 2;
  model.spacer_column = 2;
  // One width for each of the 22 columns.
  model.column_widths = {11, 26, 11, 11, 16, 11, 11, 30, 11, 11, 11, 24, 11, 11, 16, 11, 11, 11, 11, 11, 11, 16};
  run_table(model, editing, [&](window_info_type&, window_info_type& window) {
    const genmenu_info_type& table = *window.genmenu;
    // Each move right reaches the next column (column 2 passed over), and the last move stays on the last.
    std::vector<std::int32_t> reached{genmenu_absolute_column(table)};
    for (int i = 0; i < 21; ++i) {
      press_key(window.hwnd, Qt::Key_Right);
      ASSERT_TRUE(cursors_agree(model)) << "after " << i + 1 << " moves right";
      reached.push_back(genmenu_absolute_column(table));
    }
    // Twenty moves lead from column 1 over columns 3 to 22, and the twenty-first has nowhere to
    // go, so 22 stands twice.
    std::vector<std::int32_t> columns{1};
    for (std::int32_t column = 3; column <= 22; ++column) columns.push_back(column);
    columns.push_back(22);
    EXPECT_EQ(reached, columns);
    EXPECT_GT(table.left_column_offset, 0);
    // The fixed columns stay in view however far the others scrolled.
    EXPECT_EQ(genmenu_display_column(table, 1), 1);
    EXPECT_EQ(genmenu_display_column(table, 2), 2);
    // Back to the left: through the columns in view to the fixed one, then Left scrolls the others back under it.
    for (int i = 0; i < 30; ++i) press_key(window.hwnd, Qt::Key_Left);
    EXPECT_TRUE(cursors_agree(model));
    EXPECT_EQ(genmenu_absolute_column(table), 1);
    // Thirty moves are more than the columns need; the spare ones scroll back whatever is still
    // hidden behind the fixed columns.
    EXPECT_EQ(table.left_column_offset, 0);
  });
}

}  // namespace
}  // namespace sombrelk
