#pragma once

// Opening the framework's windows, and the life of the records that it opens. Positions and sizes are tenths of a
// millimetre (mm10), x from the left and y up from the bottom of the parent, or parts of the parent.

#include <cstdint>
#include <string_view>

#include "ui/detail/start_options.hpp"
#include "ui/detail/window_record.hpp"

namespace sombrelk {

/// Window options of `Y_open_window`.
namespace window_option {
inline constexpr std::uint32_t thick_frame = 0x1;
inline constexpr std::uint32_t caption = 0x2;
inline constexpr std::uint32_t no_close_box = 0x4;
inline constexpr std::uint32_t setup_menus = 0x8;
inline constexpr std::uint32_t horizontal_scroll_bar = 0x10;
inline constexpr std::uint32_t vertical_scroll_bar = 0x20;
inline constexpr std::uint32_t toolbar = 0x100;
inline constexpr std::uint32_t no_status_bar = 0x200;
inline constexpr std::uint32_t percentages = 0x4000;
inline constexpr std::uint32_t per_mille = 0x8000;
inline constexpr std::uint32_t double_buffered = 0x10000;
inline constexpr std::uint32_t independent = 0x20000;
inline constexpr std::uint32_t start_hidden = 0x40000;
}  // namespace window_option

/// The coordinates of a child in per mille of its parent, which is `parent_mm10` wide and high: percentages times
/// 10, or mm10 as parts of the parent; per mille as they are.
requested_rect Y_child_per_mille(int x, int y, int width, int height, std::uint32_t options, pixel_point parent_mm10);

/// Opens a window of `kind` in `parent` (none: the current window, or the frame that holds it) and gives its record
/// in `window`. The framework owns the record until the window closes.
void Y_open_window(Y_window_type kind, window_info_type* parent, std::uint8_t label_placement, int x, int y, int width,
                   int height, std::uint32_t options, std::uint32_t toolbar_options, std::string_view title,
                   Y_winopstart_opties_type* start_options, window_info_type*& window,
                   window_event_procedure event_procedure);

/// Gives a record that the framework opened back to it: freed at once, or, while an event is being dispatched, once
/// the dispatch has unwound, so that code still running for the event can read it. Records that the framework did
/// not open are left alone.
void Y_release_window_record(window_info_type* window);

/// Counts events being dispatched: records released meanwhile are freed when the outermost one ends.
class dispatch_scope {
 public:
  dispatch_scope();
  dispatch_scope(const dispatch_scope&) = delete;
  dispatch_scope& operator=(const dispatch_scope&) = delete;
  ~dispatch_scope();
};

/// Closes a window and its children without asking, and frees what the framework opened.
void Y_close_window(window_info_type& window);

}  // namespace sombrelk
