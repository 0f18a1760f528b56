/*
 * Draws a table window on a grid of text lines and character columns, where row 1 is the top line
 * and row n ends at n times the line height. Drawing goes through one canvas and the window's
 * cached surface, and comes to nothing without a backend. The colour pair selected in the window
 * decides ink and paper, so it has to be selected before text is drawn. `Y_table_text` also
 * remembers what it draws as line copies, which can be replayed, freed or deleted under one shared
 * lock. The rest measures the window, swaps menu bars, runs callbacks in a pair of windows and
 * finds a window in a list.
 */
#include "ui/detail/table_drawing.hpp"

#include <algorithm>
#include <mutex>

#include "base/text/translation.hpp"
#include "base/user_port.hpp"
#include "compat/errors.hpp"
#include "ui/colours.hpp"
#include "ui/control_operations.hpp"
#include "ui/detail/child_layout.hpp"
#include "ui/detail/table_record.hpp"
#include "ui/drawing.hpp"
#include "ui/menus.hpp"
#include "ui/window_open.hpp"
#include "ui/window_registry.hpp"
#include "ui/window_services.hpp"

namespace sombrelk {
namespace {

// Recursive, so that a thread holding it through `Y_lock_line_copies` can still call the functions
// below that take it themselves; with a plain mutex that thread would block on itself.
std::recursive_mutex line_copy_lock;

/// Where `Y_select_window_in_list` last found its window, for the whole program.
std::int32_t window_list_place = 0;

drawing_backend* canvas() { return Y_table_canvas(); }
surface_id surface_of(window_info_type& window) { return Y_table_surface(window); }

// Ink comes first, then paper. The night conversion happens on reading, so the scheme keeps the
// colours as they were defined.
std::array<Y_color, 2> pair_colours(int pair) {
  const auto& colours = Y_table_colors().fontcolors[pair];
  return {Y_night_color(colours[0]), Y_night_color(colours[1])};
}

bool heading_font_of(const window_info_type& window) { return window.genmenu && window.genmenu->heading_font; }

/// Draws `text` with its top left at `at`, over a filled background, clipped to `cell`.
void draw_text(window_info_type& window, pixel_rect cell, pixel_point at, std::string_view text) {
  drawing_backend* drawing = canvas();
  const surface_id surface = surface_of(window);
  if (!drawing || surface == surface_id::none) return;
  const auto [ink, paper] = pair_colours(window.current_color_pair);
  // The fill has to come before the text. It covers the whole cell, so a short text leaves nothing
  // of a longer one that stood there.
  drawing->rectangle(surface, {.color = paper, .style = pen_style::invisible},
                     {.kind = brush_kind::solid, .color = paper}, cell);
  drawing->text(surface, Y_table_font(heading_font_of(window)), ink, at, text_anchor::top_left, text, raster_mode::copy,
                cell);
}

// The fallbacks of 16 and 8 serve windows without a table record; `Y_xor_cell_box` gets here
// without checking for one.
int line_height_of(const window_info_type& window) { return window.genmenu ? window.genmenu->line_height : 16; }
int char_width_of(const window_info_type& window) { return window.genmenu ? window.genmenu->char_width : 8; }

}  // namespace

drawing_backend* Y_table_canvas() {
  window_backend* backend = ui_backend();
  return backend ? backend->drawing() : nullptr;
}

// The surface is fetched on first use and kept in the window. As `none` means not fetched yet, a
// fetch that yields `none` is tried again at the next call.
surface_id Y_table_surface(window_info_type& window) {
  drawing_backend* drawing = Y_table_canvas();
  if (!drawing) return surface_id::none;
  if (window.window_dc == surface_id::none) window.window_dc = drawing->window_surface(window.hwnd);
  return window.window_dc;
}

// The pair must lie in 0 to 25. `draw_text` looks its colours up again by the pair number, so a
// scheme change shows in its next text, while the two colours stored here stay as they are until a
// pair is selected again.
void Y_select_color_pair(window_info_type& window, int pair) {
  require(pair >= 0 && pair <= 25, "A colour pair above 25");
  window.current_color_pair = static_cast<std::uint8_t>(pair);
  const auto [ink, paper] = pair_colours(pair);
  window.text_color = ink;
  window.background_color = paper;
}

// Takes pairs 13 to 22, 24 and 25. Any other number, 23 included, gives a message and leaves the
// scheme unchanged.
void Y_define_internal_color(int internal_color, Y_color text_colour, Y_color background_colour) {
  const bool accepted = (internal_color >= 13 && internal_color <= 22) || internal_color == 24 || internal_color == 25;
  if (!accepted) {
    Y_info_messagebox(
        translate("Programming Error"),
        "Y_define_internal_color: internal_color has to be in the range menucolor_internal_1..menucolor_internal_10. "
        "The menu colors menucolor_use_misc_info and menucolor_use_misc_info_incl_cursor are only for internal "
        "genmenu and should never be defined outside genmenu.");
    return;
  }
  Y_table_colors().fontcolors[internal_color] = {text_colour, background_colour};
}

// Hands out the colours as defined, without the night conversion that `Y_select_color_pair`
// applies.
void Y_get_color_pair(int pair, Y_color& text_colour, Y_color& background_colour) {
  const auto& colours = Y_table_colors().fontcolors[pair];
  text_colour = colours[0];
  background_colour = colours[1];
}

// Measuring and drawing both build their font here. The same `heading` value must go into both, or
// the measured width does not fit the drawn text.
font_spec Y_table_font(bool heading) {
  font_spec font;
  if (heading) font.weight = 700;
  return font;
}

void Y_select_table_font(window_info_type& window, bool heading) {
  if (window.genmenu) window.genmenu->heading_font = heading;
}

// What `x` means depends on `align`: the left edge for 0, the right edge for 2, the middle for any
// other value. Centred on 100 with width 41, the cell runs from 80 to 121; subtracting the halved
// width on the right keeps the odd pixel.
void Y_table_cell_text(window_info_type& window, int row, int x, int width, int align, std::string_view text) {
  if (!window.genmenu) return;
  const int height = line_height_of(window);
  // Rows count from 1: with a line height of 16, row 3 lies between 32 and 48.
  const int bottom = height * row;
  pixel_rect cell{x, bottom - height, x + width, bottom};
  if (align == 2)
    cell = {x - width, bottom - height, x, bottom};
  else if (align != 0)
    cell = {x - width / 2, bottom - height, x + width - width / 2, bottom};
  drawing_backend* drawing = canvas();
  if (!drawing) return;
  const int text_width = drawing->text_extent(Y_table_font(heading_font_of(window)), text).x;
  // A text wider than its cell is clipped by `draw_text`: left-aligned it loses its end,
  // right-aligned its beginning, and centred some of both.
  const int start = align == 0 ? cell.left : align == 2 ? cell.right - text_width : x - text_width / 2;
  draw_text(window, cell, {start, cell.top}, text);
}

// Here `column` counts from 0 in character widths, and the cell is as wide as the measured text,
// so background beyond the text is not touched. The copy is kept even when there is no canvas to
// draw on.
void Y_table_text(window_info_type& window, int row, int column, std::string_view text) {
  if (!window.genmenu) return;
  const int x = char_width_of(window) * column;
  const int height = line_height_of(window);
  drawing_backend* drawing = canvas();
  if (drawing) {
    const int width = drawing->text_extent(Y_table_font(heading_font_of(window)), text).x;
    draw_text(window, {x, height * (row - 1), x + width, height * row}, {x, height * (row - 1)}, text);
  }
  // Rows of 0 or less are drawn but not remembered, so a copy in use cannot be mistaken for a
  // freed one, which has row -1.
  if (row <= 0) return;
  const std::scoped_lock hold(line_copy_lock);
  int same = 0, reusable = 0, empty = 0;
  // Going down from the highest slot leaves in each variable the lowest slot of its sort.
  for (int slot = maximum_line_copies; slot >= 1; --slot) {
    regelcopie_type* copy = window.line_copies[slot];
    if (!copy)
      empty = slot;
    else if (copy->row == row && copy->column == column)
      same = slot;
    else if (copy->row == -1)
      reusable = slot;
  }
  // A copy at the same place is replaced first, so one place does not collect several texts. After
  // that a freed record is preferred to a new allocation.
  const int slot = same ? same : reusable ? reusable : empty;
  // With each slot taken by another place, the text stays on the screen but is not remembered.
  if (slot == 0) return;
  if (!window.line_copies[slot]) window.line_copies[slot] = new regelcopie_type;
  regelcopie_type& copy = *window.line_copies[slot];
  copy.pair = window.current_color_pair;
  copy.row = row;
  copy.column = column;
  // If the capacity were 10 and a three-byte character stood at offsets 9 to 11, the cut would
  // move from 10 back to 9 and drop that character whole.
  std::size_t length = std::min(text.size(), line_copy_text_capacity);
  // A cut inside a character of several bytes goes back to where that character starts.
  if (length < text.size())
    while (length > 0 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80) --length;
  copy.text = std::string(text.substr(0, length));
}

// The records are freed by their row mark and stay allocated, ready for `Y_table_text` to use
// again. The window is cleared even when it has no table.
void Y_clear_line_copies(window_info_type& window) {
  if (window.genmenu) {
    const std::scoped_lock hold(line_copy_lock);
    for (regelcopie_type* copy : window.line_copies)
      if (copy) copy->row = -1;
  }
  Y_clear_table_window(window);
}

// Only the memory of the row goes; its pixels stay until something draws over them.
void Y_forget_line_copies_of_row(window_info_type& window, int row) {
  const std::scoped_lock hold(line_copy_lock);
  for (regelcopie_type* copy : window.line_copies)
    if (copy && copy->row == row) copy->row = -1;
}

// Each copy is drawn in the pair it was written with, so the window's selected pair changes along
// the way and is put back at the end.
void Y_redraw_line_copies(window_info_type& window) {
  if (!window.genmenu) return;
  const std::scoped_lock hold(line_copy_lock);
  const std::uint8_t before = window.current_color_pair;
  for (regelcopie_type* copy : window.line_copies) {
    if (!copy || copy->row <= -1) continue;
    if (copy->pair != window.current_color_pair) Y_select_color_pair(window, copy->pair);
    const std::string text = copy->text;
    const int x = char_width_of(window) * copy->column;
    const int height = line_height_of(window);
    if (drawing_backend* drawing = canvas()) {
      const int width = drawing->text_extent(Y_table_font(false), text).x;
      draw_text(window, {x, height * (copy->row - 1), x + width, height * copy->row}, {x, height * (copy->row - 1)},
                text);
    }
  }
  // Selecting the pair again, rather than storing its number, also brings back the window's text
  // and background colours.
  Y_select_color_pair(window, before);
}

// Each lock needs its own unlock from the same thread, since a recursive mutex counts how often it
// was taken.
void Y_lock_line_copies(bool lock) {
  if (lock)
    line_copy_lock.lock();
  else
    line_copy_lock.unlock();
}

// The pointers are set to null so that `Y_table_text` sees the slots as empty and can allocate in
// them again.
void Y_free_line_copies(window_info_type& window) {
  const std::scoped_lock hold(line_copy_lock);
  for (regelcopie_type*& copy : window.line_copies) {
    delete copy;
    copy = nullptr;
  }
}

// The frame spans the full band of the row, the same one that `Y_table_cell_text` fills.
void Y_table_cell_frame(window_info_type& window, int row, int x, int width, bool selected) {
  if (!window.genmenu || width <= 0) return;
  drawing_backend* drawing = canvas();
  if (!drawing) return;
  const int height = line_height_of(window);
  const auto& scheme = Y_table_colors();
  const Y_color colour = Y_night_color(selected ? scheme.hbbcolor : scheme.bbcolor);
  drawing->rectangle(surface_of(window), {.color = colour}, {}, {x, height * (row - 1), x + width, height * row});
}

// Drawing the same rectangle a second time in XOR mode brings the old pixels back, so a call with
// equal corners erases it. The corners may come in either order.
void Y_xor_rectangle(window_info_type& window, int left, int top, int right, int bottom) {
  if (drawing_backend* drawing = canvas())
    drawing->rectangle(surface_of(window), {.color = Y_color_of(255, 255, 255), .mode = raster_mode::xor_pen}, {},
                       {std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)});
}

