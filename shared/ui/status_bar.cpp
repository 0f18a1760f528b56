#include "ui/detail/status_bar.hpp"

#include "ui/backend.hpp"
#include "ui/units.hpp"

namespace sombrelk {
namespace {

/// The menus of the backend when it runs and this is its thread.
menu_backend* bars() {
  window_backend* backend = ui_backend();
  return backend && backend->on_gui_thread() ? backend->menus() : nullptr;
}

}  // namespace

bool Y_find_statusbar_window(window_info_type*& window) {
  for (window_info_type* each = window; each; each = each->parent)
    if (each->statusbar_hwnd != window_id::none) {
      window = each;
      return true;
    }
  return false;
}

void Y_set_statusbar_text_part(window_info_type* window, int part, std::string_view text) {
  menu_backend* backend = bars();
  if (!backend || !Y_find_statusbar_window(window)) return;
  const int index = part > 1 ? part - 1 : 0;
  if (index == 0) window->statusbar_text = std::string(text);
  backend->set_status_text(window->statusbar_hwnd, index, text);
}

void Y_set_statusbar_text(window_info_type* window, std::string_view text) {
  Y_set_statusbar_text_part(window, 1, text);
}

std::string Y_get_statusbar_text(window_info_type* window) {
  if (!bars() || !Y_find_statusbar_window(window)) return {};
  return window->statusbar_text;
}

void Y_set_statusbar_parts(window_info_type* window, std::span<int> widths, bool percent) {
  menu_backend* backend = bars();
  if (!backend || !Y_find_statusbar_window(window)) return;
  constexpr int to_the_end = -1;
  const int bar_width = ui_backend()->client_geometry(window->statusbar_hwnd).width();
  const screen_resolution screen = Y_screen_resolution();
  for (int& edge : widths) {
    if (edge == to_the_end) continue;
    edge = percent ? mul_div(edge, bar_width, 100) : Y_mm10_to_pixels(edge, 0, screen).x;
  }
  backend->set_status_parts(window->statusbar_hwnd, widths);
}

}  // namespace sombrelk
