/*
 * Drives real tables in real windows with made-up key, mouse and scroll events and checks what the
 * engine shows, stores and reports. Most tests build a `grid_owner`, which holds the texts and
 * answers the engine's events, and pass it to `run_grid`, which opens the window, queues the
 * test's steps and then enters the table's loop. That loop blocks, as do the cell editor and the
 * popups, so the keys that end one must be queued before the call that starts it. What a test
 * wants to check after the loop is copied into locals while the table still exists.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QMenuBar>
#include <QMouseEvent>
#include <QTest>
#include <QToolTip>
#include <cstdlib>
#include <filesystem>
#include <map>

#include "base/program/manual_topics.hpp"
#include "base/text/translation.hpp"
#include "tests/shared/base/project/ship_settings.hpp"
#include "tests/shared/ui/qt_driver.hpp"
#include "ui/colours.hpp"
#include "ui/detail/child_layout.hpp"
#include "ui/detail/diagnostics.hpp"
#include "ui/detail/status_bar.hpp"
#include "ui/detail/table_drawing.hpp"
#include "ui/detail/table_record.hpp"
#include "ui/popup/popup_layout.hpp"
#include "ui/table/detail/table_engine.hpp"
#include "ui/window_open.hpp"
#include "ui/window_registry.hpp"

namespace sombrelk {
namespace {

/// A grid of `rows` by `columns` texts whose first column stays in view, and a cursor over it.
struct grid_owner {
  // Outer index is the row, inner the column, both from 0, while `row` and `column` below count
  // from 1; hence the `- 1` at each access.
  std::vector<std::vector<std::string>> cells;
  // The cursor follows the engine's move events without a bounds check of its own, so it can stand
  // outside the grid for a while.
  std::int32_t row = 1;
  std::int32_t column = 1;
  std::vector<std::string> headings;  ///< written as heading lines
  std::string help_text;              ///< for the status bar; empty: none
  // Handed to the engine as `grid_column_limit`; the default is so large that it does not limit a
  // grid of a few columns.
  std::int32_t grid_limit = std::numeric_limits<std::int32_t>::max();
  bool position_cells = false;  ///< cells are edited as longitudinal positions
  bool header_tips = false;     ///< the headers of even columns have tips
  // Each event is noted in the order it arrives, repeats included, also those the callback does
  // not answer.
  std::vector<genmenu_event> events;

  // Cell texts tell their own place: row 2 gets "Tank 2", "202", "203" and so on, since 2 * 100 +
  // 3 is 203. With 0 rows `cells` stays empty.
  grid_owner(std::int32_t rows, std::int32_t columns) {
    for (std::int32_t r = 1; r <= rows; ++r) {
      cells.emplace_back();
      for (std::int32_t c = 1; c <= columns; ++c)
        cells.back().push_back(c == 1 ? "Tank " + std::to_string(r) : std::to_string(r * 100 + c));
    }
  }
  std::int32_t row_count() const { return static_cast<std::int32_t>(cells.size()); }

  genmenu_callback callback() {
    // The returned function works on this object through `this`, so the owner has to outlive the
    // table run and must not be moved meanwhile.
    return [this](genmenu_event event, std::int32_t number, bool& flag, std::string& text, genmenu_cell_record& record,
                  const genmenu_action_procedure& action) {
      events.push_back(event);
      switch (event) {
        case genmenu_event::start:
          record.keep_layout = false;
          break;
        case genmenu_event::edit_menu:
          record.cell_copy = true;
          record.undo_redo = true;
          record.grid_column_limit = grid_limit;
          break;
        case genmenu_event::headings:
          // One '*' action writes one heading line, so the number of entries in `headings` is the
          // number of calls made here.
          for (const std::string& line : headings) {
            genmenu_action_record heading;
            heading.text = line;
            action('*', heading);
          }
          break;
        case genmenu_event::column_heading:
          text = number == 1 ? "Tank" : "Col " + std::to_string(number);
          // Column 4 gets a tip and column 3 none; odd columns leave `extra_text` as the engine
          // passed it.
          if (header_tips && number % 2 == 0) record.extra_text = "Filling of column " + std::to_string(number);
          break;
        case genmenu_event::first_row:
          // A true flag means that there is no first row. The cursor goes to row 1 even then, so
          // the later handlers still need their bounds checks.
          flag = cells.empty();
          row = 1;
          break;
        case genmenu_event::first_column:
          column = 1;
          break;
        case genmenu_event::cell_text:
          // Outside the grid `text` is left as it came instead of reading past the vectors; this
          // covers an owner without rows, whose cursor still says row 1.
          if (row >= 1 && row <= row_count() && column >= 1 &&
              column <= static_cast<std::int32_t>(cells[static_cast<std::size_t>(row - 1)].size()))
            text = cells[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column - 1)];
          record.width = 9;
          break;
        case genmenu_event::help_text:
          if (!help_text.empty()) text = help_text;
          break;
        case genmenu_event::alter_cell: {
          // The action runs the cell editor and returns only when the user has finished, with the
          // text to store: '2' edits a position, '1' plain text. The cursor has to be on an
          // existing cell, as the result is written there without a check.
          const std::string value =
              action(position_cells ? '2' : '1', ' ', "", "", 0, menu_color_type::menucolor_normal, 12, 0);
          cells[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column - 1)] = value;
          break;
        }
        case genmenu_event::move_row:
          row += number;
          break;
        case genmenu_event::move_column:
          column += number;
          break;
        case genmenu_event::row_exists:
          // The flag is true when the row is missing, the reverse of what the event's name
          // suggests. `number` is a step from the cursor: in a grid of 5 rows with the cursor on
          // row 5, a step of 1 gives 6 > 5, so true.
          flag = row + number < 1 || row + number > row_count();
          break;
        case genmenu_event::column_exists:
          // The two row checks must stay in front: the last condition reads the size of the
          // cursor's row, and the short circuit keeps it from indexing a row that does not exist.
          flag = row < 1 || row > row_count() || column + number < 1 ||
                 column + number > static_cast<std::int32_t>(cells[static_cast<std::size_t>(row - 1)].size());
          break;
        case genmenu_event::column_fixed:
          // True just for the step that lands on column 1: from column 3 that is -2. This is what
          // keeps the "Tank" column in view while the others scroll.
          flag = column + number == 1;
          break;
        case genmenu_event::set_cell:
          cells[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column - 1)] = text;
          // Tells the engine that the owner has stored the text itself, in the line above.
          record.set_cell_answer = set_cell_done_by_callback;
          break;
        default:
          break;
      }
    };
  }
};

// The options shared by the tests that edit, resize, move or select; tests that pass 0 look at a
// table without them.
constexpr std::int32_t editing = genmenu_option::quit_command | genmenu_option::insert_rows |
                                 genmenu_option::remove_rows | genmenu_option::exchange_cells |
                                 genmenu_option::resizable_columns;

/// Runs a table of `owner` in a window of its own; `drive` runs inside the table's loop, which is then left.
void run_grid(grid_owner& owner, std::int32_t options,
              const std::function<void(window_info_type&, window_info_type&)>& drive) {
  // The session must exist before a window is opened or work is queued. Boxes that pop up during
  // the run are answered automatically until the end of the function, so that they do not hold up
  // the loop.
  ui_session();
  keep_answering_boxes();
  // Filled by the last argument of `genmenu_open_window`. The queued steps dereference it, so that
  // callback has to have run before the table's loop gets to them.
  window_info_type* frame = nullptr;
  genmenu_open_window(
      72, 20, "Tanks",
      [&](window_info_type& window) {
        // Queued before the table is run, because `genmenu_run_table` does not return until the
        // table is left; the steps then run from inside its loop.
        soon([&] {
          ui_session().backend().dispatch_pending();
          drive(*frame, window);
          // Without this Escape the loop would go on for ever. It is sent as well when an ASSERT
          // ends `drive` early, since that returns from `drive` alone; the check skips it when the
          // drive has already ended the table.
          if (window.genmenu) press_key(window.hwnd, Qt::Key_Escape);
        });
        genmenu_run_table(&window, options, owner.callback());
      },
      [&](window_info_type& opened) { frame = &opened; });
  stop_answering_boxes();
}

bool has_colour(const QImage& shot, Y_color colour) {
  // A `Y_color` keeps red in its lowest byte, then green, then blue: 0x0000FF is pure red.
  const QColor wanted(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
  // Looking at every second pixel in both directions takes a quarter of the reads and still hits
  // each patch of 2 by 2 pixels or more; a line one pixel wide can be missed.
  for (int y = 0; y < shot.height(); y += 2)
    for (int x = 0; x < shot.width(); x += 2)
      if (shot.pixelColor(x, y) == wanted) return true;
  return false;
}

TEST(Screenshot, ATableWithASelectionAFixedColumnAndTheCellEditorOpen) {
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  // The null check comes first because a `string_view` must not be built from a null pointer. On
  // other platforms the test is skipped, not failed.
  if (!platform || std::string_view(platform) != "xcb") GTEST_SKIP() << "needs an X server (xvfb-run)";
  grid_owner owner(30, 16);
  owner.headings = {"Tank capacities of the barge"};
  owner.help_text = "The filling of the tank, in cubic metres";
  const std::filesystem::path picture = std::filesystem::path(screenshot_folder()) / "table_with_editor.png";
  std::filesystem::create_directories(picture.parent_path());
  std::int32_t offset = 0;
  std::string edited;
  run_grid(owner, editing, [&](window_info_type& frame, window_info_type& window) {
    // Far enough right that the columns scroll and the first one stays.
    for (int i = 0; i < 12; ++i) press_key(window.hwnd, Qt::Key_Right);
    // Together with the twelve steps to the right, these keys end on row 3, column 12: the rows go
    // 1, 2, 3, 4, 3 and the columns 13, then 12. The cell there holds "312", to which the editor
    // adds the 5.
    press_key(window.hwnd, Qt::Key_Down);
    press_key_held(window.hwnd, Qt::Key_Down, true, false);
    press_key_held(window.hwnd, Qt::Key_Down, true, false);
    press_key_held(window.hwnd, Qt::Key_Left, true, false);
    press_key(window.hwnd, Qt::Key_Up, true);
    // Read while the table is on; a value above 0 shows that the columns did scroll.
    offset = window.genmenu->left_column_offset;
    // One key a turn of the loop, as a user types; the picture while the editor holds "3125".
    soon(
        [&] {
          qt_widget(frame.hwnd)->activateWindow();
          press_key(window.hwnd, Qt::Key_5);
          soon(
              [&] {
                ui_session().backend().dispatch_pending();
                QApplication::processEvents();
                EXPECT_TRUE(ui_session().backend().save_screenshot(frame.hwnd, picture.string()));
                press_key(window.hwnd, Qt::Key_Return);
              },
              50);
        },
        100);
    // F2 opens the editor and comes back once the queued Return has closed it. The timers
    // therefore have to be set above this line, and the cell can be read right below it.
    press_key(window.hwnd, Qt::Key_F2);
    // The cursor's place on the screen is not the owner's column once the columns have scrolled,
    // so it is translated first; both numbers count from 1.
    edited = owner.cells[static_cast<std::size_t>(window.genmenu->cursor_row - 1)]
                        [static_cast<std::size_t>(genmenu_absolute_column(*window.genmenu) - 1)];
  });
  EXPECT_GT(offset, 0);
  EXPECT_EQ(edited.back(), '5');
  const QImage shot(QString::fromStdString(picture.string()));
  ASSERT_FALSE(shot.isNull());
  EXPECT_GT(shot.width(), 400);
  EXPECT_TRUE(has_colour(shot, Y_table_colors().fontcolors[3][1])) << "the cursor cell";
  // Selected cells are expected in a mix of two table colours, so the same mix is worked out here
  // instead of a fixed value.
  EXPECT_TRUE(has_colour(shot, Y_mix_colors(Y_table_colors().hbbcolor, Y_table_colors().fontcolors[2][1], 0.25)))
      << "the selection";
}

TEST(TableParts, AWindowIsFoundAtItsLastPlaceInAListAndCheckedWhenItIsAlreadyThere) {
  ui_session();
  window_info_type* view = nullptr;
  Y_open_window(Y_window_type::Y_mainwindow, nullptr, 0, 100, 100, 2000, 1400, 0, 0, "Views", nullptr, view, {});
  ASSERT_NE(view, nullptr);
  window_info_type* buttons[3] = {};
  for (window_info_type*& button : buttons)
    Y_open_window(Y_window_type::Y_button, view, 0, 100, 100, 400, 200, 0, 0, "View", nullptr, button, {});
  const auto checked = [](const window_info_type* button) {
    return ui_session().backend().is_checked(button->control_hwnd);
  };
  Y_window_list list;
  // The first button stands in the list twice, which is what makes the last place, 7, differ from
  // the first, 3.
  list[3] = list[7] = buttons[0];
  list[5] = buttons[1];
  // Each case gives the window looked for, the index it is thought to stand at, and the two
  // answers expected. With index 3 the first button counts as elsewhere although `list[3]` holds
  // it, because the place found is 7; place 0 stands for not found.
  const struct {
    const window_info_type* wanted;
    std::int32_t index;
    bool elsewhere;
    std::int32_t place;
  } cases[] = {
      {buttons[0], 3, true, 7}, {buttons[1], 0, true, 5},  {buttons[2], 0, false, 0},
      {nullptr, 0, false, 0},   {buttons[1], 5, false, 5}, {buttons[0], 7, false, 7},
  };
  for (const auto& [wanted, index, elsewhere, place] : cases) {
    // Checks stay from one case to the next, so the state before the call is part of what is
    // expected after it. The null window has no control to ask, hence the short circuit.
    const bool was_checked = wanted && checked(wanted);
    EXPECT_EQ(Y_select_window_in_list(wanted, list, index), elsewhere) << place;
    EXPECT_EQ(Y_window_list_place(), place);
    // Only a window found where it already stands has its button checked.
    if (wanted) {
      // `elsewhere` is false too for a window that is not in the list at all, so the place has to
      // be looked at as well.
      EXPECT_EQ(checked(wanted), was_checked || (place != 0 && !elsewhere)) << place;
    }
  }
  // The first button gets its check in the last case, where index and place are both 7; the third
  // is not in the list and stays unchecked.
  EXPECT_TRUE(checked(buttons[0]));
  EXPECT_FALSE(checked(buttons[2]));
  Y_close_window(*view);
}

/// The tip that the window shows while the pointer rests on `at`; empty when it shows none.
std::string tip_at(window_info_type& window, pixel_point at) {
  QWidget* shown = qt_widget(window.hwnd);
  const QPoint global = shown->mapToGlobal(QPoint(at.x, at.y));
  // A tip that is hidden stays on the screen a moment: one put there first tells that none came.
  const QString none = QStringLiteral("(none)");
  QToolTip::showText(global, none, shown);
  // This is the event that Qt sends when the pointer has rested for a while. Sent directly, it is
  // handled before `sendEvent` returns, so the tip can be read without waiting.
  QHelpEvent rest(QEvent::ToolTip, QPoint(at.x, at.y), global);
  QApplication::sendEvent(shown, &rest);
  const QString text = QToolTip::text();
  return text == none ? std::string() : text.toStdString();
}

TEST(TableParts, ColumnHeadersShowTheirTipsWhenTheDiagnosticsAreOn) {
  for (const bool diagnostics : {false, true}) {
    // Set before the table is opened, so that the whole run sees one value.
    Y_set_diagnostics_setting(diagnostics);
    grid_owner owner(4, 30);
    owner.header_tips = true;
    std::vector<std::string> before, after, nested;
    std::int32_t first_scrolling = 0;
    run_grid(owner, editing, [&](window_info_type&, window_info_type& window) {
      genmenu_info_type& table = *window.genmenu;
      const auto tips = [&] {
        std::vector<std::string> shown;
        // The middle of the first line below the headings: with 1 heading line and a line height
        // of 16, y is 24.
        const int y = table.header_lines * table.line_height + table.line_height / 2;
        for (std::int32_t position = 1; position <= 4; ++position)
          shown.push_back(tip_at(window, {table.column_start_saved[position] + 3, y}));
        return shown;
      };
      before = tips();
      // The columns scroll beside the fixed one, and the tips go with their headers.
      for (int i = 0; i < 12; ++i) press_key(window.hwnd, Qt::Key_Right);
      ui_session().backend().dispatch_pending();
      // The owner's column that now stands in the second place on the screen; the first place
      // belongs to the fixed column.
      first_scrolling = genmenu_display_column(table, 2);
      after = tips();
      // A table begun over this one has headers of its own.
      genmenu_begin(window, 0);
      // `table` still refers to the outer table, so the pointer goes to the same places as before,
      // now with the inner table on top.
      nested = tips();
      genmenu_end(window);
    });
    EXPECT_EQ(nested, std::vector<std::string>(4));
    if (!diagnostics) {
      EXPECT_EQ(before, std::vector<std::string>(4));
      EXPECT_EQ(after, std::vector<std::string>(4));
      continue;
    }
    EXPECT_EQ(before, (std::vector<std::string>{"", "Filling of column 2", "", "Filling of column 4"}));
    // If the columns had not scrolled, the loop below would merely repeat the check made on
    // `before`.
    ASSERT_GT(first_scrolling, 2);
    for (std::size_t position = 1; position < after.size(); ++position) {
      // `after[1]` is the second place on the screen and so shows `first_scrolling`. If that is 7,
      // entries 1 to 3 are columns 7, 8 and 9, and just the middle one has a tip.
      const std::int32_t column = first_scrolling + static_cast<std::int32_t>(position) - 1;
      EXPECT_EQ(after[position], column % 2 ? "" : "Filling of column " + std::to_string(column)) << column;
    }
    EXPECT_EQ(after[0], "");
  }
  // The setting outlives the table, so it is put back for the tests that follow.
  Y_set_diagnostics_setting(false);
}

TEST(TableParts, TheFrameOfATableKeepsItsWindowBelowTheMenuBar) {
  grid_owner owner(3, 3);
  owner.headings = {"Tank capacities of the barge"};
  struct {
    // -1 marks what has not been measured: if the menu bar is not found, the drive returns early
    // and the checks below fail as well.
    int bar_bottom = -1, top = -1, top_while_nested = -1, top_after = -1;
  } seen;
  run_grid(owner, editing, [&](window_info_type& frame, window_info_type& window) {
    QWidget* shown = qt_widget(window.hwnd);
    // Direct children only, so that a menu bar deeper inside the frame is not taken for the
    // frame's own.
    const auto* bar = qt_widget(frame.hwnd)->findChild<QMenuBar*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_NE(bar, nullptr);
    seen.bar_bottom = bar->geometry().bottom();
    seen.top = shown->geometry().top();
    // A table begun over this one takes the bar away while it runs, and gives it back when it ends.
    genmenu_begin(window, 0);
    seen.top_while_nested = shown->geometry().top();
    genmenu_end(window);
    seen.top_after = shown->geometry().top();
  });
  EXPECT_GT(seen.bar_bottom, 0);
  // `QRect::bottom()` is the last row inside the rectangle: a bar 20 pixels high at the top ends
  // at 19, and the table's window starts at 20.
  EXPECT_EQ(seen.top, seen.bar_bottom + 1);
  EXPECT_EQ(seen.top_while_nested, 0);
  EXPECT_EQ(seen.top_after, seen.bar_bottom + 1);
}

TEST(TableParts, NestedTablesEndInReverseOrderAndLoopLevelsOnlyGrow) {
  ui_session();
  genmenu_open_window(40, 10, "Nested",
                      [](window_info_type& window) {
                        genmenu_begin(window, 0);
                        // Tables on one window form a stack: `window.genmenu` is the newest and
                        // `previous` leads to the one below it. Each `genmenu_end` takes off the
                        // top one, until the pointer is null.
                        genmenu_info_type* first = window.genmenu;
                        genmenu_begin(window, 0);
                        EXPECT_EQ(window.genmenu->previous, first);
                        genmenu_end(window);
                        EXPECT_EQ(window.genmenu, first);
                        genmenu_end(window);
                        EXPECT_EQ(window.genmenu, nullptr);
                      },
                      {});
  std::vector<std::int32_t> levels;
  // The first table has ended before the second begins, so a larger second level shows that levels
  // are not reused.
  for (int run = 0; run < 2; ++run) {
    grid_owner owner(2, 2);
    run_grid(owner, 0,
             [&](window_info_type&, window_info_type& window) { levels.push_back(window.genmenu->loop_level); });
  }
  ASSERT_EQ(levels.size(), 2u);
  EXPECT_GT(levels[1], levels[0]);
  // In bits: with the first argument off, the second one adds 0x10 (0xA3 to 0xB3); with the second
  // on, the first adds 0x0C (0xB3 to 0xBF).
  EXPECT_EQ(genmenu_edit_options(true, true), 0xBF);
  EXPECT_EQ(genmenu_edit_options(false, false), 0xA3);
  EXPECT_EQ(genmenu_edit_options(false, true), 0xB3);
}

TEST(TableParts, AWindowClosedWithItsTablesStillOnFreesThemAndTheirHelpTopics) {
  ui_session();
  // Compared with later instead of a fixed text, since the topic belongs to the program and not to
  // this window.
  const std::string topic_before = current_manual_topic();
  std::string topic_during;
  genmenu_open_window(40, 10, "Left open",
                      [&](window_info_type& window) {
                        // The second table keeps the first one's menu items while it runs; neither ends.
                        genmenu_begin(window, genmenu_option::settings_menus | genmenu_option::help_menu);
                        genmenu_set_topic(*window.genmenu, "operation.html#tanks", true);
                        genmenu_begin(window, 0);
                        genmenu_set_topic(*window.genmenu, "operation.html#tank_plan", true);
                        // Taken while both tables are on: the topic set last is the one in force.
                        topic_during = current_manual_topic();
                      },
                      {});
  EXPECT_EQ(topic_during, "operation.html#tank_plan");
  EXPECT_EQ(current_manual_topic(), topic_before);
}

TEST(TableParts, WithoutAWindowTheDefaultTableWindowIsOpenedForTheTable) {
  ui_session();
  keep_answering_boxes();
  grid_owner owner(3, 2);
  window_info_type* during = nullptr;
  std::int32_t line = -1, column = -1;
  // Has to be queued first, as the call below does not return until the Escape sent here has ended
  // the table.
  soon([&] {
    during = genmenu_default_window();
    ASSERT_NE(during, nullptr);
    genmenu_message(line, column, menu_color_type::menucolor_normal, "Reading tanks", nullptr, false);
    press_key(during->hwnd, Qt::Key_Escape);
  });
  EXPECT_TRUE(genmenu_run_table(nullptr, editing, owner.callback()));
  stop_answering_boxes();
  EXPECT_NE(during, nullptr);
  // The default window lives no longer than the table it was opened for.
  EXPECT_EQ(genmenu_default_window(), nullptr);
  // The call moves `column` to just behind the text: written from column 1, the 13 characters of
  // "Reading tanks" leave it at 14.
  EXPECT_EQ(column, 1 + static_cast<std::int32_t>(std::string_view("Reading tanks").size()));
}

TEST(TableParts, AMessageInATableWindowOutlivesItsRepaints) {
  grid_owner owner(0, 0);
  bool before = false, after = false;
  run_grid(owner, genmenu_option::no_empty_text, [&](window_info_type&, window_info_type& window) {
    std::int32_t line = 3, column = 2;
    genmenu_show_message(&window, line, column, menu_color_type{9}, "Tank 4 is overfull", nullptr, false);
    const auto red_on_line = [&] {
      drawing_backend& drawing = *ui_session().backend().drawing();
      const surface_id picture = drawing.window_surface(window.hwnd);
      const int height = window.genmenu->line_height;
      for (int y = 2 * height; y < 3 * height; ++y)
        for (int x = 0; x < 40 * window.genmenu->char_width; ++x)
          if (drawing.pixel(picture, {x, y}) == Y_table_colors().fontcolors[9][0]) return true;
      return false;
    };
    before = red_on_line();
    // Marks the window as out of date and then paints it at once, so that `after` reads a fresh
    // picture and not the one the message was first drawn on.
    ui_session().backend().invalidate(window.hwnd, std::nullopt);
    ui_session().backend().update_now(window.hwnd);
    after = red_on_line();
  });
  EXPECT_TRUE(before);
  EXPECT_TRUE(after);
}

TEST(TableParts, TheOwnerHearsTheStartInOrderAndTheCursorCellsHelpTextReachesTheStatusBar) {
  grid_owner owner(5, 4);
  owner.help_text = "Capacity in cubic metres";
  std::string status;
  run_grid(owner, editing, [&](window_info_type&, window_info_type& window) {
    // The window is brought up to date first; the status text is then copied while the table still
    // runs.
    ui_session().backend().update_now(window.hwnd);
    status = Y_get_statusbar_text(&window);
  });
  // The place of an event's first arrival. One that did not arrive gives the size of the list,
  // which is larger than the place of each one that did.
  const auto at = [&](genmenu_event event) { return std::ranges::find(owner.events, event) - owner.events.begin(); };
  EXPECT_LT(at(genmenu_event::edit_menu), at(genmenu_event::start));
  EXPECT_LT(at(genmenu_event::start), at(genmenu_event::first_row));
  EXPECT_LT(at(genmenu_event::first_row), at(genmenu_event::headings));
  EXPECT_EQ(status, "Capacity in cubic metres");
}

TEST(TableParts, TheEditMenuFollowsWhatTheOwnerAllows) {
  grid_owner owner(3, 3);
  std::vector<std::string> codes;
  run_grid(owner, 0, [&](window_info_type&, window_info_type& window) {
    // Copied inside the loop because the command list belongs to the table. The comparison of the
    // vectors checks the order of the commands too.
    for (const commandkey_type& command : window.genmenu->command_keys) codes.push_back(command.command);
  });
  const std::vector<std::string> expected = {"E",  "EU", "ER", "EC",  "EP",  "EI",  "ES",
                                             "EM", "EW", "EF", "EF2", "EF3", "EF4", "EF5"};
  EXPECT_EQ(codes, expected);
}

TEST(TableParts, ActionsWriteTitlesLinesAndTimers) {
  grid_owner owner(3, 3);
  std::int32_t heading_lines = 0;
  run_grid(owner, 0, [&](window_info_type&, window_info_type& window) {
    genmenu_event_state state;
    std::int32_t status = 1, result = 0;
    // A state put together by hand lets an action be called outside the owner's callback. It
    // points to the locals above, so they have to live as long as `action` is used.
    state.window = &window;
    state.table = window.genmenu;
    state.loop_status = &status;
    state.result = &result;
    const genmenu_action_procedure action(state);
    // Starts the count from a known value; the title with `number3` = 2 then has to bring it to 4.
    window.genmenu->header_lines = 0;
    genmenu_action_record title;
    title.text = "Barge";
    title.number3 = 2;
    action('+', title);
    heading_lines = window.genmenu->header_lines;
    // A list that ends at once writes nothing.
    const std::vector<std::string> nothing = {std::string(genmenu_end_of_lines), "later"};
    genmenu_action_record list;
    // The record holds a pointer to the list, which must therefore exist until the action has run.
    // The end marker comes first, so "later" is not written and the number of heading lines stays
    // the same.
    list.lines = &nothing;
    action('*', list);
    EXPECT_EQ(window.genmenu->header_lines, heading_lines);
    genmenu_action_record timer;
    action(')', timer);
    // Actions answer through the record they are given, which is why it is a named variable and
    // not a temporary.
    EXPECT_EQ(timer.number1, genmenu_action_timer);
  });
  EXPECT_EQ(heading_lines, 4);
}

TEST(TableParts, BorderDragsKeepOneWidthPerColumnWithinTheirLimits) {
  grid_owner owner(6, 5);
  std::vector<column_layout_entry> layout;
  std::int32_t char_width = 0;
  run_grid(owner, editing, [&](window_info_type&, window_info_type& window) {
    genmenu_info_type& table = *window.genmenu;
    ui_session().backend().update_now(window.hwnd);
    char_width = table.char_width;
    // The middle of the last title row, where borders are dragged: with no heading lines, 2 title
    // rows and a line height of 16, y is 24.
    const int title_y = (table.header_lines + table.title_rows - 1) * table.line_height + table.line_height / 2;
    QWidget* shown = qt_widget(window.hwnd);
    const auto drag = [&](int to) {
      // The border between columns 2 and 3. It is read anew for each drag, since the first drag
      // moves it.
      const int border = table.column_start_saved[3];
      QTest::mousePress(shown, Qt::LeftButton, Qt::NoModifier, QPoint(border, title_y));
      QTest::mouseMove(shown, QPoint(to, title_y));
      QTest::mouseRelease(shown, Qt::LeftButton, Qt::NoModifier, QPoint(to, title_y));
      ui_session().backend().dispatch_pending();
    };
    // Leaves column 2 only 5 pixels wide, less than the smallest width allowed, which is 3
    // characters: 24 pixels when a character takes 8.
    drag(table.column_start_saved[2] + 5);
    ASSERT_EQ(table.column_layout.size(), 1u);
    EXPECT_EQ(table.column_layout[0][2], 3 * char_width);
    // Far beyond the largest width, so 1000 is stored. It replaces the entry of the first drag,
    // and the layout still has one entry for column 2.
    drag(table.column_start_saved[2] + 2000);
    layout = table.column_layout;
  });
  ASSERT_EQ(layout.size(), 1u);
  EXPECT_EQ(layout[0], (column_layout_entry{-1, 2, 1000}));
}

TEST(TableParts, ATitleDraggedOntoAnotherMovesItsColumnThereAndDraggingCellsSelectsThem) {
  grid_owner owner(6, 6);
  owner.grid_limit = 2;
  column_order_type order;
  bool loaded = false;
  bool selected = false;
  run_grid(owner, editing, [&](window_info_type&, window_info_type& window) {
    genmenu_info_type& table = *window.genmenu;
    ui_session().backend().update_now(window.hwnd);
    const int title_y = (table.header_lines + table.title_rows - 1) * table.line_height + table.line_height / 2;
    const auto middle = [&](int position) {
      // A little left of the centre, clear of the borders: starts at 100 and 180 give 136. It
      // reads the start of the next column, so that one has to be on the screen too.
      return (table.column_start_saved[position] + table.column_start_saved[position + 1]) / 2 - 4;
    };
    QWidget* shown = qt_widget(window.hwnd);
    QTest::mousePress(shown, Qt::LeftButton, Qt::NoModifier, QPoint(middle(4), title_y));
    QTest::mouseMove(shown, QPoint(middle(2), title_y));
    QTest::mouseRelease(shown, Qt::LeftButton, Qt::NoModifier, QPoint(middle(2), title_y));
    order = table.column_order;
    loaded = table.state_flags[column_order_loaded];
    // A press on a cell and a drag with the button held select from there.
    const int row_y = [&](int row) {
      // Four pixels below the top of a grid row, rows counting from 1: with no headings, 1 title
      // row and a line height of 16, row 2 gives 2 * 16 + 4 = 36.
      return (table.header_lines + table.title_rows + row - 1) * table.line_height + 4;
    }(2);
    QTest::mousePress(shown, Qt::LeftButton, Qt::NoModifier, QPoint(middle(2), row_y));
    // A move has no button of its own, hence `NoButton`; the held left button is given separately,
    // and that is what makes this a drag.
    QMouseEvent drag(QEvent::MouseMove, QPointF(middle(3), row_y + 2 * table.line_height),
                     shown->mapToGlobal(QPointF(middle(3), row_y + 2 * table.line_height)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(shown, &drag);
    QTest::mouseRelease(shown, Qt::LeftButton, Qt::NoModifier, QPoint(middle(3), row_y + 2 * table.line_height));
    selected =
        table.selection.process.present && table.selection.process.bounds == std::array<std::int32_t, 4>{2, 2, 4, 3};
  });
  EXPECT_TRUE(loaded);
  EXPECT_EQ(order[1], 1);
  // Column 4 takes the second place and columns 2 and 3 each move one to the right; the order
  // becomes 1, 4, 2, 3.
  EXPECT_EQ(order[2], 4);
  EXPECT_EQ(order[3], 2);
  EXPECT_EQ(order[4], 3);
  EXPECT_TRUE(selected);
}

TEST(TableParts, ChoosingFromAListCountsItsItemsAndNumbersThem) {
  genmenu_choice_list list;
  list.items[1] = "Fore peak";
  list.items[2] = "Aft peak";
  list.items[5] = "Double bottom";
  // The count is the highest number filled, gaps included, not the 3 texts that were set.
  EXPECT_EQ(genmenu_choice_count(list), 5);
  ui_session();
  std::string chosen;
  genmenu_open_window(40, 12, "Choice",
                      [&](window_info_type& window) {
                        list.window = &window;
                        // Beyond the end on purpose: the list starts at its last item, 5, and one
                        // step up then leads to item 4.
                        list.initial_item = 9;
                        soon([&] {
                          press_key(window.hwnd, Qt::Key_Up);
                          press_key(window.hwnd, Qt::Key_Return);
                        });
                        genmenu_choose_from_list(list, [&](const std::string& item) {
                          chosen = item;
                          return true;
                        });
                      },
                      {});
  EXPECT_EQ(chosen, "");  // item 4 of the five is empty
}

TEST(TableParts, IgnoredColumnsAreListedWithCommasAndAnAnd) {
  // The text depends on the set of columns alone, so a table without a window will do.
  genmenu_info_type table;
  EXPECT_EQ(genmenu_ignored_columns_text(table), "");
  table.ignored_columns.include(4);
  EXPECT_NE(genmenu_ignored_columns_text(table).find("column 4 are"), std::string::npos);
  table.ignored_columns.include(9);
  EXPECT_NE(genmenu_ignored_columns_text(table).find("columns 4 and 9 are"), std::string::npos);
  table.ignored_columns.include(7);
  table.ignored_columns.include(3);
  // Added in the order 4, 9, 7, 3, the columns come out sorted. The space stands before the comma,
  // and the last one is joined with "and".
  EXPECT_NE(genmenu_ignored_columns_text(table).find("columns 3 ,4 ,7 and 9 are"), std::string::npos);
}

TEST(TableParts, TheEditorTakesTypedKeysAndEscapeGivesTheOldTextBack) {
  for (const bool escape : {false, true}) {
    grid_owner owner(3, 3);
    run_grid(owner, editing, [&](window_info_type&, window_info_type& window) {
      press_key(window.hwnd, Qt::Key_Right);
      // Queued before F2, which holds on until the editor is closed. The caret starts at the end
      // of "102": Backspace leaves "10", Home and Delete leave "0", and the 7 typed in front makes
      // "70".
      soon([&] {
        press_key(window.hwnd, Qt::Key_Backspace);
        press_key(window.hwnd, Qt::Key_Home);
        press_key(window.hwnd, Qt::Key_Delete);
        press_key(window.hwnd, Qt::Key_7);
        // This Escape closes the editor alone; the table gets one of its own from `run_grid`.
        press_key(window.hwnd, escape ? Qt::Key_Escape : Qt::Key_Return);
      });
      press_key(window.hwnd, Qt::Key_F2);
    });
    EXPECT_EQ(owner.cells[0][1], escape ? "102" : "70") << escape;
  }
}

TEST(TableParts, TwoTabsShowOneTableAtATime) {
  grid_owner general(7, 2), columns(4, 2);
  std::vector<std::string> seen;
  ui_session();
  // Wraps an owner's callback so that the start of its table is noted by name before the event is
  // passed on. `inner` is a copy that still works on the owner, so both owners have to outlive the
  // tabs.
  auto watch = [&](grid_owner& owner, const std::string& name) {
    return
        [name, &seen, inner = owner.callback()](genmenu_event event, std::int32_t number, bool& flag, std::string& text,
                                                genmenu_cell_record& cell, const genmenu_action_procedure& action) {
          if (event == genmenu_event::start) seen.push_back(name);
          inner(event, number, flag, text, cell, action);
        };
  };
  const std::vector<genmenu_tab> tabs = {{"General settings", 0, watch(general, "general")},
                                         {"Column settings", 0, watch(columns, "columns")}};
  soon(
      [&] {
        window_info_type* window = nullptr;
        // `genmenu_run_tabs` opens the window itself and does not hand it out, so it is looked up
        // by the table it carries.
        Y_for_each_window([&](window_info_type& shown) {
          if (shown.genmenu) window = &shown;
        });
        ASSERT_NE(window, nullptr);
        press_key(window->hwnd, Qt::Key_Tab);
        // The pointer is captured by value, as the outer function has returned by the time this
        // runs. The delay gives the second tab time to start.
        soon([window] { press_key(window->hwnd, Qt::Key_Escape); }, 50);
      },
      50);
  genmenu_run_tabs("Settings Excel format: Cargo", tabs);
  EXPECT_EQ(seen, (std::vector<std::string>{"general", "columns"}));
}

TEST(TableParts, AThumbDraggedToWhereTheRowsStandMovesNothing) {
  grid_owner owner(60, 3);
  std::int32_t before = 0, after = 0, moved = 0;
  run_grid(owner, editing, [&](window_info_type&, window_info_type& window) {
    genmenu_info_type& table = *window.genmenu;
    std::int32_t result = 0;
    before = table.cursor_row;
    // Goes straight to the event procedure with the offset that the rows already have, as when the
    // thumb is let go where it stood.
    call_window_event_procedure(window, Y_event_type::Y_ev_vscroll, 0, 0, 0, table.top_row_offset, result);
    after = table.cursor_row;
    // Five rows further down, the cursor moves along by five, from row 1 to row 6 for instance;
    // the 60 rows leave room for that.
    call_window_event_procedure(window, Y_event_type::Y_ev_vscroll, 0, 0, 0, table.top_row_offset + 5, result);
    moved = table.cursor_row;
  });
  EXPECT_EQ(after, before);
  EXPECT_EQ(moved, before + 5);
}

TEST(TableParts, PositionsGoInAsFrameNumbersWithAnOffsetInMillimetres) {
  ship_settings ship;
  // One spacing of 0.6 m and frame 0 at position 0: frame n stands at n * 0.6 m, so frame 12 at
  // 7.2 m.
  ship.frames = {.present = true, .in_use = true, .change_frames = {}, .spacings = {0.6}, .frame_zero_position = 0};
  EXPECT_EQ(genmenu_offset_text(250.0), "250");
  // A whole number is written without decimals, others with two, and rounding can then give ".00"
  // as here.
  EXPECT_EQ(genmenu_offset_text(249.996), "250.00");
  grid_owner owner(3, 3);
  owner.cells[0][1] = "3.0000";
  owner.position_cells = true;
  run_grid(owner, editing, [&](window_info_type&, window_info_type& window) {
    press_key(window.hwnd, Qt::Key_Right);
    // F3: a frame number and an offset give the position in metres.
    soon([&] {
      // Types "12+250": 12 * 0.6 m + 250 mm = 7.45 m, stored with four decimals.
      for (const int key : {Qt::Key_1, Qt::Key_2, Qt::Key_Plus, Qt::Key_2, Qt::Key_5, Qt::Key_0, Qt::Key_Return})
        press_key(window.hwnd, key);
    });
    press_key(window.hwnd, Qt::Key_F3);
    EXPECT_EQ(owner.cells[0][1], "7.4500");
  });
}

TEST(TableParts, F4ShowsThePositionInThreeUnitsAndTakesBackTheOneChanged) {
  ship_settings ship;
  ship.frames = {.present = true, .in_use = true, .change_frames = {}, .spacings = {0.6}, .frame_zero_position = 0};
  // The popup's fields: metres, fractional frames, and a whole frame with its offset.
  constexpr int metres = 51, frames = 52, frame = 54, offset = 55;
  // The cell starts at 3 m. 10.5 frames of 0.6 m make 6.3 m, and frame 12 with 250 mm makes 7.45
  // m; metres are taken over just as typed, "4.2" without added decimals, and Cancel leaves the
  // cell as it was.
  const struct {
    std::vector<std::pair<int, const char*>> typed;
    int button;
    const char* cell;
  } cases[] = {
      {{{frames, "10.5"}}, popup_ok_button, "6.3000"},
      {{{frame, "12"}, {offset, "250"}}, popup_ok_button, "7.4500"},
      {{{metres, "4.2"}}, popup_ok_button, "4.2"},
      {{{frames, "10.5"}}, popup_cancel_button, "3.0000"},
  };
  for (const auto& [typed, button, cell] : cases) {
    grid_owner owner(3, 3);
    owner.cells[0][1] = "3.0000";
    owner.position_cells = true;
    std::map<int, std::string> shown;
    run_grid(owner, editing, [&](window_info_type&, window_info_type& window) {
      press_key(window.hwnd, Qt::Key_Right);
      // Waits for the popup to have its offset field and then fills it in. It must be set up
      // before F4, which does not return until the popup is closed.
      when([] { return dialog_has_control(offset); },
           [&, typed = typed, button = button] {
             // Read before anything is typed, so each case sees the same start: 3 m is 5.000
             // frames, or frame 5 with offset 0.
             for (const int field : {metres, frames, frame, offset}) shown[field] = text_of(field);
             for (const auto& [field, text] : typed) {
               auto* edit = qobject_cast<QLineEdit*>(dialog_control(field));
               ASSERT_NE(edit, nullptr);
               edit->setFocus();
               // The typed text then replaces the old one. Real key events are sent because
               // `setText` would not count as an edit by the user: Qt emits `textEdited` for
               // typing alone.
               edit->selectAll();
               QTest::keyClicks(edit, text);
             }
             click(button);
           });
      press_key(window.hwnd, Qt::Key_F4);
    });
    EXPECT_EQ(owner.cells[0][1], cell) << typed.front().second;
    EXPECT_EQ(shown, (std::map<int, std::string>{{metres, "3.0000"}, {frames, "5.000"}, {frame, "5"}, {offset, "0"}}));
  }
}

}  // namespace
}  // namespace sombrelk