void Y_xor_cell_box(window_info_type& window, int row, int x, int width) {
  const int height = line_height_of(window);
  Y_xor_rectangle(window, x, height * row, x + width, height * (row - 1));
}

// With `dx` at -1 the marks start at `x` and point right; otherwise they start at `x + dx` and
// point left. For a line height of 20, `h` is 8: in row 2 the upper triangle runs from 20 down to
// 28, the lower from 39 up to 31, and the bar fills 28 to 31, 6 pixels wide.
void Y_table_indicators(window_info_type& window, int flags, int row, int x, int dx) {
  genmenu_info_type* table = window.genmenu;
  if (!table) return;
  drawing_backend* drawing = canvas();
  const int height = line_height_of(window);
  const int h = height * 4 / 10;
  const int top = height * (row - 1);
  const int bottom = height * row - 1;
  const int at = dx == -1 ? x : x + dx;
  const int s = dx == -1 ? h : -h;
  const Y_color colour = Y_night_color(Y_table_colors().celloptioncolor);
  const pen_spec pen{.color = colour};
  const brush_spec brush{.kind = brush_kind::solid, .color = colour};
  auto triangle = [&](std::initializer_list<pixel_point> points) {
    if (drawing) drawing->polygon(surface_of(window), pen, brush, std::vector<pixel_point>(points));
  };
  if (flags & 0x1) triangle({{at, top}, {at, top + h}, {at + s, top}});
  if (flags & 0x4) triangle({{at, bottom}, {at, bottom - h}, {at + s, bottom}});
  // The table holds a single polygon, so the latest call decides what it says. It is filled in
  // even without a canvas.
  if (flags & 0x2) {
    table->indicator_polygon[1] = {at, top + h};
    table->indicator_polygon[2] = {at, bottom - h};
    table->indicator_polygon[3] = {at + 3 * s / 4, bottom - h};
    table->indicator_polygon[4] = {at + 3 * s / 4, top + h};
    triangle({table->indicator_polygon[1], table->indicator_polygon[2], table->indicator_polygon[3],
              table->indicator_polygon[4]});
  } else {
    // Without a bar, two opposite corners move left of the window, with the third corner's x below
    // the first's. The other coordinates keep their earlier values.
    table->indicator_polygon[1].x = -100;
    table->indicator_polygon[3].x = -200;
  }
}

