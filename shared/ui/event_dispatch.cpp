#include "ui/event_dispatch.hpp"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <string>

#include "base/program/internal_error.hpp"
#include "base/program/manual_topics.hpp"
#include "base/program/program_identification.hpp"
#include "base/system/developer_mode.hpp"
#include "ui/control_operations.hpp"
#include "ui/detail/child_layout.hpp"
#include "ui/detail/diagnostics.hpp"
#include "ui/detail/framework_commands.hpp"
#include "ui/detail/slider_labels.hpp"
#include "ui/detail/table_record.hpp"
#include "ui/dialog_commands.hpp"
#include "ui/message_loop.hpp"
#include "ui/units.hpp"
#include "ui/window_open.hpp"
#include "ui/window_registry.hpp"
#include "ui/window_services.hpp"

namespace sombrelk {
namespace {

screen_resolution resolution() { return Y_screen_resolution(); }

/// Keeps the mouse position in mm10 from the left and from the bottom of the window; in a window that shows a table,
/// the pixel from the left and the table line (from 1).
void keep_mouse_position(window_info_type& window, pixel_point at) {
  window.last_mouse_pixels = at;
  if (window.genmenu) {
    window.mouse_x = at.x;
    window.mouse_y = at.y / std::max(1, window.genmenu->line_height) + 1;
    return;
  }
  const pixel_point mm10 = Y_pixels_to_mm10(at.x, window.height_px - at.y, resolution());
  window.mouse_x = mm10.x;
  window.mouse_y = mm10.y;
}

Y_event_type button_event(event_kind kind, mouse_button button) {
  const int offset = button == mouse_button::right ? 1 : button == mouse_button::middle ? 2 : 0;
  switch (kind) {
    case event_kind::button_down:
      return static_cast<Y_event_type>(static_cast<int>(Y_event_type::Y_ev_left_down) + offset);
    case event_kind::button_up:
      return static_cast<Y_event_type>(static_cast<int>(Y_event_type::Y_ev_left_up) + offset);
    default:
      return button == mouse_button::right ? Y_event_type::Y_ev_right_double : Y_event_type::Y_ev_left_double;
  }
}

/// The event and its parameters that a backend event gives; none when it gives none.
struct translated {
  Y_event_type event = Y_event_type::Y_ev_none;
  std::intptr_t p1 = 0, p2 = 0, p3 = 0, p4 = 0;
};

/// The key code that a scroll request stands for, by bar (horizontal, vertical); 0 for a request that has none.
struct scroll_key {
  scroll_request request;
  int horizontal;
  int vertical;
};
constexpr scroll_key scroll_keys[] = {
    {scroll_request::line_up, virtual_key::left, virtual_key::up},
    {scroll_request::line_down, virtual_key::right, virtual_key::down},
    {scroll_request::page_up, virtual_key::left, virtual_key::page_up},
    {scroll_request::page_down, virtual_key::right, virtual_key::page_down},
};

/// A scroll graphic scrolls itself: a line is a fifth of the page, positions are not clamped.
void scroll_itself(window_info_type& window, const backend_event& event) {
  const bool horizontal = event.bar == 0;
  const scroll_state& bar = horizontal ? window.horizontal_scroll : window.vertical_scroll;
  int& position = horizontal ? window.h_scroll_pos : window.v_scroll_pos;
  switch (event.request) {
    case scroll_request::line_up:
      position -= bar.page / 5;
      break;
    case scroll_request::line_down:
      position += bar.page / 5;
      break;
    case scroll_request::page_up:
      position -= bar.page;
      break;
    case scroll_request::page_down:
      position += bar.page;
      break;
    case scroll_request::thumb_position:
      position = event.position;
      break;
    default:
      return;
  }
  if (window_backend* backend = ui_backend()) backend->invalidate(window.hwnd, std::nullopt);
}

translated scroll_event(window_info_type& window, const backend_event& event) {
  if (window.window_kind == Y_window_type::Y_scrollgraphic) {
    scroll_itself(window, event);
    return {};
  }
  const bool horizontal = event.bar == 0;
  const Y_event_type code = horizontal ? Y_event_type::Y_ev_hscroll : Y_event_type::Y_ev_vscroll;
  if (event.request == scroll_request::thumb_track)
    return horizontal ? translated{code, 0, 0, event.position, 0} : translated{code, 0, 0, 0, event.position};
  for (const scroll_key& entry : scroll_keys)
    if (entry.request == event.request) return {code, horizontal ? entry.horizontal : entry.vertical};
  return {};
}

/// Pixels that an arrow key moves the pointer by, in windows that let the arrows move it.
int cursor_key_step = 10;

bool is_graphic(const window_info_type& window) {
  switch (window.window_kind) {
    case Y_window_type::Y_mainwindow:
    case Y_window_type::Y_mdiframe:
    case Y_window_type::Y_singlegraphic:
    case Y_window_type::Y_scrollgraphic:
      return true;
    default:
      return false;
  }
}

/// An arrow key moves the pointer from where it was seen last, within the client area; Ctrl with the right or left
/// arrow doubles or halves the step instead. False for the other keys.
bool move_pointer_by_key(window_info_type& window, const backend_event& event) {
  struct arrow {
    int key;
    int dx, dy;
  };
  constexpr arrow arrows[] = {
      {virtual_key::left, -1, 0}, {virtual_key::right, 1, 0}, {virtual_key::up, 0, -1}, {virtual_key::down, 0, 1}};
  const bool control = (event.modifiers & control_held) != 0;
  for (const arrow& entry : arrows) {
    if (entry.key != event.key) continue;
    if (control && entry.dx != 0) {
      cursor_key_step = entry.dx > 0 ? 2 * cursor_key_step : std::max(1, cursor_key_step / 2);
      return true;
    }
    window_backend* backend = ui_backend();
    const pixel_point at{
        std::clamp(window.last_mouse_pixels.x + entry.dx * cursor_key_step, 0, std::max(0, window.width_px)),
        std::clamp(window.last_mouse_pixels.y + entry.dy * cursor_key_step, 0, std::max(0, window.height_px))};
    backend->set_pointer_position(backend->to_screen(window.hwnd, at));
    return true;
  }
  return false;
}

/// Window option of an edit or combo box that reports every change of its text.
constexpr std::uint32_t report_every_change = 0x40000000;

/// The text event of an edit or a combo box: 0 focus lost, 1 text changed, 2 focus gained.
translated text_event(window_info_type& window, control_notification what) {
  int how = -1;
  if (what == control_notification::focus_out) how = 0;
  if (what == control_notification::text_changed && (window.style & report_every_change) != 0) how = 1;
  if (what == control_notification::focus_in) how = 2;
  if (how < 0) return {};
  const auto* text =
      reinterpret_cast<const std::string*>(Y_control_message(&window, control_operation::get_text, 0, 0, {}));
  return {Y_event_type::Y_ev_text, reinterpret_cast<std::intptr_t>(text), how};
}

std::intptr_t selected_position(window_info_type& window) {
  return Y_control_message(&window, control_operation::selected_item, 0, 0, {});
}

/// A slider's position as modules count it: the top end of a vertical one is its maximum.
int slider_position(window_info_type& window) {
  window_backend* backend = ui_backend();
  const int position = backend->position(window.control_hwnd);
  if (window.window_kind != Y_window_type::Y_vslider) return position;
  const auto [minimum, maximum] = backend->range(window.control_hwnd);
  return minimum + maximum - position;
}

/// What a tree view's notification becomes: the event, with the item in p1 and in p2 what `second` names.
struct tree_mapping {
  control_notification notification;
  Y_event_type event;
  enum class second : std::uint8_t { nothing, position, other_item } p2;
  bool keeps_item;  ///< the item becomes the window's `tree_item`
};
constexpr tree_mapping tree_mappings[] = {
    {control_notification::selection_changed, Y_event_type::Y_ev_tree_select, tree_mapping::second::nothing, true},
    {control_notification::clicked, Y_event_type::Y_ev_tree_click, tree_mapping::second::nothing, true},
    {control_notification::right_clicked, Y_event_type::Y_ev_tree_right_click, tree_mapping::second::nothing, true},
    {control_notification::double_clicked, Y_event_type::Y_ev_tree_double, tree_mapping::second::nothing, false},
    {control_notification::expanded, Y_event_type::Y_ev_tree_expand, tree_mapping::second::position, true},
    {control_notification::dropped, Y_event_type::Y_ev_tree_drop, tree_mapping::second::other_item, false},
};

translated tree_event(window_info_type& window, const backend_event& event) {
  // What the program asks of the tree reaches it before the user can double-click or type there.
  ui_backend()->set_tree_habits(window.control_hwnd, !window.suppress_tree_double_click, !window.suppress_tree_typing);
  // The tree has become empty when the item that goes was the only one.
  if (event.notification == control_notification::item_deleted)
    return event.position == 1 ? translated{Y_event_type::Y_ev_tree_select, 0} : translated{};
  if (event.notification == control_notification::key_pressed)
    return {Y_event_type::Y_ev_key, window.mouse_x, window.mouse_y, event.key};
  for (const tree_mapping& mapping : tree_mappings) {
    if (mapping.notification != event.notification) continue;
    if (mapping.keeps_item) window.tree_item = event.item;
    const std::intptr_t second = mapping.p2 == tree_mapping::second::position     ? event.position
                                 : mapping.p2 == tree_mapping::second::other_item ? event.other_item
                                                                                  : 0;
    return {mapping.event, event.item, second};
  }
  return {};
}

/// What a control of the window reports, by the kind of the window.
translated control_event(window_info_type& window, const backend_event& event) {
  switch (window.window_kind) {
    case Y_window_type::Y_button:
    case Y_window_type::Y_bitmapbutton:
      if (event.notification == control_notification::clicked) return {Y_event_type::Y_ev_button};
      return {};
    case Y_window_type::Y_listbox:
      if (event.notification == control_notification::selection_changed)
        return {Y_event_type::Y_ev_select, selected_position(window)};
      if (event.notification == control_notification::double_clicked)
        return {Y_event_type::Y_ev_list_double, selected_position(window)};
      return {};
    case Y_window_type::Y_combobox:
      if (event.notification == control_notification::selection_changed)
        return {Y_event_type::Y_ev_select, selected_position(window)};
      return text_event(window, event.notification);
    case Y_window_type::Y_editbox:
      return text_event(window, event.notification);
    case Y_window_type::Y_treeview:
      return tree_event(window, event);
    case Y_window_type::Y_hslider:
    case Y_window_type::Y_vslider: {
      if (event.notification != control_notification::value_changed &&
          event.notification != control_notification::value_settled)
        return {};
      const int position = slider_position(window);
      ui_backend()->set_tooltip(window.control_hwnd, std::to_string(position));
      return {Y_event_type::Y_ev_slider, position, event.notification == control_notification::value_settled};
    }
    default:
      return {};
  }
}

/// Only an active graphic window follows the mouse, with its own cursor; over an inactive one the pointer is the
/// plain arrow, and the window hears nothing of the move.
bool follows_the_mouse(window_info_type& window) {
  const bool active = Y_window_is_active(window);
  ui_backend()->set_cursor(window.hwnd, static_cast<std::uint8_t>(active ? window.cursor_index : Y_cursortype::arrow));
  return active;
}

translated translate(window_info_type& window, const backend_event& event) {
  switch (event.kind) {
    case event_kind::character:
      // Control characters (Tab 9, Enter 13, Escape 27, Ctrl+letter) come as keys, without modifiers.
      return {event.key < 32 ? Y_event_type::Y_ev_key : Y_event_type::Y_ev_char, window.mouse_x, window.mouse_y,
              event.key, 0};
    case event_kind::key_down:
      if (is_graphic(window) && window.arrow_keys_move_cursor && move_pointer_by_key(window, event)) return {};
      return {Y_event_type::Y_ev_key, window.mouse_x, window.mouse_y, event.key, event.modifiers};
    case event_kind::mouse_move:
      if (is_graphic(window) && !follows_the_mouse(window)) return {};
      keep_mouse_position(window, event.point);
      return {Y_event_type::Y_ev_mouse_move, window.mouse_x, window.mouse_y, event.buttons};
    case event_kind::button_down:
    case event_kind::button_up:
    case event_kind::double_click:
      keep_mouse_position(window, event.point);
      return {button_event(event.kind, event.button), window.mouse_x, window.mouse_y,
              event.buttons + ((event.modifiers & alt_held) ? 128 : 0)};
    case event_kind::wheel: {
      const int notches = Y_wheel_notches(event.delta, window.wheel_rest);
      if (notches == 0) return {};
      return {Y_event_type::Y_ev_wheel, window.mouse_x, window.mouse_y, event.buttons, notches};
    }
    case event_kind::resized: {
      window.width_px = event.size.x;
      window.height_px = event.size.y;
      const pixel_point mm10 = Y_pixels_to_mm10(event.size.x, event.size.y, resolution());
      window.width_mm10 = mm10.x;
      window.height_mm10 = mm10.y;
      return {Y_event_type::Y_ev_resized, 0, 0, mm10.x, mm10.y};
    }
    case event_kind::paint:
      return {Y_event_type::Y_ev_paint, event.rect.left, event.rect.bottom, event.rect.right, event.rect.top};
    case event_kind::scroll:
      return scroll_event(window, event);
    case event_kind::focus_in:
      // A graphic window that gains the focus is the one the framework goes on with, unless a developer looks on.
      if (is_graphic(window) && !is_developer_user()) Y_set_focus_window(&window);
      return {Y_event_type::Y_ev_focus_in};
    case event_kind::focus_out:
      return {Y_event_type::Y_ev_focus_out};
    case event_kind::timer:
      return {Y_event_type::Y_ev_timer, event.id};
    case event_kind::command:
      return {Y_event_type::Y_ev_accelerator, event.id};
    case event_kind::notification:
      return control_event(window, event);
    default:
      return {};
  }
}

/// A busy window takes no input, command or close; what keeps it alive (size, paint, focus, timers) still arrives,
/// and so do the navigation and function keys.
bool kept_from_busy_window(event_kind kind) {
  switch (kind) {
    case event_kind::character:
    case event_kind::mouse_move:
    case event_kind::button_down:
    case event_kind::button_up:
    case event_kind::double_click:
    case event_kind::wheel:
    case event_kind::scroll:
    case event_kind::command:
    case event_kind::notification:
    case event_kind::close_request:
      return true;
    default:
      return false;
  }
}

/// The framework's own account of which windows are active. A top-level window that the toolkit activates takes the
/// foreground; it gives it up when the program is left without an active window (the user went to another program),
/// but not for a box or dialog of the program, whose owner gets the activity back when it closes. A press of a button
/// in a window makes its top-level window the active one, as a window manager would. A frame keeps the child that it
/// shows active, whether or not the frame is active itself.
void keep_activity(window_info_type& window, event_kind kind) {
  switch (kind) {
    case event_kind::button_down: {
      window_info_type* top = &window;
      while (top->parent) top = top->parent;
      if (top->hwnd == Y_foreground_window()) return;
      Y_set_foreground_window(top->hwnd);
      ui_backend()->activate(top->hwnd);
      return;
    }
    case event_kind::activated:
      if (!window.parent) Y_set_foreground_window(window.hwnd);
      return;
    case event_kind::deactivated:
      if (window.hwnd == Y_foreground_window() && !ui_backend()->program_active())
        Y_set_foreground_window(window_id::none);
      return;
    case event_kind::mdi_activated:
      if (window.parent) window.parent->active_mdi_child = window.hwnd;
      return;
    case event_kind::mdi_deactivated:
      if (window.parent && window.parent->active_mdi_child == window.hwnd)
        window.parent->active_mdi_child = window_id::none;
      return;
    default:
      return;
  }
}

/// A canvas made active while minimised is shown again.
void restore_when_minimised(window_info_type& window) {
  window_backend* backend = ui_backend();
  if (window.window_kind == Y_window_type::Y_mainwindow && backend->is_minimised(window.hwnd))
    backend->show(window.hwnd, window_show::normal);
}

/// The text of an edited tree label, which lives for the call of the event procedure.
void deliver_label(window_info_type& window, const backend_event& event) {
  const std::string label = event.text;
  std::int32_t result = 0;
  call_window_event_procedure(window, Y_event_type::Y_ev_tree_label, event.item,
                              reinterpret_cast<std::intptr_t>(&label), 0, 0, result);
  if (Y_find_window_by_handle(event.window) == &window) Y_apply_window_result(window, result);
}

/// After input, a window that draws double-buffered is repainted whole; with refresh mode 2 every window of the tree
/// that draws is, but not after changes of size, focus or scrolling (for a slider, only not after size and focus).
void refresh_after_input(window_info_type& window, event_kind kind) {
  constexpr std::uint8_t refresh_everything = 2;
  const bool size_or_focus =
      kind == event_kind::resized || kind == event_kind::mdi_activated || kind == event_kind::focus_in;
  const bool input = size_or_focus || kind == event_kind::command || kind == event_kind::character ||
                     kind == event_kind::button_down || kind == event_kind::button_up ||
                     kind == event_kind::double_click || kind == event_kind::wheel || kind == event_kind::scroll ||
                     kind == event_kind::key_down;
  window_backend* backend = ui_backend();
  if (!input || !backend) return;
  if (window.double_buffered) {
    if (kind == event_kind::resized) Y_resize_memory_bitmap(window);
    backend->invalidate(window.hwnd, std::nullopt);
  }
  if (window.refresh_mode != refresh_everything) return;
  const bool slider = window.window_kind == Y_window_type::Y_hslider || window.window_kind == Y_window_type::Y_vslider;
  if (size_or_focus || (!slider && (kind == event_kind::wheel || kind == event_kind::scroll))) return;
  Y_for_each_window([backend](window_info_type& each) {
    switch (each.window_kind) {
      case Y_window_type::Y_mainwindow:
      case Y_window_type::Y_mdiframe:
      case Y_window_type::Y_button:
      case Y_window_type::Y_bitmapbutton:
        return;
      default:
        backend->invalidate(each.hwnd, std::nullopt);
    }
  });
}

/// A window that holds a control gives it its client area, less the bands of a slider's end texts, which are then
/// drawn anew.
void fit_control(window_info_type& window, const backend_event& event) {
  if (event.kind != event_kind::resized || window.control_hwnd == window_id::none) return;
  const pixel_rect area = Y_control_area(window, {event.size.x, event.size.y});
  ui_backend()->set_geometry(window.control_hwnd, area);
  if (area != pixel_rect{0, 0, event.size.x, event.size.y}) ui_backend()->invalidate(window.hwnd, std::nullopt);
}

/// A window whose painting is held back only notes that it is due. One that draws double-buffered paints into its
/// memory image, from the background up, which is then copied onto the window.
void paint(window_info_type& window, const backend_event& event) {
  if (window.paint_suspended) {
    window.paint_pending = true;
    return;
  }
  window_backend* backend = ui_backend();
  drawing_backend* drawing = backend ? backend->drawing() : nullptr;
  if (window.double_buffered && window.memory_dc == surface_id::none && drawing) Y_resize_memory_bitmap(window);
  const bool through_memory = drawing && window.double_buffered && window.memory_dc != surface_id::none;
  if (through_memory) Y_fill_background(window);
  std::int32_t result = 0;
  call_window_event_procedure(window, Y_event_type::Y_ev_paint, event.rect.left, event.rect.bottom, event.rect.right,
                              event.rect.top, result);
  if (Y_find_window_by_handle(event.window) != &window) return;
  if (through_memory) {
    if (window.window_dc == surface_id::none) window.window_dc = drawing->window_surface(window.hwnd);
    const pixel_rect shown{0, 0, event.rect.right, event.rect.bottom};
    drawing->blit(window.memory_dc, shown, window.window_dc, shown, raster_mode::copy);
  }
  Y_apply_window_result(window, result);
}

/// The canvas or frame that the help key reaches from `window`: the first of it and its parents that is a frame or a
/// window of a multi-window frame.
window_info_type* help_receiver(window_info_type* window) {
  while (window && static_cast<int>(window->window_kind) > static_cast<int>(Y_window_type::Y_mdiframe) &&
         !window->is_mdi_child)
    window = window->parent;
  return window;
}

/// F1, without Ctrl, asks for the manual where the user is; a busy window gives none.
void help_on_f1(window_info_type& window, const backend_event& event) {
  if (event.kind != event_kind::key_down || event.key != virtual_key::f1 || (event.modifiers & control_held) != 0)
    return;
  window_info_type* receiver = help_receiver(&window);
  if (receiver && !receiver->busy) Y_show_context_help(receiver);
}

void dispatch(const backend_event& event) {
  window_info_type* window = Y_find_window_by_handle(event.window);
  if (!window) {
    // A dialog has no record; the commands of its menu go to the code that runs it.
    if (event.kind == event_kind::command) Y_deliver_dialog_command(event.window, event.id);
    return;
  }
  if (Y_message_trace())
    if (const std::string line = message_trace_line(*window, event); !line.empty()) std::puts(line.c_str());
  keep_activity(*window, event.kind);
  if (window->busy && kept_from_busy_window(event.kind)) return;
  help_on_f1(*window, event);
  if (event.kind == event_kind::paint) Y_draw_slider_labels(*window);
  if (event.kind == event_kind::paint && is_graphic(*window)) {
    paint(*window, event);
    return;
  }
  if (event.kind == event_kind::activated) {
    Y_set_active_hwnd(window->hwnd);
    restore_when_minimised(*window);
  }
  if (event.kind == event_kind::close_request) {
    Y_close_window_on_request(*window);
    return;
  }
  if (event.kind == event_kind::notification && event.notification == control_notification::label_edited &&
      window->window_kind == Y_window_type::Y_treeview) {
    deliver_label(*window, event);
    return;
  }
  const bool button =
      window->window_kind == Y_window_type::Y_button || window->window_kind == Y_window_type::Y_bitmapbutton;
  if (event.kind == event_kind::command && !event.from_accelerator && !button) {
    std::int32_t result = 0;
    Y_handle_framework_command(*window, event.id, result);
    if (Y_find_window_by_handle(event.window) != window) return;
    Y_apply_window_result(*window, result);
    if (Y_find_window_by_handle(event.window) == window) refresh_after_input(*window, event.kind);
    return;
  }
  fit_control(*window, event);
  const translated call =
      button && event.kind == event_kind::command ? translated{Y_event_type::Y_ev_button} : translate(*window, event);
  if (call.event == Y_event_type::Y_ev_none) {
    refresh_after_input(*window, event.kind);
    return;
  }
  // One program of the family hands keys typed with Ctrl to the frame.
  window_info_type* receiver = window;
  if (event.kind == event_kind::key_down && (event.modifiers & control_held) != 0 && program_name == "KORBAST" &&
      is_graphic(*window))
    Y_frame_record(receiver);
  std::int32_t result = 0;
  call_window_event_procedure(*receiver, call.event, call.p1, call.p2, call.p3, call.p4, result);
  // The procedure may have closed its window; its record then stays readable until this dispatch unwinds.
  if (Y_find_window_by_handle(event.window) != window) return;
  if (event.kind == event_kind::resized && window->window_kind == Y_window_type::Y_mainwindow)
    Y_relayout_children(*window);
  Y_apply_window_result(*window, result);
  if (Y_find_window_by_handle(event.window) == window) refresh_after_input(*window, event.kind);
}

}  // namespace

int Y_cursor_key_step() { return cursor_key_step; }

void Y_show_context_help(const window_info_type* window) {
  const genmenu_info_type* table =
      window && window->window_kind == Y_window_type::Y_singlegraphic ? window->genmenu : nullptr;
  if (table && table->state_flags[has_manual_topic] && !table->manual_topic.empty())
    open_manual_topic(table->manual_topic);
  else
    open_manual_for_current_topic();
}

void framework_event_sink::on_event(const backend_event& event) {
  const dispatch_scope dispatching;
  // An exception must not travel back into the toolkit's dispatch: it ends the program with a report instead.
  try {
    dispatch(event);
  } catch (const std::exception& error) {
    std::string report;
    if (const window_info_type* window = Y_find_window_by_handle(event.window);
        window && window->window_kind == Y_window_type::Y_mainwindow)
      report = "Exception thrown from window \"" + window->name + "\": ";
    halt_with_message(report + error.what());
  }
}

}  // namespace sombrelk
