#include "ui/event_dispatch.hpp"

#include "ui/detail/framework_commands.hpp"
#include "ui/message_loop.hpp"
#include "ui/units.hpp"
#include "ui/window_open.hpp"
#include "ui/window_registry.hpp"

namespace sombrelk {
namespace {

screen_resolution resolution() { return Y_screen_resolution(); }

/// Keeps the mouse position in mm10 from the left and from the bottom of the window.
void keep_mouse_position(window_info_type& window, pixel_point at) {
  window.last_mouse_pixels = at;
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

translated translate(window_info_type& window, const backend_event& event) {
  switch (event.kind) {
    case event_kind::character:
      // Control characters (Tab 9, Enter 13, Escape 27, Ctrl+letter) come as keys, without modifiers.
      return {event.key < 32 ? Y_event_type::Y_ev_key : Y_event_type::Y_ev_char, window.mouse_x, window.mouse_y,
              event.key, 0};
    case event_kind::key_down:
      return {Y_event_type::Y_ev_key, window.mouse_x, window.mouse_y, event.key, event.modifiers};
    case event_kind::mouse_move:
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
      return {Y_event_type::Y_ev_focus_in};
    case event_kind::focus_out:
      return {Y_event_type::Y_ev_focus_out};
    case event_kind::timer:
      return {Y_event_type::Y_ev_timer, event.id};
    case event_kind::command:
      return {Y_event_type::Y_ev_accelerator, event.id};
    case event_kind::notification:
      switch (event.notification) {
        case control_notification::clicked:
          return {Y_event_type::Y_ev_button};
        case control_notification::selection_changed:
          return {Y_event_type::Y_ev_select};
        case control_notification::double_clicked:
          return {Y_event_type::Y_ev_list_double};
        default:
          return {};
      }
    default:
      return {};
  }
}

}  // namespace

void framework_event_sink::on_event(const backend_event& event) {
  const dispatch_scope dispatching;
  window_info_type* window = Y_find_window_by_handle(event.window);
  if (!window) return;
  if (event.kind == event_kind::activated) Y_set_active_hwnd(window->hwnd);
  if (event.kind == event_kind::close_request) {
    if (!window->busy) Y_close_window_on_request(*window);
    return;
  }
  const bool input = event.kind == event_kind::character || event.kind == event_kind::key_down ||
                     event.kind == event_kind::button_down || event.kind == event_kind::button_up ||
                     event.kind == event_kind::double_click || event.kind == event_kind::wheel ||
                     event.kind == event_kind::command || event.kind == event_kind::notification;
  if (input && window->busy) return;
  if (event.kind == event_kind::command && !event.from_accelerator) {
    std::int32_t result = 0;
    Y_handle_framework_command(*window, event.id, result);
    if (is_valid_window_record(window) && Y_find_window_by_handle(event.window) == window)
      Y_apply_window_result(*window, result);
    return;
  }
  const translated call = translate(*window, event);
  if (call.event == Y_event_type::Y_ev_none) return;
  std::int32_t result = 0;
  call_window_event_procedure(*window, call.event, call.p1, call.p2, call.p3, call.p4, result);
  // The procedure may have closed its window; its record then stays readable until this dispatch unwinds.
  if (Y_find_window_by_handle(event.window) == window) Y_apply_window_result(*window, result);
}

}  // namespace sombrelk
