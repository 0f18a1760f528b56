#pragma once

// Drawing in a window in tenths of a millimetre (mm10), with y up from the bottom of the window's usable area. Each
// thread that draws in a window has its own colour there, so several threads may draw in one window at once.

#include <cstdint>
#include <span>
#include <string_view>

#include "ui/backend.hpp"
#include "ui/detail/window_record.hpp"
#include "ui/units.hpp"

namespace sombrelk {

struct mm10_point {
  int x = 0;
  int y = 0;
};

/// The entry (from 1) of the calling thread in the window's table of drawing threads, made when missing. A 31st
/// thread shares entry 30, after a message to the developer.
int Y_thread_state_index(window_info_type& window);
void Y_release_thread_pens(window_info_type& window);

/// The calling thread's colour in the window, night-scaled; nothing for no window.
void Y_set_color(window_info_type* window, Y_color colour);
void Y_set_hatching(window_info_type* window, Y_hatching_type pattern);
/// The calling thread's line style in the window, 0 solid to 5 invisible; another is a program error.
void Y_set_pen_style(window_info_type& window, int style);
/// The calling thread's line width in the window, in mm10.
void Y_set_pen_width(window_info_type& window, int width_mm10);
void Y_set_write_mode(window_info_type* window, Y_writing_mode_type mode);

void Y_draw_line(window_info_type& window, int x1, int y1, int x2, int y2);
/// Fewer than two points draw nothing; with a fill pattern the figure is closed and filled.
void Y_draw_polyline(window_info_type& window, std::span<const mm10_point> points);
/// Symbol `kind` 0 to 7 of `size` centred on x, y; `angle` in degrees, clockwise on the screen. A kind above 7 is a
/// program error.
void Y_draw_figure(window_info_type& window, int kind, int size, int x, int y, double angle);
void Y_draw_symbol(window_info_type& window, int kind, int size, int x, int y);

void Y_set_text_position(window_info_type& window, int x, int y, bool centred, bool right_aligned);
void Y_draw_text(window_info_type& window, std::string_view text);
/// The width and height of `text` in the window's font, pixels.
pixel_point Y_text_extent_pixels(window_info_type& window, std::string_view text);
mm10_point Y_text_extent_mm10(window_info_type& window, std::string_view text);

/// A height in pixels when positive and an angle in degrees when above -100000 become the window's.
void Y_set_font(window_info_type& window, int height, int angle);
/// Classes 0, 1 and 2 are 5, 10 and 6 points.
void Y_set_font_size_class(window_info_type& window, int size_class);
void Y_select_font_size(window_info_type& window, int height_mm10);
void Y_set_font_angle(window_info_type& window, int angle);

/// The character width and line height of table text in `font` (the screen font when none), pixels: a font that is
/// not of fixed pitch counts its average width 9% wider; a line is the character height, its leading and 1.
struct table_metrics {
  int char_width = 0;
  int line_height = 0;
};
table_metrics Y_table_text_metrics(const font_spec* font = nullptr);
/// Sets the metrics of the window's table, and the columns and lines of text that fit in its client area.
void Y_table_fonts(window_info_type& window);

}  // namespace sombrelk