void Y_prepare_table_window(window_info_type& window) {
  if (!window.genmenu) return;
  Y_table_fonts(window);
  genmenu_info_type& table = *window.genmenu;
  if (window_backend* backend = ui_backend()) {
    // The horizontal scroll bar stands over the window's bottom edge: a line under it would be hidden.
    const pixel_rect client = backend->client_geometry(window.hwnd);
    const int under_bar =
        (window.style & window_option::horizontal_scroll_bar) ? backend->metrics().scroll_bar_height : 0;
    window.client_rect = {0, 0, client.width(), std::max(0, client.height() - under_bar)};
  }
  // Only whole lines and columns count: 305 pixels at 16 a line give 19. The lower bound of 1
  // prevents a division by zero while a size is still 0.
  table.screen_lines = window.client_rect.height() / std::max(1, table.line_height);
  table.screen_columns = window.client_rect.width() / std::max(1, table.char_width);
  // Both bars start with an impossible range, the maximum below the minimum and the position
  // outside it.
  window.vertical_scroll = {.minimum = 0, .maximum = -10, .page = 0, .position = -1};
  window.horizontal_scroll = window.vertical_scroll;
  window.arrow_keys_move_cursor = false;
}

// Fills with the scheme's general background, not the paper of the selected pair. Line copies are
// left alone, so they can still be replayed afterwards.
void Y_clear_table_window(window_info_type& window) {
  drawing_backend* drawing = canvas();
  const surface_id surface = surface_of(window);
  if (!drawing || surface == surface_id::none) return;
  const Y_color paper = Y_night_color(Y_table_colors().bgcolor);
  const pixel_point size = drawing->surface_size(surface);
  drawing->rectangle(surface, {.color = paper, .style = pen_style::invisible},
                     {.kind = brush_kind::solid, .color = paper}, {0, 0, size.x, size.y});
}

