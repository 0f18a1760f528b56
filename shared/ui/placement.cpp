/*
 * Works out the pixel rectangle of a window inside a given area from the coordinates requested for
 * it. Requested heights are measured upwards from the bottom of the area, while the result counts
 * downwards from the top, so y is turned over. The layout mode is applied last and can replace the
 * position, the whole rectangle or leave the choice to the system.
 */
#include "ui/detail/placement.hpp"

#include <cmath>
#include <limits>

namespace sombrelk {
namespace {

bool aspect_switch = false;

int rounded(double value) { return static_cast<int>(std::lround(value)); }

bool is_frame_kind(Y_window_type kind) {
  return kind == Y_window_type::Y_mainwindow || kind == Y_window_type::Y_mdiframe;
}

bool is_button_kind(Y_window_type kind) {
  return kind == Y_window_type::Y_button || kind == Y_window_type::Y_bitmapbutton;
}

// The largest double marks a ratio not yet measured: the first call records height over width and
// changes nothing. Later calls shrink one side to fit. With ratio 0.5, 100 by 80 becomes 100 by
// 50, and 100 by 40 becomes 80 by 40.
void keep_aspect(window_info_type& window, window_place& place) {
  if (window.aspect_ratio == std::numeric_limits<double>::max()) {
    window.aspect_ratio = place.width == 0 ? 0 : static_cast<double>(place.height) / place.width;
    return;
  }
  if (place.width != 0 && static_cast<double>(place.height) / place.width > window.aspect_ratio)
    place.height = rounded(place.width * window.aspect_ratio);
  else
    place.width = window.aspect_ratio == 0 ? 0 : rounded(place.height / window.aspect_ratio);
}

}  // namespace

void Y_set_aspect_switch(bool on) { aspect_switch = on; }

window_place Y_window_placement(window_info_type& window, bool use_defaults, pixel_rect area) {
  const auto& [x1, y1, x2, y2] = window.requested;
  const int scale = window.position_unit;
  const int area_width = area.width();
  const int area_height = area.height();
  window_place place;
  if (scale > 0) {
    if (is_button_kind(window.window_kind) && window.window_layout == Y_window_layout_type::system_size) {
      place.width = x2 - x1;
      place.height = y2 - y1;
    } else {
      // Coordinates are parts of `scale`. In an area of 800 by 600 at the origin with scale 1000,
      // the request 100, 100, 300, 200 gives width 160, height 60, x 80 and y 600 - 60 - 60 = 480.
      place.width = rounded(static_cast<double>(x2 - x1) * area_width / scale);
      place.height = rounded(static_cast<double>(y2 - y1) * area_height / scale);
    }
    place.x = area.left + rounded(static_cast<double>(x1) * area_width / scale);
    place.y = area.bottom - place.height - rounded(static_cast<double>(y1) * area_height / scale);
    if (aspect_switch && is_button_kind(window.window_kind) && (window.style & style_keep_aspect) != 0)
      keep_aspect(window, place);
  } else {
    place.width = x2 - x1;
    place.height = y2 - y1;
    place.x = x1 + area.left;
    place.y = area.bottom - place.height - y1;
    const bool in_plain_parent = window.parent && window.parent->mdi_client_hwnd == window_id::none;
    // A window that sticks out above the area loses that part, and its bottom edge stays put: y
    // -20 with height 120 becomes y 0 with height 100.
    if (!is_frame_kind(window.window_kind) && in_plain_parent && place.y < area.top) {
      place.height -= area.top - place.y;
      place.y = area.top;
    }
  }
  using layout = Y_window_layout_type;
  const layout mode = window.window_layout;
  const bool has_parent = window.parent != nullptr;
  if (mode == layout::centred && has_parent) {
    place.x = (area.left + area.right - (x2 - x1)) / 2;
    place.y = (area.top + area.bottom - (y2 - y1)) / 2;
  } else if (mode == layout::whole_area || (mode == layout::whole_area_of_parent && has_parent)) {
    place = {area.left, area.top, area_width, area_height};
  } else if (mode == layout::system_position || mode == layout::system_size ||
             mode == layout::system_position_and_size || mode == layout::whole_area_of_parent) {
    if (use_defaults && (is_frame_kind(window.window_kind) ||
                         (has_parent && window.parent->window_kind == Y_window_type::Y_mdiframe))) {
      // `whole_area_of_parent` gets here only without a parent, and then both size and position
      // are left to the system.
      place.system_size = mode != layout::system_position;
      place.system_position = mode != layout::system_size;
    }
  }
  return place;
}

}  // namespace sombrelk
