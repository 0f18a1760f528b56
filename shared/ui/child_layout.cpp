#include "ui/detail/child_layout.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "ui/backend.hpp"
#include "ui/detail/bitmaps.hpp"
#include "ui/detail/placement.hpp"
#include "ui/drawing.hpp"

namespace sombrelk {
namespace {

/// Room kept beside each part of a row, pixels.
constexpr int part_gap = 15;
/// Window option of a bitmap button whose picture is stretched to the button.
constexpr std::uint32_t stretch_bitmap = 0x40000000;

struct span_of_part {
  int left = 0;
  int right = 0;
  bool empty = true;
  void take(int from, int to) {
    left = empty ? from : std::min(left, from);
    right = empty ? to : std::max(right, to);
    empty = false;
  }
};

int rounded(double value) { return static_cast<int>(std::lround(value)); }

bool is_button(const window_info_type& window) {
  return window.window_kind == Y_window_type::Y_button || window.window_kind == Y_window_type::Y_bitmapbutton;
}

/// The row that the window's buttons belong to: their parent's, when it has members.
pseudo_toolbar_info_type* button_row_of(window_info_type& window) {
  for (auto* child = window.first_child; child; child = child->next_sibling)
    if (is_button(*child) && child->parent && child->parent->toolbar && child->parent->toolbar->button_count > 0)
      return child->parent->toolbar;
  return nullptr;
}

const pseudo_toolbar_button_type* member_of(const pseudo_toolbar_info_type* row, const window_info_type* child) {
  if (!row) return nullptr;
  for (int index = 1; index <= row->button_count; ++index)
    if (row->buttons[index].button == child) return &row->buttons[index];
  return nullptr;
}

bool takes_full_height(const pseudo_toolbar_info_type* row, const window_info_type* child) {
  if (!row) return false;
  for (int index = 1; index <= row->full_height_count; ++index)
    if (row->full_height[index] == child) return true;
  return false;
}

drawing_backend* drawing() {
  window_backend* backend = ui_backend();
  return backend ? backend->drawing() : nullptr;
}

}  // namespace

void Y_layout_button_row(pseudo_toolbar_info_type& row, int width, double aspect_ratio) {
  span_of_part left_part;
  span_of_part right_part;
  for (int index = 1; index <= row.button_count; ++index) {
    const pseudo_toolbar_button_type& member = row.buttons[index];
    if (member.right_aligned)
      right_part.take(member.x - part_gap, member.x + member.width);
    else
      left_part.take(member.x, member.x + member.width + part_gap);
  }
  const int shift = std::min(right_part.left - left_part.right, right_part.right - width);
  const int needed = right_part.right - right_part.left + left_part.right;
  const double scale = needed == 0 ? 0.0 : static_cast<double>(width) / needed;
  row.scale = std::clamp(scale, 0.01, 1.0);
  row.needed_height = 0;
  for (int index = 1; index <= row.button_count; ++index) {
    pseudo_toolbar_button_type& member = row.buttons[index];
    member.computed_x = rounded((member.right_aligned ? member.x - shift : member.x) * row.scale);
    member.computed_y = rounded(member.y * row.scale);
    member.computed_width = rounded(member.width * row.scale);
    member.computed_height = aspect_ratio == std::numeric_limits<double>::max()
                                 ? member.height
                                 : std::max(row.minimum_button_height, rounded(member.computed_width * aspect_ratio));
    row.needed_height = std::max(row.needed_height, member.computed_y + member.computed_height + 1);
  }
  if (row.top_edge)
    for (int index = 1; index <= row.button_count; ++index)
      row.buttons[index].computed_y = row.top_edge->window_values_b[2];
}

void Y_relayout_children(window_info_type& window) {
  window_backend* backend = ui_backend();
  if (!backend) return;
  const pixel_rect area = backend->child_area(window.hwnd);
  pseudo_toolbar_info_type* row = button_row_of(window);
  if (row) Y_layout_button_row(*row, area.width(), window.aspect_ratio);
  for (auto* child = window.first_child; child; child = child->next_sibling) {
    if (child->window_kind == Y_window_type::Y_mainwindow || child->window_kind == Y_window_type::Y_mdiframe) continue;
    const window_place place = Y_window_placement(*child, false, {0, 0, area.width(), area.height()});
    if (place.x == std::numeric_limits<int>::min()) continue;
    const pixel_point origin = child->is_mdi_child ? pixel_point{} : pixel_point{area.left, area.top};
    pixel_rect placed{origin.x + place.x, origin.y + place.y, origin.x + place.x + place.width,
                      origin.y + place.y + place.height};
    if (const pseudo_toolbar_button_type* member = member_of(row, child))
      placed = {origin.x + member->computed_x, origin.y + member->computed_y,
                origin.x + member->computed_x + member->computed_width,
                origin.y + member->computed_y + member->computed_height};
    else if (takes_full_height(row, child))
      placed.bottom = row->needed_height;
    if (child->window_kind == Y_window_type::Y_combobox || child->window_kind == Y_window_type::Y_editbox)
      placed.bottom = placed.top + backend->client_geometry(child->hwnd).height();
    backend->set_geometry(child->hwnd, placed);
    backend->invalidate(child->hwnd, std::nullopt);
  }
}

void Y_resize_memory_bitmap(window_info_type& window) {
  drawing_backend* canvas = drawing();
  window_backend* backend = ui_backend();
  if (!canvas) return;
  const pixel_rect client = backend->client_geometry(window.hwnd);
  const surface_id made = canvas->create_surface(std::max(1, client.width()), std::max(1, client.height()));
  if (window.memory_dc != surface_id::none) canvas->destroy_surface(window.memory_dc);
  window.memory_dc = made;
  Y_drop_snapshot(window);
}

void Y_take_snapshot(window_info_type& window) {
  drawing_backend* canvas = drawing();
  if (!canvas || window.memory_dc == surface_id::none) return;
  ui_backend()->update_now(window.hwnd);
  Y_drop_snapshot(window);
  const pixel_point size = canvas->surface_size(window.memory_dc);
  window.snapshot_brush = canvas->create_surface(size.x, size.y);
  canvas->blit(window.memory_dc, {0, 0, size.x, size.y}, window.snapshot_brush, {0, 0, size.x, size.y},
               raster_mode::copy);
}

void Y_drop_snapshot(window_info_type& window) {
  if (window.snapshot_brush == surface_id::none) return;
  if (drawing_backend* canvas = drawing()) canvas->destroy_surface(window.snapshot_brush);
  window.snapshot_brush = surface_id::none;
}

bool Y_fill_from_snapshot(window_info_type& window) {
  drawing_backend* canvas = drawing();
  if (!canvas || window.snapshot_brush == surface_id::none || window.memory_dc == surface_id::none) return false;
  const pixel_point from = canvas->surface_size(window.snapshot_brush);
  const pixel_point to = canvas->surface_size(window.memory_dc);
  // A pattern repeats: the copy is laid as tiles over the whole image.
  for (int y = 0; y < to.y; y += std::max(1, from.y))
    for (int x = 0; x < to.x; x += std::max(1, from.x))
      canvas->blit(window.snapshot_brush, {0, 0, from.x, from.y}, window.memory_dc, {x, y, x + from.x, y + from.y},
                   raster_mode::copy);
  return true;
}

void Y_apply_button_bitmap(window_info_type& window) {
  window_backend* backend = ui_backend();
  drawing_backend* canvas = drawing();
  if (window.window_kind != Y_window_type::Y_bitmapbutton || !window.bitmap || !canvas) return;
  const Y_bitmap_type& picture = *window.bitmap;
  pixel_point size{picture.width, picture.height};
  if ((window.style & stretch_bitmap) != 0) {
    const pixel_rect client = backend->client_geometry(window.control_hwnd);
    size = {client.width(), client.height()};
  }
  if (size.x <= 0 || size.y <= 0) return;
  const surface_id shown = canvas->create_surface(size.x, size.y);
  Y_draw_dib(shown, picture, {0, 0, size.x, size.y}, {0, 0, picture.width, picture.height});
  backend->set_button_picture(window.control_hwnd, shown);
  canvas->destroy_surface(shown);
}

void Y_no_action(window_info_type&, Y_event_type, std::intptr_t, std::intptr_t, std::intptr_t, std::intptr_t,
                 std::int32_t&) {}

button_text_size Y_button_text_size(window_info_type& window, std::string_view text, std::uint32_t flags) {
  const pixel_point extent = Y_text_extent_pixels(window, text);
  button_text_size size{.width = extent.x, .height = extent.y, .padding_x = 4, .padding_y = 4};
  if ((flags & 1) != 0) {
    window_backend* backend = ui_backend();
    const int frame = backend ? backend->metrics().frame_width : 0;
    size.padding_x = 7 + 2 * frame;
    size.padding_y = 4 + 2 * frame;
  }
  return size;
}

}  // namespace sombrelk
