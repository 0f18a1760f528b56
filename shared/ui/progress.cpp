#include "ui/detail/progress.hpp"

#include <map>

#include "base/system/thread_identity.hpp"
#include "base/user_port.hpp"
#include "ui/backend.hpp"
#include "ui/window_registry.hpp"

namespace sombrelk {
namespace {

/// The bar control inside each progress window, which the GUI thread alone touches.
std::map<window_id, window_id> bars;

int mul_div(long long value, long long numerator, long long denominator) {
  return static_cast<int>((value * numerator + denominator / 2) / denominator);
}

window_id bar_of(window_id window) {
  const auto found = bars.find(window);
  return found == bars.end() ? window_id::none : found->second;
}

}  // namespace

window_id Y_open_progress_window(std::string_view caption, int width_percent, int minimum, int maximum,
                                 progress_place place) {
  window_backend* backend = ui_backend();
  if (!backend) return window_id::none;
  const system_metrics metrics = backend->metrics();
  pixel_rect reference = metrics.work_area;
  const window_info_type* focus = Y_focus_window();
  if (place.over == progress_place::over_kind::focus_window && focus && backend->is_window(focus->hwnd)) {
    // The window may be a child: its place on the screen.
    const pixel_rect client = backend->client_geometry(focus->hwnd);
    const pixel_point corner = backend->to_screen(focus->hwnd, {0, 0});
    reference = {corner.x, corner.y, corner.x + client.width(), corner.y + client.height()};
  } else if (place.over == progress_place::over_kind::window && place.window)
    reference = backend->frame_geometry(place.window->hwnd);
  const int height = std::max(metrics.scroll_bar_height, 12);
  const int width = mul_div(reference.width(), width_percent, 100);
  const int x = (reference.left + reference.right) / 2 - width / 2;
  const int y = (reference.top + reference.bottom - height) / 2;
  const window_id window = backend->create_window(
      {.title = std::string(caption), .geometry = {x, y, x + width, y + height}, .close_box = false});
  const window_id bar =
      backend->create_control(window, {.kind = control_kind::progress_bar, .id = 1, .width = width, .height = height});
  backend->set_range(bar, minimum, maximum);
  backend->set_position(bar, minimum);
  bars[window] = bar;
  return window;
}

void Y_progress_caption(std::string_view text, window_id window) {
  window_backend* backend = ui_backend();
  if (backend && window != window_id::none && !text.empty()) backend->set_title(window, text);
}

/// Moves the bar on the GUI thread: at once there, and soon from another thread that may.
template <class Move>
void move_bar(window_id window, bool any_thread, Move move) {
  window_backend* backend = ui_backend();
  if (!backend || window == window_id::none) return;
  if (is_main_thread()) {
    move(*backend, bar_of(window));
    Y_process_pending_messages();
  } else if (any_thread) {
    backend->post([backend, window, move] { move(*backend, bar_of(window)); });
  }
}

void Y_progress_step(window_id window, bool any_thread) {
  move_bar(window, any_thread,
           [](window_backend& backend, window_id bar) { backend.set_position(bar, backend.position(bar) + 1); });
}

void Y_progress_set_position(window_id window, int position, bool any_thread) {
  move_bar(window, any_thread,
           [position](window_backend& backend, window_id bar) { backend.set_position(bar, position); });
}

int Y_progress_position(window_id window) {
  window_backend* backend = ui_backend();
  return backend && window != window_id::none ? backend->position(bar_of(window)) : 0;
}

void Y_close_progress_window(window_id window) {
  window_backend* backend = ui_backend();
  if (!backend || window == window_id::none) return;
  bars.erase(window);
  backend->destroy_window(window);
}

}  // namespace sombrelk
