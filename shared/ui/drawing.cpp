/*
 * Turns drawing requests in tenths of a millimetre, y upwards, into calls on the backend's canvas
 * in pixels, y downwards. Setters store state in the window record, and the drawing functions
 * build a pen, brush or font from it at the moment of drawing. Colour, line width and line style
 * belong to the calling thread's entry, while hatching, writing mode, font and text position are
 * shared by the threads that draw in the window. So set the state before the call that needs it.
 * Without a canvas the drawing functions draw nothing and the measuring ones return zeros.
 */
#include "ui/drawing.hpp"

#include <cmath>
#include <mutex>
#include <numbers>
#include <vector>

#include "base/system/thread_identity.hpp"
#include "base/user_port.hpp"
#include "compat/errors.hpp"
#include "ui/backend.hpp"
#include "ui/colours.hpp"
#include "ui/detail/setup_commands.hpp"
#include "ui/detail/table_record.hpp"

namespace sombrelk {
namespace {

// One lock serves the tables of all windows. It covers finding, claiming and clearing entries; the
// setters write the fields of their own entry without it.
std::mutex thread_table_lock;

// Y_set_font takes an angle only above this value. Callers that change just the height pass ten
// times it, -1000000, which fails that test and keeps the angle.
constexpr int no_angle = -100000;
// A full circle takes steps of 3 degrees, a quarter sector steps of 0.75.
constexpr int segments_per_turn = 120;

drawing_backend* drawing() {
  window_backend* backend = ui_backend();
  return backend ? backend->drawing() : nullptr;
}

screen_resolution resolution() { return Y_screen_resolution(); }

/// The window's own image; the GUI thread asks the backend for it the first time.
surface_id surface_of(window_info_type& window) {
  // The surface is asked for once and then kept in the record. Another thread gets what is stored
  // there, which is none until the GUI thread has filled it.
  if (window.window_dc == surface_id::none)
    if (window_backend* backend = ui_backend(); backend && backend->on_gui_thread() && backend->drawing())
      window.window_dc = backend->drawing()->window_surface(window.hwnd);
  // Double-buffered drawing goes to the memory image as soon as there is one, and to the window
  // itself until then.
  return window.double_buffered && window.memory_dc != surface_id::none ? window.memory_dc : window.window_dc;
}

// Flips the vertical axis: in a window 600 pixels high, a y worth 100 pixels lands on row 500. It
// depends on height_px being current, which the resize event sees to.
pixel_point to_window(const window_info_type& window, int x, int y) {
  const pixel_point pixels = Y_mm10_to_pixels(x, y, resolution());
  return {pixels.x, window.height_px - pixels.y};
}

// The cast relies on both enumerations giving a mode the same number; reordering one of them would
// change the drawing without a compile error.
raster_mode raster_of(Y_writing_mode_type mode) { return static_cast<raster_mode>(mode); }

// Mixes two scopes: colour, width and style come from the thread's entry, the raster mode from the
// window.
pen_spec pen_of(window_info_type& window) {
  const auto& entry = window.thread_data[Y_thread_state_index(window)];
  return {.color = entry.color,
          .width = entry.pen_width,
          .style = static_cast<pen_style>(entry.pen_style),
          .mode = raster_of(window.writing_mode)};
}

// The entry's colour was night-scaled when it was set, so it is used as it is; the background
// colour is stored unscaled and is scaled here.
brush_spec brush_of(window_info_type& window) {
  const Y_color colour = window.thread_data[Y_thread_state_index(window)].color;
  switch (window.hatching) {
    case Y_hatching_type::no_fill:
      return {};
    case Y_hatching_type::solid:
      return {.kind = brush_kind::solid, .color = colour};
    case Y_hatching_type::checkerboard:
      return {
          .kind = brush_kind::checkerboard, .color = colour, .second_color = Y_night_color(window.background_color)};
    // The remaining patterns pass their own enumerator number on as the hatch number, so those
    // numbers must stay in step with the backend's.
    default:
      return {.kind = brush_kind::hatch, .color = colour, .hatch = static_cast<std::uint8_t>(window.hatching)};
  }
}

// Degrees become tenths, so 45 gives 450. A height that was never set, or is not positive, counts
// as 16 pixels.
font_spec font_of(const window_info_type& window) {
  return {.height = window.font_height > 0 ? window.font_height : 16, .angle_tenths = 10 * window.font_angle};
}

// Pixel y grows downwards, so growing angles turn clockwise: 0 is to the right and 90 straight
// below. Radius 100 at 30 degrees gives an offset of 87, 50.
pixel_point on_circle(pixel_point centre, double radius, double degrees) {
  const double radians = degrees * std::numbers::pi / 180;
  return {centre.x + static_cast<int>(std::lround(radius * std::cos(radians))),
          centre.y + static_cast<int>(std::lround(radius * std::sin(radians)))};
}

void polygon(window_info_type& window, const pen_spec& pen, const brush_spec& brush,
             std::span<const pixel_point> points) {
  if (auto* canvas = drawing()) canvas->polygon(surface_of(window), pen, brush, points);
}

void lines(window_info_type& window, std::initializer_list<std::pair<pixel_point, pixel_point>> strokes) {
  drawing_backend* canvas = drawing();
  if (!canvas) return;
  // The pen is read once, so the strokes of one call share the same colour, width and style.
  const pen_spec pen = pen_of(window);
  for (const auto& [from, to] : strokes) canvas->line(surface_of(window), pen, from, to);
}

// Each quarter is a filled polygon from the centre along the arc and back; odd quarters are light,
// even ones dark.
void quartered_disc(window_info_type& window, pixel_point centre, int radius) {
  const Y_color light = Y_palette_color(17);
  const Y_color dark = Y_palette_color(15);
  for (int quarter = 1; quarter <= 4; ++quarter) {
    std::vector<pixel_point> sector = {centre};
    for (int i = 1; i <= segments_per_turn; ++i)
      sector.push_back(on_circle(centre, radius, (quarter - 1) * 90.0 + (i - 1) * 0.75));
    sector.push_back(centre);
    // These specs go straight to the canvas, so the night scaling is done here. Y_set_color below
    // scales by itself and therefore gets the unscaled colour.
    const Y_color colour = Y_night_color(quarter % 2 == 1 ? light : dark);
    polygon(window, {.color = colour}, {.kind = brush_kind::solid, .color = colour}, sector);
  }
  std::vector<pixel_point> outline;
  // Runs to 120 inclusive: the 121st point, at 360 degrees, falls on the first and closes the
  // outline.
  for (int i = 0; i <= segments_per_turn; ++i) outline.push_back(on_circle(centre, radius, i * 3.0));
  // The outline takes its colour from the thread's entry. This colour and the no_fill hatching
  // stay set afterwards, so a caller that draws on must set its own again.
  Y_set_color(&window, light);
  if (auto* canvas = drawing()) canvas->polyline(surface_of(window), pen_of(window), outline);
  Y_set_hatching(&window, Y_hatching_type::no_fill);
}

}  // namespace

// Search and claim happen under one hold of the lock, so two new threads cannot take the same
// entry. The mutex is not recursive: never call this while holding it.
int Y_thread_state_index(window_info_type& window) {
  const std::uint32_t me = current_thread_id();
  const std::scoped_lock hold(thread_table_lock);
  int found = 0;
  for (int entry = 1; entry <= window.thread_count; ++entry)
    if (window.thread_data[entry].thread == me) found = entry;
  if (found != 0) return found;
  if (window.thread_count < maximum_drawing_threads) {
    // Entries count from 1, which leaves 0 free to mean "not found" above.
    found = ++window.thread_count;
  } else {
    Y_messagebox("message to Tulm", "SIZE of \"maximum_aantal_threads_voor_Ywin\" to small", message_icon::stop);
    found = maximum_drawing_threads;
  }
  window.thread_data[found].thread = me;
  window.thread_data[found].color = 0;
  window.thread_data[found].pen_style = 0;
  window.thread_data[found].pen_width = 1;
  return found;
}

// Forgets the threads' settings too: a thread that draws afterwards gets a new entry with colour
// 0, style 0 and width 1.
void Y_release_thread_pens(window_info_type& window) {
  const std::scoped_lock hold(thread_table_lock);
  window.thread_data = {};
  window.thread_count = 0;
}

void Y_set_color(window_info_type* window, Y_color colour) {
  if (!window) return;
  const Y_color scaled = Y_night_color(colour);
  auto& entry = window->thread_data[Y_thread_state_index(*window)];
  if (entry.color == scaled) return;
  entry.color = scaled;
  window->text_color = scaled;
}

void Y_set_hatching(window_info_type* window, Y_hatching_type pattern) {
  if (!window) return;
  // Called for its side effect, an entry for this thread; the hatching itself is kept per window.
  Y_thread_state_index(*window);
  window->hatching = pattern;
}

void Y_set_pen_style(window_info_type& window, int style) {
  // Checked before the narrowing cast, which would otherwise turn 256 into a valid 0.
  require(style >= 0 && style <= 5, "A line style other than 0 to 5");
  window.thread_data[Y_thread_state_index(window)].pen_style = static_cast<std::uint8_t>(style);
}

// An inch is 254 tenths of a millimetre, so 127 at 96 dpi gives 48 pixels. Widths that come out
// below one pixel are drawn as 1.
void Y_set_pen_width(window_info_type& window, int width_mm10) {
  window.thread_data[Y_thread_state_index(window)].pen_width =
      std::max(1, mul_div(width_mm10, resolution().dpi_x, 254));
}

void Y_set_write_mode(window_info_type* window, Y_writing_mode_type mode) {
  if (window) window->writing_mode = mode;
}

void Y_draw_line(window_info_type& window, int x1, int y1, int x2, int y2) {
  lines(window, {{to_window(window, x1, y1), to_window(window, x2, y2)}});
}

void Y_draw_polyline(window_info_type& window, std::span<const mm10_point> points) {
  drawing_backend* canvas = drawing();
  if (points.size() < 2 || !canvas) return;
  std::vector<pixel_point> pixels;
  for (const auto& point : points) pixels.push_back(to_window(window, point.x, point.y));
  if (window.hatching == Y_hatching_type::no_fill) {
    canvas->polyline(surface_of(window), pen_of(window), pixels);
    return;
  }
  // Compared in pixels, after conversion: end points that differ in mm10 but share a pixel already
  // count as closed.
  if (pixels.front() != pixels.back()) pixels.push_back(pixels.front());
  canvas->polygon(surface_of(window), pen_of(window), brush_of(window), pixels);
}

void Y_draw_figure(window_info_type& window, int kind, int size, int x, int y, double angle) {
  require(kind >= 0 && kind <= 7, "A symbol kind above 7");
  const int one_pixel = Y_pixels_to_mm10(1, 1, resolution()).x;
  // Half the size, but at least one pixel's worth, so that a size of 0 still gives a visible
  // symbol. Size 5 rounds to 3.
  const int half = std::max(static_cast<int>(std::lround(size * 0.5)), one_pixel);
  const pixel_point low = to_window(window, x - half, y - half);
  const pixel_point high = to_window(window, x + half, y + half);
  const pixel_point centre = to_window(window, x, y);
  const int radius = std::max(1, (high.x - low.x) / 2);
  // The y axis was flipped by to_window, so the top edge comes from `high` and the bottom edge
  // from `low`.
  const pixel_point top_left{low.x, high.y};
  const pixel_point bottom_right{high.x, low.y};
  const pixel_point top_right{high.x, high.y};
  const pixel_point bottom_left{low.x, low.y};
  const auto upright = {std::pair{pixel_point{centre.x, high.y}, pixel_point{centre.x, low.y}},
                        std::pair{pixel_point{low.x, centre.y}, pixel_point{high.x, centre.y}}};
  switch (kind) {
    case 0:
      lines(window,
            {{bottom_left, bottom_right}, {bottom_right, top_right}, {top_right, top_left}, {top_left, bottom_left}});
      break;
    case 1:
      lines(window, {{bottom_left, top_right}, {top_left, bottom_right}});
      lines(window, upright);
      break;
    case 2:
      lines(window, upright);
      break;
    case 3:
      lines(window, {{bottom_left, top_right}, {top_left, bottom_right}});
      break;
    case 4:
      if (auto* canvas = drawing())
        canvas->ellipse(surface_of(window), pen_of(window), brush_of(window),
                        {top_left.x, top_left.y, bottom_right.x + 1, bottom_right.y + 1});
      break;
    case 5:
      quartered_disc(window, centre, radius);
      break;
    // Ring and cross: the inner circle is followed forwards and the outer one, a quarter larger,
    // backwards. Both start and end at 0 degrees, so the two joining edges coincide and one
    // polygon encloses just the band; radius 8 gives a band from 8 to 10.
    case 6: {
      lines(window, upright);
      std::vector<pixel_point> ring;
      for (int i = 0; i <= segments_per_turn; ++i) ring.push_back(on_circle(centre, radius, i * 3.0));
      for (int i = segments_per_turn; i >= 0; --i) ring.push_back(on_circle(centre, 1.25 * radius, i * 3.0));
      polygon(window, pen_of(window), brush_of(window), ring);
      break;
    }
    // An arrowhead with its tip at the centre and sides of twice the radius, 25 degrees to either
    // side of `angle`. The angle thus points from the tip to the base.
    case 7: {
      const pixel_point head[] = {centre, on_circle(centre, 2.0 * radius, angle - 25),
                                  on_circle(centre, 2.0 * radius, angle + 25)};
      polygon(window, pen_of(window), brush_of(window), head);
      break;
    }
  }
}

// For kind 7 the tip goes half a size below y and the base below that, so the arrow points up:
// size 20 at y 100 puts the tip at 90.
void Y_draw_symbol(window_info_type& window, int kind, int size, int x, int y) {
  if (kind == 7)
    Y_draw_figure(window, kind, size, x, y - size / 2, 90);
  else
    Y_draw_figure(window, kind, size, x, y, 0);
}

// The position is stored in pixels, so a later change of the window's height does not move it.
// Right alignment wins when both flags are set.
void Y_set_text_position(window_info_type& window, int x, int y, bool centred, bool right_aligned) {
  const pixel_point at = to_window(window, x, y);
  window.text_x = at.x;
  window.text_y = at.y;
  window.text_alignment = right_aligned ? 2 : centred ? 1 : 0;
}

// The text position does not advance: a second text without a new Y_set_text_position starts from
// the same anchor.
void Y_draw_text(window_info_type& window, std::string_view text) {
  drawing_backend* canvas = drawing();
  if (!canvas) return;
  const text_anchor anchor = window.text_alignment == 2   ? text_anchor::baseline_right
                             : window.text_alignment == 1 ? text_anchor::baseline_centre
                                                          : text_anchor::baseline_left;
  // Any mode but copying combines by exclusive or, so that the same text drawn twice is gone.
  const raster_mode mode =
      window.writing_mode == Y_writing_mode_type::copy_pen ? raster_mode::copy : raster_mode::xor_pen;
  canvas->text(surface_of(window), font_of(window), window.thread_data[Y_thread_state_index(window)].color,
               {window.text_x, window.text_y}, anchor, text, mode, std::nullopt);
}

pixel_point Y_text_extent_pixels(window_info_type& window, std::string_view text) {
  drawing_backend* canvas = drawing();
  return canvas ? canvas->text_extent(font_of(window), text) : pixel_point{};
}

mm10_point Y_text_extent_mm10(window_info_type& window, std::string_view text) {
  if (!drawing()) return {};
  const pixel_point size = Y_text_extent_pixels(window, text);
  const pixel_point mm10 = Y_pixels_to_mm10(size.x, size.y, resolution());
  return {mm10.x, mm10.y};
}

// Each value out of range leaves its setting alone, which lets the functions below change one
// without the other.
void Y_set_font(window_info_type& window, int height, int angle) {
  if (height > 0) window.font_height = height;
  if (angle > no_angle) window.font_angle = angle;
}

void Y_set_font_size_class(window_info_type& window, int size_class) {
  static constexpr int points[] = {5, 10, 6};
  require(size_class >= 0 && size_class <= 2, "A font size class other than 0, 1 or 2");
  // A point is 1/72 inch: class 1, 10 points, gives 13 pixels at 96 dpi.
  Y_set_font(window, mul_div(points[size_class], resolution().dpi_y, 72), no_angle * 10);
}

void Y_select_font_size(window_info_type& window, int height_mm10) {
  // At least 1, because Y_set_font reads 0 as "keep the height".
  Y_set_font(window, std::max(1, Y_mm10_to_pixels(0, height_mm10, resolution()).y), no_angle * 10);
}

void Y_set_font_angle(window_info_type& window, int angle) { Y_set_font(window, -1, angle); }

table_metrics Y_table_text_metrics(const font_spec* font) {
  drawing_backend* canvas = drawing();
  if (!canvas) return {};
  const font_metrics metrics = canvas->metrics(font ? *font : font_spec{});
  constexpr double proportional_widening = 1.09;
  // An average width of 7 in a proportional font becomes 7.63 and counts as 8.
  const int width = metrics.fixed_pitch ? metrics.average_width
                                        : static_cast<int>(std::lround(metrics.average_width * proportional_widening));
  return {std::max(1, width), metrics.height + metrics.external_leading + 1};
}

// Stores results, so it has to run again when the client area or the screen font changes. Partly
// visible columns do not count: 805 pixels at width 8 give 100. The stored line height also serves
// to turn mouse positions into table lines.
void Y_table_fonts(window_info_type& window) {
  if (!window.genmenu) return;
  const font_spec screen_font = Y_screen_font_spec();
  const table_metrics metrics = Y_table_text_metrics(&screen_font);
  auto& table = *window.genmenu;
  table.char_width = metrics.char_width;
  table.line_height = metrics.line_height;
  table.screen_columns = window.client_rect.width() / metrics.char_width;
  table.screen_lines = window.client_rect.height() / metrics.line_height;
}

}  // namespace sombrelk
