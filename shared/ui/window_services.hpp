#pragma once

// Small services of a window: its title, timers, cursor, usable area and the size of things in mm10.

#include <string>
#include <string_view>

#include "ui/detail/window_record.hpp"
#include "ui/units.hpp"

namespace sombrelk {

/// Style bit of a window whose title is the program's caption.
inline constexpr std::uint32_t style_program_caption = 0x1000;

/// Put in front of every title.
inline constexpr std::string_view window_title_prefix = "";

void Y_set_window_title(window_info_type& window, std::string_view title);
/// Every window whose style asks for it gets the program's caption (program and project) as its title again.
void Y_update_window_titles();

/// An interval above 0 starts or restarts the timer; 0 or less stops it. Nothing for no window.
void Y_set_timer(window_info_type* window, int timer, int milliseconds);

/// The window's whole client area is painted again (its paint event); nothing for no window.
void Y_redraw_window(window_info_type* window);

/// Kind `none` brings the previous kind back; another kind becomes current, and the current one previous. A null
/// window means the active one.
void Y_set_cursor(window_info_type* window, Y_cursortype kind);

/// The client area less the status bar at the bottom and the toolbar at the top (or at the left when it stands
/// there), in the window's own pixels.
pixel_rect Y_usable_client_rect(const window_info_type& window, int statusbar_height, int toolbar_size);
/// Keeps the usable size of the window in pixels and in mm10.
void Y_update_usable_size(window_info_type& window, pixel_rect usable);
/// The usable size of the window, or of the screen's work area for none, in mm10.
pixel_point Y_get_drawing_area_mm10(const window_info_type* window);
/// The screen's work area: what the desktop's own bars leave free.
pixel_rect Y_work_area();
/// Fills the window's image (its memory image, when it draws double-buffered) with its background colour, night-scaled,
/// unless the window shows a bitmap.
void Y_fill_background(window_info_type& window);
/// The name of the system's default printer; empty when there is none.
std::string Y_default_printer_name();
/// Sets a scroll bar that the window's options give it (0x10 horizontal, 0x20 vertical), and touches the toolkit only
/// when a value changed, since windows call this on every repaint. A scroll graphic keeps its own bars.
void Y_set_scrollbar(window_info_type* window, bool horizontal, int position, int minimum, int maximum, int page);

/// The system's dialog base units, in mm10.
pixel_point Y_dialog_base_units_mm10();

}  // namespace sombrelk
