#pragma once

// Where a window goes: the rule that turns its requested rectangle (lower left and upper right corner, y counted up
// from the bottom of the area it may use, in pixels or in parts of that area) into a position and a size.

#include "ui/detail/window_record.hpp"

namespace sombrelk {

/// Style bits of a window that the placement reads.
inline constexpr std::uint32_t style_work_area = 0x20000;       ///< place on the screen's work area
inline constexpr std::uint32_t style_keep_aspect = 0x80000000;  ///< a child that keeps its first height to width

struct window_place {
  int x = 0;  ///< upper left corner, in the coordinates of the area's owner
  int y = 0;
  int width = 0;
  int height = 0;
  bool system_position = false;  ///< left to the window system
  bool system_size = false;
};

/// The placement rule, in the available area `area` (the work area, the parent's area or its multi-window client,
/// as the record says). `use_defaults` lets the window system choose where the layout mode asks it to.
window_place Y_window_placement(window_info_type& window, bool use_defaults, pixel_rect area);

/// Whether children that ask for it keep their aspect ratio; on once the window system has started.
void Y_set_aspect_switch(bool on);

}  // namespace sombrelk
