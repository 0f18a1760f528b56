#include "ui/detail/slider_labels.hpp"

#include <algorithm>

#include "ui/detail/setup_commands.hpp"

namespace sombrelk {
namespace {

bool is_slider(const window_info_type& window) {
  return window.window_kind == Y_window_type::Y_hslider || window.window_kind == Y_window_type::Y_vslider;
}

bool has_labels(const window_info_type& window) {
  return is_slider(window) && (!window.min_label.empty() || !window.max_label.empty());
}

/// A band is one line of the screen font high, across a vertical slider; along a horizontal one as wide as the
/// longer text.
int band_size(const window_info_type& window, drawing_backend& drawing, const font_spec& font) {
  if (window.window_kind == Y_window_type::Y_vslider) return drawing.metrics(font).height + 2;
  const int widest =
      std::max(drawing.text_extent(font, window.min_label).x, drawing.text_extent(font, window.max_label).x);
  return widest + 4;
}

}  // namespace

pixel_rect Y_control_area(const window_info_type& window, pixel_point size) {
  const pixel_rect whole{0, 0, size.x, size.y};
  window_backend* backend = ui_backend();
  drawing_backend* drawing = backend ? backend->drawing() : nullptr;
  if (!drawing || !has_labels(window)) return whole;
  const int band = band_size(window, *drawing, Y_screen_font_spec());
  // A window too small for both bands keeps its slider whole.
  if (window.window_kind == Y_window_type::Y_vslider)
    return size.y > 3 * band ? pixel_rect{0, band, size.x, size.y - band} : whole;
  return size.x > 3 * band ? pixel_rect{band, 0, size.x - band, size.y} : whole;
}

void Y_refit_control(window_info_type& window) {
  window_backend* backend = ui_backend();
  if (!backend || window.control_hwnd == window_id::none) return;
  const pixel_rect client = backend->client_geometry(window.hwnd);
  backend->set_geometry(window.control_hwnd, Y_control_area(window, {client.width(), client.height()}));
  backend->invalidate(window.hwnd, std::nullopt);
}

void Y_draw_slider_labels(window_info_type& window) {
  window_backend* backend = ui_backend();
  drawing_backend* drawing = backend ? backend->drawing() : nullptr;
  if (!drawing || !has_labels(window)) return;
  const surface_id image = drawing->window_surface(window.hwnd);
  const pixel_point size = drawing->surface_size(image);
  const pixel_rect slider = Y_control_area(window, size);
  const font_spec font = Y_screen_font_spec();
  const Y_color paper =
      window.background_color != 0 ? window.background_color : backend->colour(system_colour::button_face);
  const Y_color ink = backend->colour(system_colour::button_text);
  drawing->rectangle(image, {.color = paper}, {.kind = brush_kind::solid, .color = paper}, {0, 0, size.x, size.y});
  const int descent = drawing->metrics(font).descent;
  if (window.window_kind == Y_window_type::Y_vslider) {
    const int middle = size.x / 2;
    drawing->text(image, font, ink, {middle, slider.top - 1 - descent}, text_anchor::baseline_centre, window.max_label,
                  raster_mode::copy, std::nullopt);
    drawing->text(image, font, ink, {middle, size.y - 1 - descent}, text_anchor::baseline_centre, window.min_label,
                  raster_mode::copy, std::nullopt);
  } else {
    const int baseline = size.y / 2 + drawing->metrics(font).ascent / 2;
    drawing->text(image, font, ink, {slider.left / 2, baseline}, text_anchor::baseline_centre, window.min_label,
                  raster_mode::copy, std::nullopt);
    drawing->text(image, font, ink, {(slider.right + size.x) / 2, baseline}, text_anchor::baseline_centre,
                  window.max_label, raster_mode::copy, std::nullopt);
  }
}

}  // namespace sombrelk
