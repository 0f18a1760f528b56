/*
 * Translates one general operation on a control into calls of the window backend.
 * Y_control_message sends each operation to a list, tree or remaining group by comparing
 * enumerators, and the group's function interprets `a`, `b` and `text` as that operation needs.
 * List positions come in counted from 1 and go to the backend as rows from 0, while tree items are
 * passed through unchanged. Results return as a single integer, which for get_text is the address
 * of a string kept here. Labels and button pictures are stored in the window record first and then
 * applied from there.
 */
#include "ui/control_operations.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "compat/values/arrays.hpp"
#include "ui/backend.hpp"
#include "ui/detail/bitmaps.hpp"
#include "ui/detail/broadcast.hpp"
#include "ui/detail/child_layout.hpp"
#include "ui/detail/slider_labels.hpp"
#include "ui/event_dispatch.hpp"

namespace sombrelk {
namespace {

// Owns the text whose address get_text returns. The next get_text on the same thread overwrites
// it, so a caller that needs the text longer must copy it.
thread_local std::string text_result;

bool is_list_or_combo(const window_info_type& control) {
  return control.window_kind == Y_window_type::Y_listbox || control.window_kind == Y_window_type::Y_combobox;
}

bool is_list(const window_info_type& control) { return control.window_kind == Y_window_type::Y_listbox; }

bool is_vertical_slider(const window_info_type& control) { return control.window_kind == Y_window_type::Y_vslider; }

/// The parent takes the focus: its control when it has one, and a window inside a frame is made active there.
void focus_parent(window_backend& backend, const window_info_type& control) {
  const window_info_type* parent = control.parent;
  if (!parent) return;
  if (parent->is_mdi_child) backend.activate(parent->hwnd);
  backend.set_focus(parent->control_hwnd != window_id::none ? parent->control_hwnd : parent->hwnd);
}

/// A slider's range, with a tick every tenth of it.
void set_slider_range(window_backend& backend, window_id slider, int minimum, int maximum) {
  // The tick is at least 1: a span of 4 rounds to 0 and becomes 1, a span of 25 gives 3. An empty
  // or reversed span keeps the old tick interval, but the range is still set.
  if (maximum - minimum > 0)
    backend.set_tick_interval(slider, std::max(1, static_cast<int>(std::lround((maximum - minimum) / 10.0))));
  backend.set_range(slider, minimum, maximum);
}

using tab_stop_list = StaticArray<std::int32_t, 1, 25>;

/// The first `count` stops, each in average characters of the list's font (four dialog units apiece).
void set_tab_stops(window_backend& backend, window_id list, int count, const tab_stop_list* stops) {
  std::vector<int> pixels;
  // A null `stops` passes an empty list to the backend. With a dialog unit of 7 pixels, a stop at
  // 8 becomes 56 pixels.
  if (stops) {
    const int character = backend.metrics().dialog_unit_x;
    for (int slot = 1; slot <= std::min(count, 25); ++slot) pixels.push_back((*stops)[slot] * character);
  }
  backend.set_tab_stops(list, pixels);
}

std::intptr_t list_operation(window_backend& backend, window_info_type& control, control_operation operation,
                             std::intptr_t a, std::intptr_t b, std::string_view text) {
  const window_id shown = control.control_hwnd;
  // Position 1 is row 0, and position 0 becomes -1, which clears the selection in select_item. The
  // value means nothing where `a` is not a position, as in selected_items, where it is a pointer;
  // those cases do not use it.
  const int row = static_cast<int>(a) - 1;
  switch (operation) {
    case control_operation::append_item:
      // Lists scroll across by themselves once an item is wider than they are.
      backend.add_item(shown, text);
      return 0;
    case control_operation::insert_item:
      backend.insert_item(shown, row, text);
      return 0;
    case control_operation::delete_item:
      backend.remove_item(shown, row);
      return 0;
    case control_operation::clear_items:
      backend.clear_items(shown);
      return 0;
    case control_operation::select_item:
      backend.set_selection(shown, row);
      return 0;
    case control_operation::selected_item:
      // A backend answer of -1, no row, becomes 0.
      return backend.selection(shown) + 1;
    default:
      break;
  }
  // The operations above serve both kinds; those below are for list boxes, and a combo box gets 0.
  if (!is_list(control)) return 0;
  switch (operation) {
    case control_operation::selected_items: {
      auto* positions = reinterpret_cast<Array<std::int32_t>*>(a);
      const std::vector<int> rows = backend.selected_rows(shown);
      // A null array asks for the count alone, so that a caller can size its array before a second
      // call.
      if (!positions) return static_cast<std::intptr_t>(rows.size());
      // Never writes past the array: with 5 rows selected and room for 3, the first 3 are stored
      // and 3 is returned. Filling starts at the array's own lower bound, whatever that is.
      const std::size_t room = std::min(rows.size(), positions->size());
      for (std::size_t index = 0; index < room; ++index)
        (*positions)[positions->rows().lo + static_cast<std::int64_t>(index)] = rows[index] + 1;
      return static_cast<std::intptr_t>(room);
    }
    case control_operation::set_item_selected:
      // Here `b` is the position and `a` the on or off flag, so `row` does not apply.
      backend.set_row_selected(shown, static_cast<int>(b) - 1, a != 0);
      return 0;
    case control_operation::scroll_to_item:
      backend.scroll_to_row(shown, row);
      return 0;
    case control_operation::set_tab_stops:
      set_tab_stops(backend, shown, static_cast<int>(a), reinterpret_cast<const tab_stop_list*>(b));
      return 0;
    default:
      // The width across: the toolkit's lists scroll across by themselves once an item is wider than they are.
      return 0;
  }
}

std::intptr_t tree_operation(window_backend& backend, window_info_type& control, control_operation operation,
                             std::intptr_t a, std::intptr_t b, std::string_view text) {
  const window_id shown = control.control_hwnd;
  switch (operation) {
    case control_operation::insert_tree_item:
      return backend.insert_tree_item(shown, a, b, text);
    case control_operation::delete_tree_item:
      // Item 0 stands for the top level when inserting, not for an item, so it is answered with 0
      // without asking the backend.
      return a == 0 ? 0 : static_cast<std::intptr_t>(backend.remove_tree_item(shown, a));
    case control_operation::clear_tree:
      return static_cast<std::intptr_t>(backend.clear_tree(shown));
    case control_operation::set_tree_item_text:
      backend.set_tree_item(shown, a, text, b == 1);
      return 0;
    case control_operation::expand_tree_item:
      // Only -1 collapses; any other `b`, 0 included, expands.
      return static_cast<std::intptr_t>(backend.expand_tree_item(shown, a, b != -1));
    case control_operation::select_tree_item:
      return static_cast<std::intptr_t>(backend.select_tree_item(shown, a));
    case control_operation::selected_tree_item:
      return backend.selected_tree_item(shown);
    case control_operation::show_tree_item:
      return static_cast<std::intptr_t>(backend.show_tree_item(shown, a));
    default:
      return 0;
  }
}

std::intptr_t other_operation(window_backend& backend, window_info_type& control, control_operation operation,
                              std::intptr_t a, std::intptr_t b, std::string_view text) {
  const window_id shown = control.control_hwnd;
  switch (operation) {
    case control_operation::set_text:
    case control_operation::set_caption:
      backend.set_control_text(shown, text);
      return 0;
    case control_operation::get_text:
      text_result = backend.control_text(shown);
      return reinterpret_cast<std::intptr_t>(&text_result);
    case control_operation::select_text:
      backend.select_text(shown, static_cast<int>(a), static_cast<int>(b));
      return 0;
    case control_operation::set_slider_minimum:
      // The backend holds the range, so the end that is not being changed is read back from it and
      // set again along with the new one.
      set_slider_range(backend, shown, static_cast<int>(a), backend.range(shown).second);
      return 0;
    case control_operation::set_slider_maximum:
      set_slider_range(backend, shown, backend.range(shown).first, static_cast<int>(a));
      return 0;
    case control_operation::set_first_label:
    case control_operation::set_second_label:
      (operation == control_operation::set_first_label ? control.min_label : control.max_label) = std::string(text);
      // The refit follows the assignment because the label is kept in the record, not passed
      // along.
      Y_refit_control(control);
      return 0;
    case control_operation::set_slider_position: {
      const auto [minimum, maximum] = backend.range(shown);
      // A vertical slider is mirrored within its range to put the maximum at the top: in a range
      // of 10 to 50, position 10 is set as 50 and position 20 as 40.
      backend.set_position(shown,
                           is_vertical_slider(control) ? minimum + maximum - static_cast<int>(a) : static_cast<int>(a));
      return 0;
    }
    case control_operation::focus_and_check:
    case control_operation::focus_and_uncheck:
      // The focus moves before the check mark is set. A control without a parent skips the focus
      // and is still checked or unchecked.
      focus_parent(backend, control);
      backend.set_checked(shown, operation == control_operation::focus_and_check);
      return 0;
    case control_operation::set_button_bitmap:
      // The record keeps the caller's pointer, not a copy, so the bitmap must stay alive while the
      // record refers to it. It is stored first because Y_apply_button_bitmap takes the picture
      // from the record.
      control.bitmap = reinterpret_cast<Y_bitmap_type*>(a);
      Y_apply_button_bitmap(control);
      return 0;
    case control_operation::send_command: {
      constexpr int accelerator_notification = 1;
      // The low 16 bits of `a` are the command's id and the next 16 its notification: 0x10064 is
      // command 100 from an accelerator. The event goes straight to the sink, addressed to the
      // record's own window and not to its control.
      backend_event command{.kind = event_kind::command, .window = control.hwnd};
      command.id = static_cast<int>(a & 0xFFFF);
      command.from_accelerator = ((a >> 16) & 0xFFFF) == accelerator_notification;
      (void)b;
      framework_event_sink().on_event(command);
      return 0;
    }
    default:
      return 0;
  }
}

}  // namespace

std::intptr_t Y_control_message(window_info_type* control, control_operation operation, std::intptr_t a,
                                std::intptr_t b, std::string_view text) {
  // Handled ahead of the null checks because a broadcast needs neither a control nor the window
  // backend. Both numbers are narrowed to 32 bits.
  if (operation == control_operation::broadcast) {
    Y_broadcast_message(static_cast<std::int32_t>(a), static_cast<std::int32_t>(b));
    return 0;
  }
  window_backend* backend = ui_backend();
  if (!control || !backend) return 0;
  // The grouping relies on the order of the enumerators: everything up to set_horizontal_extent is
  // for lists, and insert_tree_item to show_tree_item for trees. A new operation must be placed
  // inside its group, or it reaches the wrong function and is answered with 0.
  if (operation <= control_operation::set_horizontal_extent)
    return is_list_or_combo(*control) ? list_operation(*backend, *control, operation, a, b, text) : 0;
  if (operation >= control_operation::insert_tree_item && operation <= control_operation::show_tree_item)
    return tree_operation(*backend, *control, operation, a, b, text);
  return other_operation(*backend, *control, operation, a, b, text);
}

}  // namespace sombrelk
