#pragma once

// What the table screens and the text windows draw with: colour pairs for text and background, text placed by cell
// and by character column, the remembered text lines from which a window repaints itself, cell frames, exclusive-or
// boxes, the indicators at a cell's edge, the preparation of a window for table use and the exchange of a frame's menu
// bar while a table owns it. Lines count from 1 at the top; a line spans the pixels (line - 1) * height to line *
// height. GUI thread only, but for the remembered lines, which a lock guards.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "compat/values/arrays.hpp"
#include "ui/backend.hpp"
#include "ui/detail/menu_record.hpp"
#include "ui/detail/window_record.hpp"

namespace sombrelk {

/// One remembered text line of a window.
struct regelcopie_type {
  std::uint8_t pair = 0;
  std::int32_t row = -1;  ///< -1: free for reuse
  std::int32_t column = 0;
  std::string text;  ///< at most `line_copy_text_capacity` bytes
};
inline constexpr std::size_t line_copy_text_capacity = 136;

/// The backend's drawing, null without one, and the window's own picture, which it fetches the first time.
drawing_backend* Y_table_canvas();
surface_id Y_table_surface(window_info_type& window);

/// Makes `pair` (0 to 25) the colours of the window's following text; another pair is a program error.
void Y_select_color_pair(window_info_type& window, int pair);
/// Pairs 13 to 22, 24 and 25 may be defined; another is told to the developer and changes nothing.
void Y_define_internal_color(int internal_color, Y_color text_colour, Y_color background_colour);
void Y_get_color_pair(int pair, Y_color& text_colour, Y_color& background_colour);

/// The font of table text: the heading font (bold) or the screen font.
font_spec Y_table_font(bool heading);
void Y_select_table_font(window_info_type& window, bool heading);

/// Draws a text in a cell of table line `row`: `align` 0 from x over `width`, 2 ending at x, else centred on x;
/// the cell is filled with the background first.
void Y_table_cell_text(window_info_type& window, int row, int x, int width, int align, std::string_view text);
/// Draws a text at character `column` of line `row` and remembers it (for rows above 0) for repainting.
void Y_table_text(window_info_type& window, int row, int column, std::string_view text);
void Y_clear_line_copies(window_info_type& window);
/// Forgets the remembered lines of row `row`.
void Y_forget_line_copies_of_row(window_info_type& window, int row);
void Y_redraw_line_copies(window_info_type& window);
void Y_lock_line_copies(bool lock);
/// Frees every remembered line of the window.
void Y_free_line_copies(window_info_type& window);

void Y_table_cell_frame(window_info_type& window, int row, int x, int width, bool selected);
/// Draws an exclusive-or rectangle; drawing it twice restores the picture.
void Y_xor_rectangle(window_info_type& window, int left, int top, int right, int bottom);
void Y_xor_cell_box(window_info_type& window, int row, int x, int width);
/// Triangles at the top (bit 0) and bottom (bit 2) of a cell's edge and a bar between them (bit 1); at x pointing
/// right when `dx` is -1, else at x + dx pointing left.
void Y_table_indicators(window_info_type& window, int flags, int row, int x, int dx);

/// Fonts, metrics and the numbers of lines and character cells of a window that holds a table.
void Y_prepare_table_window(window_info_type& window);
/// Fills the window's picture with its table background colour.
void Y_clear_table_window(window_info_type& window);

/// Saves the frame's menu bar and items (`save`) or brings back the saved ones, freeing those made meanwhile.
void Y_swap_menu_bar(window_info_type& window, bool save, menu_id& saved_menu,
                     StaticArray<Y_menugegevens_type*, 1, maximum_menu_items>& saved_items);

/// Opens a top-level window and a graphic child window over it, calls `outer` and then `inner` with them, and
/// closes the outer window. Sizes in mm10.
void Y_run_in_window_pair(int width, int height, std::uint32_t inner_options, std::uint32_t outer_options,
                          std::string_view title, const std::function<void(window_info_type&)>& inner,
                          const std::function<void(window_info_type&)>& outer);

/// The windows that a view lists, as they are numbered in it; an empty place is null.
using Y_window_list = StaticArray<window_info_type*, 1, 30>;
/// Finds `wanted` in the list, remembering its last place (0: not there, and never for null), and tells whether
/// that place differs from `index`. Found at `index` itself, its parent takes the focus and the window's button is
/// checked.
bool Y_select_window_in_list(const window_info_type* wanted, const Y_window_list& windows, std::int32_t index);
/// The place that the last `Y_select_window_in_list` found.
std::int32_t Y_window_list_place();

}  // namespace sombrelk
