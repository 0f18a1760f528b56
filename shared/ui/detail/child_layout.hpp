#pragma once

// Children placed again when their parent changes size, rows of buttons scaled to fit, the memory image of a window
// that draws double-buffered, and button pictures.

#include <cstdint>
#include <string_view>

#include "compat/values/arrays.hpp"
#include "ui/detail/window_record.hpp"

namespace sombrelk {

inline constexpr int maximum_row_buttons = 30;

/// One button of a row, in pixels: as designed, and as laid out.
struct pseudo_toolbar_button_type {
  window_info_type* button = nullptr;
  bool right_aligned = false;
  int x = 0, y = 0, width = 0, height = 0;
  int computed_x = 0, computed_y = 0, computed_width = 0, computed_height = 0;
};

/// A row of buttons that a window lays out as one group: a part on the left and a part on the right, scaled together
/// so that the row fits the parent's width.
struct pseudo_toolbar_info_type {
  int needed_height = 0;  ///< computed: below the lowest button
  int minimum_button_height = 0;
  double scale = 1.0;  ///< computed, from 0.01 to 1
  StaticArray<pseudo_toolbar_button_type, 1, maximum_row_buttons> buttons;
  int button_count = 0;
  StaticArray<window_info_type*, 1, maximum_row_buttons> full_height;  ///< take the row's needed height as bottom
  int full_height_count = 0;
  const window_info_type* top_edge = nullptr;  ///< its `window_values_b[2]` is every button's top, when given
};

/// Lays out the row for a parent `width` pixels wide; buttons keep their design height unless `aspect_ratio`
/// (height over width) is set.
void Y_layout_button_row(pseudo_toolbar_info_type& row, int width, double aspect_ratio);

/// Places every child of the window again from its parts of the window's size.
void Y_relayout_children(window_info_type& window);

/// Makes the window's memory image anew at its client size, and forgets the snapshot.
void Y_resize_memory_bitmap(window_info_type& window);
/// Keeps a copy of the memory image, in place of an earlier one.
void Y_take_snapshot(window_info_type& window);
void Y_drop_snapshot(window_info_type& window);
/// Puts the snapshot back over the whole memory image; false when there is none.
bool Y_fill_from_snapshot(window_info_type& window);

/// Shows the record's bitmap on its bitmap button (kind 4), stretched to the button with window option bit 30.
void Y_apply_button_bitmap(window_info_type& window);

/// The event procedure of a window that needs none.
void Y_no_action(window_info_type& window, Y_event_type event, std::intptr_t p1, std::intptr_t p2, std::intptr_t p3,
                 std::intptr_t p4, std::int32_t& result);

struct button_text_size {
  int width = 0;  ///< of the text, pixels
  int height = 0;
  int padding_x = 0;
  int padding_y = 0;
};
/// The size of `text` in the window's font and the padding around it: 4 by 4 pixels, or with flag bit 0 that of a
/// button with a frame.
button_text_size Y_button_text_size(window_info_type& window, std::string_view text, std::uint32_t flags);

}  // namespace sombrelk