// A call with `save` must come before the one without, using the same two stores. In between, the
// frame can carry a temporary bar, which the restoring call destroys together with its records.
void Y_swap_menu_bar(window_info_type& window, bool save, menu_id& saved_menu,
                     StaticArray<Y_menugegevens_type*, 1, maximum_menu_items>& saved_items) {
  window_info_type* frame = &window;
  Y_frame_record(frame);
  window_backend* backend = ui_backend();
  menu_backend* menus = backend ? backend->menus() : nullptr;
  if (save) {
    saved_menu = frame->menu_bar;
    frame->menu_bar = menu_id::none;
    if (menus) menus->set_menu_bar(frame->hwnd, menu_id::none);
    Y_relayout_children(*frame);
    // The records are moved, not copied. Clearing the frame's slots keeps the later
    // `Y_free_menu_records` from reaching the saved ones.
    for (int slot = 1; slot <= maximum_menu_items; ++slot) {
      saved_items[slot] = frame->menu_items[slot];
      frame->menu_items[slot] = nullptr;
    }
    frame->menu_item_count = 0;
    return;
  }
  // The temporary records must go before the slots are overwritten below, or their pointers would
  // be lost.
  Y_free_menu_records(*frame);
  if (menus && frame->menu_bar != menu_id::none) menus->destroy_menu(frame->menu_bar);
  frame->menu_item_count = 0;
  for (int slot = 1; slot <= maximum_menu_items; ++slot) {
    frame->menu_items[slot] = saved_items[slot];
    saved_items[slot] = nullptr;
    // The count was not saved, so it is found again as the highest filled slot.
    if (frame->menu_items[slot]) frame->menu_item_count = slot;
  }
  frame->menu_bar = saved_menu;
  if (menus) menus->set_menu_bar(frame->hwnd, saved_menu);
  // The frame's windows follow the bar as it comes and goes.
  Y_relayout_children(*frame);
}

