/*
 * Applies small changes to a window in two places: the record, which keeps the title, cursor,
 * sizes and scroll values, and the backend, which shows them. The backend is looked up on each
 * call, and without one the record may still be updated while nothing is shown. Sizes go from
 * pixels to mm10 through the screen resolution, so the usable rectangle has to be worked out
 * before the usable size is stored.
 */
#include "ui/window_services.hpp"

#include "base/program/program_identification.hpp"
#include "base/user_port.hpp"
#include "ui/backend.hpp"
#include "ui/colours.hpp"
#include "ui/window_registry.hpp"

namespace sombrelk {

void Y_set_window_title(window_info_type& window, std::string_view title) {
  window.title = std::string(window_title_prefix) + std::string(title);
  if (window_backend* backend = ui_backend()) backend->set_title(window.hwnd, window.title);
}

void Y_update_window_titles() {
  const std::string caption = main_window_title();
  Y_for_each_window([&](window_info_type& window) {
    if ((window.style & style_program_caption) != 0) Y_set_window_title(window, caption);
  });
}

void Y_set_timer(window_info_type* window, int timer, int milliseconds) {
  window_backend* backend = ui_backend();
  if (window && backend) backend->set_timer(window->hwnd, timer, milliseconds);
}

void Y_redraw_window(window_info_type* window) {
  window_backend* backend = ui_backend();
  if (window && backend) backend->invalidate(window->hwnd, std::nullopt);
}

// With kind A current, setting B keeps A as previous, and `none` then brings A back. Only one step
// is remembered, so a second `none` leaves A in place.
void Y_set_cursor(window_info_type* window, Y_cursortype kind) {
  if (!window) window = Y_find_window_by_handle(Y_active_hwnd());
  if (!window) return;
  if (kind == Y_cursortype::none) {
    window->cursor_index = window->previous_cursor;
  } else {
    // Setting the current kind again must not reach the next line, or the previous kind would be
    // overwritten and `none` could no longer bring it back.
    if (kind == window->cursor_index) return;
    window->previous_cursor = window->cursor_index;
    window->cursor_index = kind;
  }
  if (window_backend* backend = ui_backend())
    backend->set_cursor(window->hwnd, static_cast<std::uint8_t>(window->cursor_index));
}

// A bar counts only when its window exists. A client area of 800 by 600 at 0,0 with a status bar
// of 20 and a top toolbar of 30 leaves top 30 and bottom 580; bit 1 of the toolbar options moves
// the 30 to the left edge instead.
pixel_rect Y_usable_client_rect(const window_info_type& window, int statusbar_height, int toolbar_size) {
  pixel_rect usable = window.client_rect;
  if (window.statusbar_hwnd != window_id::none) usable.bottom -= statusbar_height;
  if (window.toolbar_hwnd != window_id::none) {
    if ((window.toolbar_options & 1) != 0)
      usable.left += toolbar_size;
    else
      usable.top += toolbar_size;
  }
  return usable;
}

void Y_update_usable_size(window_info_type& window, pixel_rect usable) {
  window.width_px = usable.width();
  window.height_px = usable.height();
  const pixel_point mm10 = Y_pixels_to_mm10(usable.width(), usable.height(), Y_screen_resolution());
  window.width_mm10 = mm10.x;
  window.height_mm10 = mm10.y;
}

pixel_point Y_get_drawing_area_mm10(const window_info_type* window) {
  if (window) return {window->width_mm10, window->height_mm10};
  window_backend* backend = ui_backend();
  if (!backend) return {};
  const pixel_rect area = backend->metrics().work_area;
  return Y_pixels_to_mm10(area.width(), area.height(), Y_screen_resolution());
}

void Y_set_scrollbar(window_info_type* window, bool horizontal, int position, int minimum, int maximum, int page) {
  constexpr std::uint32_t horizontal_bar = 0x10;
  constexpr std::uint32_t vertical_bar = 0x20;
  if (!window) return;
  if (window->window_kind == Y_window_type::Y_scrollgraphic) {
    Y_message("Een BMP picture wordt al intern met scrollbars behandeld (YWIN.W32)", message_kind::error);
    return;
  }
  // A bar that the window's style did not ask for is ignored without a message.
  if ((window->style & (horizontal ? horizontal_bar : vertical_bar)) == 0) return;
  scroll_state& bar = horizontal ? window->horizontal_scroll : window->vertical_scroll;
  // The record holds the values set last, and all four must be equal for the call to be skipped.
  if (bar.minimum == minimum && bar.maximum == maximum && bar.page == page && bar.position == position) return;
  bar.minimum = minimum;
  bar.maximum = maximum;
  bar.page = page;
  bar.position = position;
  if (window_backend* backend = ui_backend())
    backend->set_scroll_bar(window->hwnd, horizontal ? 0 : 1, minimum, maximum, page, position);
}

pixel_rect Y_work_area() {
  window_backend* backend = ui_backend();
  return backend ? backend->metrics().work_area : pixel_rect{};
}

void Y_fill_background(window_info_type& window) {
  window_backend* backend = ui_backend();
  drawing_backend* drawing = backend ? backend->drawing() : nullptr;
  if (!drawing || window.bitmap) return;
  // The surface is fetched on first use and then kept in the record for later calls.
  if (window.window_dc == surface_id::none) window.window_dc = drawing->window_surface(window.hwnd);
  // A window that draws double-buffered has its background in the memory image.
  const surface_id target =
      window.double_buffered && window.memory_dc != surface_id::none ? window.memory_dc : window.window_dc;
  const Y_color colour = Y_night_color(window.background_color);
  // The size is asked of the chosen target, so the rectangle covers the whole memory image or the
  // whole window surface, whichever is drawn on.
  const pixel_point size = drawing->surface_size(target);
  drawing->rectangle(target, {.color = colour}, {.kind = brush_kind::solid, .color = colour}, {0, 0, size.x, size.y});
}

// Empty as well when there is no backend, or when the backend offers no printing.
std::string Y_default_printer_name() {
  window_backend* backend = ui_backend();
  print_backend* printing = backend ? backend->printing() : nullptr;
  return printing ? printing->default_printer() : std::string();
}

pixel_point Y_dialog_base_units_mm10() {
  window_backend* backend = ui_backend();
  if (!backend) return {};
  const system_metrics metrics = backend->metrics();
  return Y_pixels_to_mm10(metrics.dialog_unit_x, metrics.dialog_unit_y, Y_screen_resolution());
}

}  // namespace sombrelk
