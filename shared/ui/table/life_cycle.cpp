/*
 * Puts tables on a window, runs their event loop and takes them off again. The tables of one
 * window form a stack: genmenu_begin pushes a record on window.genmenu, and genmenu_end pops it
 * and gives the window back to the table below. Between the two, run_loop puts its own event
 * procedure on the windows whose top table has no loop yet, runs the message loop and restores the
 * old procedures. The calls that take no window, or a null one, share default_table_window, which
 * on_table_window fills for as long as a window it opened is running. List choice, messages and
 * busy texts are built on these steps.
 */
#include <algorithm>

#include "base/program/manual_topics.hpp"
#include "base/program/program_identification.hpp"
#include "base/text/translation.hpp"
#include "base/user_port.hpp"
#include "ui/colours.hpp"
#include "ui/detail/setup_menu.hpp"
#include "ui/detail/status_bar.hpp"
#include "ui/detail/table_drawing.hpp"
#include "ui/detail/tooltips.hpp"
#include "ui/drawing.hpp"
#include "ui/message_loop.hpp"
#include "ui/table/detail/table_engine.hpp"
#include "ui/window_open.hpp"
#include "ui/window_registry.hpp"
#include "ui/window_services.hpp"

namespace sombrelk {
namespace {

/// Every table loop gets a number of its own: the counter only grows.
std::int32_t table_loop_counter = 0;
// Borrowed, not owned. Null means that on_table_window must open a window itself.
window_info_type* default_table_window = nullptr;

void prepare_colours_once() {
  static bool prepared = false;
  if (prepared) return;
  // Raised before the two calls, so a call that comes back here while they run returns at once.
  prepared = true;
  Y_default_table_colors();
  Y_read_table_colors();
}

/// The header tips of a table show nothing while a table over it runs, and after it ends; a table's header line puts
/// them back.
void hide_header_tips(window_info_type& window, const genmenu_info_type& table) {
  for (std::int32_t tip = 1; tip <= table.tooltip_count; ++tip)
    Y_update_tooltip(window, table.tooltip_windows[tip], "", {});
}

// These belong to the window and not to one table, so genmenu_end calls this when the last table
// of the stack goes.
void free_window_resources(window_info_type& window) {
  Y_free_line_copies(window);
  if (drawing_backend* drawing = Y_table_canvas(); drawing && window.snapshot_brush != surface_id::none)
    drawing->destroy_surface(window.snapshot_brush);
  // Cleared even when there is no drawing backend, so that a later drag or repaint finds no stale
  // picture.
  window.snapshot_brush = surface_id::none;
  if (window_backend* backend = ui_backend()) backend->show_caret(window.hwnd, {}, false);
}

/// The event parameters of the window layer, as the event procedure takes them.
struct table_event_values {
  // values_of fills this record by position, so the order of the four fields matters.
  std::int32_t modifiers = 0;
  std::int32_t key = 0;
  std::int32_t line = 0;
  std::int32_t x = 0;
};

table_event_values values_of(Y_event_type event, std::intptr_t p1, std::intptr_t p2, std::intptr_t p3,
                             std::intptr_t p4) {
  const auto i = [](std::intptr_t value) { return static_cast<std::int32_t>(value); };
  switch (event) {
    case Y_event_type::Y_ev_char:
    case Y_event_type::Y_ev_key:
      return {i(p4), i(p3), i(p2), i(p1)};
    case Y_event_type::Y_ev_wheel:
      return {i(p4), i(p3), i(p2), i(p1)};
    case Y_event_type::Y_ev_vscroll:
      return {i(p4), i(p1), 0, i(p1)};
    // Unlike the vertical scroll, the modifiers come from p3 here.
    case Y_event_type::Y_ev_hscroll:
      return {i(p3), i(p1), 0, i(p1)};
    case Y_event_type::Y_ev_framework_command:
      return {0, i(p3), 0, 0};
    case Y_event_type::Y_ev_accelerator:
    case Y_event_type::Y_ev_timer:
      return {0, i(p1), i(p1), i(p1)};
    case Y_event_type::Y_ev_interprogram:
      return {0, 0, i(p1), i(p1)};
    case Y_event_type::Y_ev_paint:
      return {0, 0, 0, i(p1)};
    // The remaining events carry no modifiers: p4 is dropped, and p1, p2 and p3 become x, line and
    // key.
    default:
      return {0, i(p3), i(p2), i(p1)};
  }
}

// The callback and the hook are captured by value, because the handler is copied into windows and
// must not depend on the caller's arguments.
window_event_procedure loop_handler(const genmenu_window_callback& callback, const window_event_procedure& hook) {
  return [callback, hook](window_info_type& window, Y_event_type event, std::intptr_t p1, std::intptr_t p2,
                          std::intptr_t p3, std::intptr_t p4, std::int32_t& result) {
    const table_event_values values = values_of(event, p1, p2, p3, p4);
    std::int32_t own_result = 0;
    genmenu_event_procedure(hook, callback, own_result, result, values.modifiers, values.key, values.line, values.x,
                            event, window);
  };
}

/// The short form of the callback, seen as the full form.
genmenu_window_callback without_window(const genmenu_callback& callback) {
  // The window is dropped on the way. With an empty callback the event passes with flag, text and
  // cell as they came.
  return [callback](window_info_type&, genmenu_event event, std::int32_t number, bool& flag, std::string& text,
                    genmenu_cell_record& cell, const genmenu_action_procedure& action) {
    if (callback) callback(event, number, flag, text, cell, action);
  };
}

// Loops may nest. If loop 1 runs table A and its callback begins table B on the same window, loop
// 2 claims B and saves the handler of loop 1 in it; when loop 2 ends, that handler is back on the
// window for A.
void run_loop(const genmenu_window_callback& callback, const window_event_procedure& hook, bool& quit) {
  const std::int32_t level = ++table_loop_counter;
  const window_event_procedure handler = loop_handler(callback, hook);
  std::vector<window_info_type*> waiting;
  Y_for_each_window([&](window_info_type& window) {
    genmenu_info_type* table = window.genmenu;
    // Level -1 marks a table that no loop has claimed. One claimed by an outer loop is passed
    // over, or its saved procedure would be overwritten by a handler.
    if (!table || table->loop_level != -1) return;
    table->saved_event_procedure = window.event_procedure;
    window.event_procedure = handler;
    table->loop_level = level;
    // Collected here and called after the walk, because the opened event runs table code that may
    // change the set of windows.
    if (window.opened && !table->started) waiting.push_back(&window);
  });
  // A window that opened before its table began gets the table's start now.
  for (window_info_type* window : waiting) {
    std::int32_t result = 0;
    call_window_event_procedure(*window, Y_event_type::Y_ev_opened, 0, 0, window->width_mm10, window->height_mm10,
                                result);
    if (window_backend* backend = ui_backend()) backend->invalidate(window->hwnd, std::nullopt);
  }
  Y_message_loop(quit);
  // The windows are walked afresh, since some may have closed during the loop. The level picks out
  // the tables this loop claimed, and setting it to -1 lets a later loop claim them again.
  Y_for_each_window([&](window_info_type& window) {
    genmenu_info_type* table = window.genmenu;
    if (!table || table->loop_level != level) return;
    window.event_procedure = table->saved_event_procedure;
    table->loop_level = -1;
  });
}

constexpr std::int32_t default_window_columns = 80;
constexpr std::int32_t default_window_lines = 24;

/// Runs `run` on `window`, or on the default table window, which is opened for as long as `run` takes when there is
/// none. False when no window could be had.
bool on_table_window(window_info_type* window, const std::function<void(window_info_type&)>& run) {
  // The order of choice is the given window, then the default one, then a new one.
  if (!window) window = default_table_window;
  if (window) {
    run(*window);
    return true;
  }
  bool ran = false;
  // The lambda writes to locals of this function, so ran can be read after the call only because
  // the window has run by then. It stays false when the window never came.
  genmenu_open_window(default_window_columns, default_window_lines, program_name,
                      [&](window_info_type& opened) {
                        // Set before run, so that messages and nested tables without a window of
                        // their own land on this one.
                        default_table_window = &opened;
                        run(opened);
                        // Cleared while the window still exists, so the pointer does not outlast
                        // it.
                        default_table_window = nullptr;
                        ran = true;
                      },
                      {});
  return ran;
}

bool begin_loop_end(window_info_type* given, std::int32_t options, const genmenu_window_callback& callback) {
  return on_table_window(given, [&](window_info_type& shown) {
    window_info_type* window = &shown;
    // Copied before the loop, because the window record may no longer be there to read afterwards.
    // The handle is looked up and the result compared with the old pointer before anything is read
    // through it.
    const window_id handle = window->hwnd;
    genmenu_begin(*window, options);
    bool quit = false;
    run_loop(callback, {}, quit);
    // The loop may have closed the window, and the table with it.
    if (Y_find_window_by_handle(handle) == window && window->genmenu) genmenu_end(*window);
  });
}

}  // namespace

// Puts a new table on top of the window's stack, which owns it until genmenu_end or
// genmenu_free_tables deletes it. The table gets its events once a loop claims it.
void genmenu_begin(window_info_type& window, std::int32_t options) {
  if (window.window_kind != Y_window_type::Y_singlegraphic)
    Y_info_messagebox("Programmeerfout", "Alleen Y_singlegraphic kan voor Genmenu gebruikt.");
  prepare_colours_once();
  genmenu_info_type* previous = window.genmenu;
  auto* table = new genmenu_info_type;
  table->previous = previous;
  table->window = &window;
  table->options = options;
  window.genmenu = table;
  // The menu bar of the table below is set aside in fields of the new table, and genmenu_end
  // passes the same fields to bring it back. The first table on a window has no earlier bar to
  // keep.
  if (previous) {
    Y_swap_menu_bar(window, true, table->saved_menu, table->saved_menu_items);
    hide_header_tips(window, *previous);
  }
  // The menus are added after the swap, so that they join the bar of the new table and not the one
  // set aside.
  if (options & genmenu_option::settings_menus) {
    Y_append_setup_menu(window);
    Y_append_column_layout_menu(window);
  }
  if (options & genmenu_option::help_menu) Y_add_help_menu(window);
  // With this switch off, genmenu_draw_cursor_cell leaves the cell its own colours and asks for no
  // help text.
  if (options & genmenu_option::plain_cursor) table->state_flags[drawing_switch_1] = false;
  Y_prepare_table_window(window);
}

void genmenu_end(window_info_type& window) {
  genmenu_info_type* table = window.genmenu;
  if (!table) return;
  // Read now, because the record is deleted before the last use.
  genmenu_info_type* previous = table->previous;
  if (previous) Y_swap_menu_bar(window, false, table->saved_menu, table->saved_menu_items);
  // A topic that is not empty stands for one entry on the manual stack, so each such table takes
  // off exactly one.
  if (!table->manual_topic.empty()) pop_manual_topic();
  if (table->statusbar_used) Y_set_statusbar_text(&window, " ");
  hide_header_tips(window, *table);
  // Unlinked before the delete, so that the window never points to a deleted table.
  window.genmenu = previous;
  delete table;
  if (!previous) free_window_resources(window);
}

// Drops the whole stack without touching the menu bar, the status bar or the tips of the window.
// The saved menu items are therefore deleted here, where genmenu_end hands them to
// Y_swap_menu_bar.
void genmenu_free_tables(window_info_type& window) {
  while (genmenu_info_type* table = window.genmenu) {
    window.genmenu = table->previous;
    for (Y_menugegevens_type*& item : table->saved_menu_items) delete std::exchange(item, nullptr);
    if (!table->manual_topic.empty()) pop_manual_topic();
    delete table;
  }
}

// For callers that call genmenu_begin and genmenu_end themselves: the loop claims the tables
// already begun and ends none of them.
void genmenu_run_with_callback(const genmenu_window_callback& callback, const window_event_procedure& hook,
                               bool& quit) {
  run_loop(callback, hook, quit);
}

// True says that a window was found for the table, not how the user left it.
bool genmenu_run_table(window_info_type* window, std::int32_t options, const genmenu_callback& callback) {
  return begin_loop_end(window, options, without_window(callback));
}

bool genmenu_run_table_ex(window_info_type* window, std::int32_t, std::int32_t, std::int32_t options,
                          const genmenu_callback& callback) {
  return begin_loop_end(window, options, without_window(callback));
}

// The two choices add bits that the base 0xA3 does not have: changeable rows alone give 0xAF,
// changeable cells alone 0xB3, and both 0xBF.
std::int32_t genmenu_edit_options(bool rows_changeable, bool cells_changeable) {
  return 0xA3 | (rows_changeable ? 0xC : 0) | (cells_changeable ? 0x10 : 0);
}

bool genmenu_edit_table(window_info_type* window, std::int32_t columns, std::int32_t lines, bool rows_changeable,
                        bool cells_changeable, const genmenu_callback& callback) {
  return genmenu_run_table_ex(window, columns, lines, genmenu_edit_options(rows_changeable, cells_changeable),
                              callback);
}

bool genmenu_edit_table_default(std::int32_t columns, std::int32_t lines, bool rows_changeable, bool cells_changeable,
                                const genmenu_callback& callback) {
  return genmenu_edit_table(nullptr, columns, lines, rows_changeable, cells_changeable, callback);
}

// Items are numbered 1 to 20, and the search runs from the end. A gap counts as an item: with
// items 1 and 3 filled the result is 3.
std::int32_t genmenu_choice_count(const genmenu_choice_list& list) {
  for (std::int32_t item = 20; item >= 1; --item)
    if (!list.items[item].empty()) return item;
  return 0;
}

namespace {

// Runs the list as a table of one column, with current as the row the engine stands on. An empty
// list begins no table.
void choose_on(window_info_type& shown_window, const genmenu_choice_list& list,
               const std::function<bool(const std::string&)>& check) {
  window_info_type* window = &shown_window;
  const std::int32_t count = genmenu_choice_count(list);
  if (count == 0) return;
  const std::int32_t digits = count > 9 ? 2 : 1;
  std::int32_t width = 0;
  // Room for the number and the ". " after it is always added: with 12 items and a longest text of
  // 10 characters the width is 10 + 2 + 2 = 14.
  for (std::int32_t item = 1; item <= count; ++item)
    width = std::max(width, static_cast<std::int32_t>(list.items[item].size()) + digits + 2);
  // The return above on an empty list keeps the range 1 to count valid for the clamp.
  std::int32_t current = std::clamp(list.initial_item, 1, count);
  auto callback = [&](window_info_type& shown, genmenu_event event, std::int32_t number, bool& flag, std::string& text,
                      genmenu_cell_record& cell, const genmenu_action_procedure& action) {
    switch (event) {
      case genmenu_event::headings: {
        genmenu_action_record title;
        title.text = list.title;
        title.number3 = count <= 5 ? 3 : count <= 10 ? 2 : 1;
        action('+', title);
        if (!list.subtitle.empty()) {
          genmenu_action_record line;
          line.text = list.subtitle;
          line.colour = list.subtitle_colour;
          action(',', line);
        }
        // The extra lines are handed over last one first, and a line with "#dum#" anywhere in it
        // is left out.
        for (auto extra = list.extra_lines.rbegin(); extra != list.extra_lines.rend(); ++extra) {
          if (extra->find("#dum#") != std::string::npos) continue;
          genmenu_action_record line;
          line.text = *extra;
          line.colour = list.extra_line_colour;
          action(',', line);
        }
        break;
      }
      case genmenu_event::column_heading:
      case genmenu_event::column_exists:
        flag = true;
        break;
      case genmenu_event::first_row:
        // The list goes to its first item; the table then moves it on to the one it starts with.
        current = 1;
        cell.row_number = std::clamp(list.initial_item, 1, count);
        break;
      case genmenu_event::cell_text: {
        cell.cell_kind = 3;
        cell.width = width;
        cell.value_kind = 1;
        text = list.items[current];
        // The number is padded on the left so that the points line up: with 12 items, item 3
        // "Pump" becomes " 3. Pump".
        if (list.numbered) {
          std::string number_text = std::to_string(current);
          number_text.insert(0, static_cast<std::size_t>(std::max<std::int32_t>(0, digits - number_text.size())), ' ');
          text = number_text + ". " + text;
        }
        break;
      }
      // Enter leaves the list when check accepts the item. After a refusal, or without a check,
      // the table is redrawn and goes on.
      case genmenu_event::enter:
        if (check && check(list.items[current]))
          cell.leave = true;
        else
          genmenu_redraw(*shown.genmenu);
        break;
      case genmenu_event::move_row:
        // The signed step is added without a test, since the bounds are given by row_exists.
        current += number;
        break;
      case genmenu_event::row_exists:
        // The flag is true when the row is not there: on item 5 of 5, a step of 1 gives 6 and sets
        // it.
        flag = current + number < 1 || current + number > count;
        break;
      default:
        break;
    }
  };
  const window_id handle = window->hwnd;
  // The base options of an edit table, 0xA3, without bit 0x80.
  genmenu_begin(*window, 0x23);
  bool quit = false;
  run_loop(callback, {}, quit);
  if (Y_find_window_by_handle(handle) == window && window->genmenu) genmenu_end(*window);
}

}  // namespace

bool genmenu_choose_from_list(const genmenu_choice_list& list, const std::function<bool(const std::string&)>& check) {
  return on_table_window(list.window, [&](window_info_type& shown) { choose_on(shown, list, check); });
}

// Turns a size in characters into a window size: first the pixels of the text, then the borders,
// bars and caption around it, and last the change to the units of Y_run_in_window_pair. With
// characters of 8 by 16 pixels, 80 by 24 starts as 81 * 8 = 648 by 384 pixels.
void genmenu_open_window(std::int32_t width, std::int32_t height, std::string_view title,
                         const std::function<void(window_info_type&)>& inner,
                         const std::function<void(window_info_type&)>& frame) {
  const table_metrics cell = Y_table_text_metrics();
  int pixels_across = (width + 1) * cell.char_width;
  int pixels_down = height * cell.line_height;
  constexpr std::uint32_t frame_options = window_option::caption | window_option::thick_frame;
  constexpr std::uint32_t inner_options = window_option::horizontal_scroll_bar | window_option::vertical_scroll_bar;
  constexpr std::uint32_t options = frame_options | inner_options;
  system_metrics metrics;
  // Without a backend the metrics keep the values they are built with.
  if (window_backend* backend = ui_backend()) metrics = backend->metrics();
  if (options & (window_option::caption | window_option::thick_frame)) {
    pixels_across += 2 * metrics.frame_width;
    pixels_down += 2 * metrics.frame_width;
  }
  // Each bar takes room across its own direction: the horizontal one adds height, the vertical one
  // width.
  if (options & window_option::horizontal_scroll_bar) pixels_down += metrics.scroll_bar_height;
  if (options & window_option::vertical_scroll_bar) pixels_across += metrics.scroll_bar_width;
  // The caption and the menu bar.
  if (options & window_option::caption) pixels_down += 2 * metrics.caption_height;
  pixels_down += cell.line_height + 4;
  const pixel_point size = Y_pixels_to_mm10(pixels_across, pixels_down, Y_screen_resolution());
  // The window is held within the drawing area. A measure of zero or less sets no limit in that
  // direction.
  const pixel_point area = Y_get_drawing_area_mm10(nullptr);
  Y_run_in_window_pair(area.x > 0 ? std::min(size.x, area.x) : size.x, area.y > 0 ? std::min(size.y, area.y) : size.y,
                       inner_options, frame_options, title, inner, frame);
}

window_info_type* genmenu_default_window() { return default_table_window; }
void genmenu_set_default_window(window_info_type* window) { default_table_window = window; }

void genmenu_show_message(window_info_type* window, std::int32_t& line, std::int32_t& column, menu_color_type colour,
                          std::string_view text, const std::vector<std::string>* lines, bool wait) {
  if (!window || !window->genmenu) return;
  std::string shown(text);
  // The space is added only after a text, so an empty message shows the prompt alone.
  if (wait) shown += (shown.empty() ? "" : " ") + translate("Press <Enter>");
  genmenu_write_text(*window, shown, lines, colour, column, line);
  if (wait) genmenu_wait_non_arrow_key(*window);
  // Looked up again, because the wait handles events and the table may have ended meanwhile.
  if (window->genmenu) window->genmenu->message_line_state = 0;
}

void genmenu_message(std::int32_t& line, std::int32_t& column, menu_color_type colour, std::string_view text,
                     const std::vector<std::string>* lines, bool wait) {
  genmenu_show_message(default_table_window, line, column, colour, text, lines, wait);
}

// message_line_state tells who moves the busy sign: 1 leaves it to genmenu_show_busy_step, 2 to
// the timer, and 255 refuses a busy text altogether.
void genmenu_show_busy(window_info_type* window, std::int32_t line, std::int32_t column, std::string_view text,
                       bool indicator, bool animated) {
  // Done before the table is looked up, since a waiting event may end it.
  if (window_backend* backend = ui_backend()) backend->dispatch_pending();
  if (!window || !window->genmenu || window->genmenu->message_line_state == 255) return;
  genmenu_info_type& table = *window->genmenu;
  // 255 means that no busy character is shown. The old one is wiped before text_line and
  // text_column change, because they tell where it stands.
  if (table.busy_character != 255) {
    genmenu_write_line(*window, std::max(1, table.text_line - 1), table.text_column, menu_color_type{5}, " ");
    table.busy_character = 255;
  }
  // A negative line keeps the line of the previous text.
  if (line >= 0) table.text_line = line;
  if (column > 1) table.text_column = column;
  genmenu_write_line(*window, table.text_line, 1, menu_color_type{5}, text);
  // The column just after the text: 85 pixels at 8 per character give 85 / 8 + 1 = 11. The lower
  // bound of 1 prevents a division by zero.
  table.text_column = genmenu_text_width(*window, text) / std::max(1, table.char_width) + 1;
  table.busy_character = indicator ? 0 : 255;
  if (animated) {
    table.message_line_state = 2;
    Y_set_timer(window, genmenu_busy_timer, 200);
  } else {
    table.message_line_state = 1;
  }
}

void genmenu_default_busy(std::int32_t line, std::int32_t column, std::string_view text, bool indicator) {
  genmenu_show_busy(default_table_window, line, column, text, indicator, false);
}

void genmenu_show_busy_step(window_info_type* window) {
  if (window && window->genmenu && window->genmenu->message_line_state == 1) genmenu_busy_step(*window);
}

void genmenu_default_busy_step() { genmenu_show_busy_step(default_table_window); }

// Sends the event through the window's procedure with the table hook off. The earlier value is put
// back, not simply true, so that a forward inside another leaves the hook off.
void genmenu_forward_event(window_info_type& window, Y_event_type event, std::intptr_t p1, std::intptr_t p2,
                           std::intptr_t p3, std::intptr_t p4, std::int32_t& result) {
  const bool hook = window.table_hook_on;
  window.table_hook_on = false;
  call_window_event_procedure(window, event, p1, p2, p3, p4, result);
  window.table_hook_on = hook;
}

}  // namespace sombrelk