// The inner window is opened as a child of the outer one. The previously active window is made
// active again at the end, also when a window could not be opened.
void Y_run_in_window_pair(int width, int height, std::uint32_t inner_options, std::uint32_t outer_options,
                          std::string_view title, const std::function<void(window_info_type&)>& inner,
                          const std::function<void(window_info_type&)>& outer) {
  const window_id active = Y_active_hwnd();
  window_info_type* outer_window = nullptr;
  Y_open_window(Y_window_type::Y_mainwindow, nullptr, 2, 0, 0, width, height, outer_options, 0, title, nullptr,
                outer_window, {});
  if (outer_window) {
    // The inner window fills the outer one, also where that opened at another size than asked, as the program's
    // first window does where the last one stood.
    const int inner_width = outer_window->width_mm10 > 0 ? outer_window->width_mm10 : width;
    const int inner_height = outer_window->height_mm10 > 0 ? outer_window->height_mm10 : height;
    window_info_type* inner_window = nullptr;
    Y_open_window(Y_window_type::Y_singlegraphic, outer_window, 6, 0, 0, inner_width, inner_height, inner_options, 0,
                  "", nullptr, inner_window, {});
    if (inner_window) {
      // The outer callback runs first, although it comes last among the parameters; neither runs
      // unless both windows opened.
      if (outer) outer(*outer_window);
      if (inner) inner(*inner_window);
    }
    if (Y_find_window_by_handle(outer_window->hwnd) == outer_window) Y_close_window(*outer_window);
  }
  Y_set_active_hwnd(active);
}

// True means that the window stands at another place than `index`, to be read through
// `Y_window_list_place`. False means either that it was not found, with place 0, or that it is
// already at `index` and gets the focus. If it is listed twice, the last place wins.
bool Y_select_window_in_list(const window_info_type* wanted, const Y_window_list& windows, std::int32_t index) {
  window_list_place = 0;
  if (wanted)
    for (std::int32_t place = Y_window_list::lo; place <= Y_window_list::hi; ++place)
      if (windows[place] == wanted) window_list_place = place;
  if (window_list_place == 0) return false;
  if (window_list_place != index) return true;
  Y_control_message(windows[index], control_operation::focus_and_check, 0, 0, {});
  return false;
}

std::int32_t Y_window_list_place() { return window_list_place; }

}  // namespace sombrelk
