/*
 * Draws lines, figures and backgrounds in a backend window and reads single pixels back to see
 * what landed where. The fixture fills in a window record by hand, registers it and keeps its
 * surface; drawing goes through the record, reading through the surface. Colour is kept per
 * thread, while hatching is kept in the window record itself. A second group checks how character
 * size and client area give the columns and lines of a table.
 */
#include "ui/drawing.hpp"

#include <gtest/gtest.h>

#include <thread>

#include "tests/shared/ui/qt_driver.hpp"
#include "ui/colours.hpp"
#include "ui/window_registry.hpp"
#include "ui/window_services.hpp"

namespace sombrelk {
namespace {

// The lowest byte of a colour is red and the highest is blue.
constexpr Y_color red = 0x0000FF;
constexpr Y_color blue = 0xFF0000;

class Drawing : public testing::Test {
 protected:
  // The geometry gives edges, so the client area is 300 by 200 pixels. height_px must agree with
  // it, because at() uses it to turn y around.
  void SetUp() override {
    window_backend& backend = ui_session().backend();
    window.hwnd = backend.create_window({.title = "Drawing", .geometry = {10, 10, 310, 210}});
    window.height_px = 200;
    Y_register_window(window, nullptr);
    surface = backend.drawing()->window_surface(window.hwnd);
  }
  void TearDown() override {
    Y_unregister_window(window);
    ui_session().backend().destroy_window(window.hwnd);
  }
  /// The colour at a point in mm10 from the lower left corner.
  Y_color at(int x, int y) {
    // Drawing counts y up from the bottom and pixels count down from the top. At 96 dots an inch y
    // = 100 is about 38 pixels, so row 162 is read.
    const pixel_point pixels = Y_mm10_to_pixels(x, y, Y_screen_resolution());
    return ui_session().backend().drawing()->pixel(surface, {pixels.x, window.height_px - pixels.y});
  }
  window_info_type window;
  surface_id surface = surface_id::none;
};

TEST_F(Drawing, EveryThreadDrawsInItsOwnColour) {
  Y_set_color(&window, red);
  Y_draw_line(window, 0, 100, 500, 100);
  std::thread worker([&] {
    Y_set_color(&window, blue);
    Y_draw_line(window, 0, 300, 500, 300);
  });
  // Joining before the next line keeps the drawing in order: the third line then shows that the
  // worker's blue did not replace this thread's red.
  worker.join();
  Y_draw_line(window, 0, 200, 500, 200);
  EXPECT_EQ(at(250, 100), red);
  EXPECT_EQ(at(250, 300), blue);
  EXPECT_EQ(at(250, 200), red);
  // One entry for each thread that drew; the second line of the main thread adds none.
  EXPECT_EQ(window.thread_count, 2);
}

TEST_F(Drawing, YCountsUpAndExclusiveOrTwiceRestoresTheImage) {
  // Sampled before anything is drawn, so the checks compare with the real background and assume no
  // value for it.
  const Y_color white = at(250, 250);
  Y_set_color(&window, red);
  Y_draw_line(window, 0, 10, 500, 10);
  const pixel_point low = Y_mm10_to_pixels(250, 10, Y_screen_resolution());
  EXPECT_EQ(ui_session().backend().drawing()->pixel(surface, {low.x, window.height_px - low.y}), red);
  EXPECT_EQ(at(250, 500), white);
  Y_set_write_mode(&window, Y_writing_mode_type::xor_pen);
  Y_draw_line(window, 0, 250, 500, 250);
  EXPECT_NE(at(250, 250), white);
  Y_draw_line(window, 0, 250, 500, 250);
  EXPECT_EQ(at(250, 250), white);
  EXPECT_EQ(at(250, 10), red);
}

TEST_F(Drawing, LinesTakeTheThreadsStyleAndWidth) {
  Y_set_color(&window, red);
  Y_set_pen_width(window, 25);  // 2.5 mm is 9 pixels at 96 dots an inch
  Y_draw_line(window, 0, 300, 700, 300);
  // Nine pixels reach four to either side of the centre, and 5 mm10 is about two pixels, so both
  // samples must fall inside the line.
  EXPECT_EQ(at(350, 300 - 5), red);
  EXPECT_EQ(at(350, 300 + 5), red);
  Y_set_pen_width(window, 1);
  Y_set_pen_style(window, 1);  // dashes leave gaps
  Y_draw_line(window, 0, 500, 700, 500);
  int gaps = 0;
  // A step of 3 mm10 is little more than a pixel, so the 234 samples cannot jump over the gaps.
  for (int x = 0; x < 700; x += 3) gaps += at(x, 500) != red;
  EXPECT_GT(gaps, 10);
}

TEST_F(Drawing, TheBackgroundFillsTheWholeWindow) {
  window.background_color = blue;
  Y_fill_background(window);
  EXPECT_EQ(at(3, 3), blue);
  // Column 299 of row 0 is the top right corner, opposite the first sample near the lower left.
  EXPECT_EQ(ui_session().backend().drawing()->pixel(surface, {299, 0}), blue);
}

TEST_F(Drawing, AnOpenFilledFigureIsClosed) {
  Y_set_color(&window, blue);
  Y_set_hatching(&window, Y_hatching_type::solid);
  // The first point is not repeated, so the edge back to it has to be supplied. The slanting edge
  // runs along x + y = 700; the sample at (200, 200) adds up to 400 and lies inside.
  const mm10_point triangle[] = {{100, 100}, {600, 100}, {100, 600}};
  Y_draw_polyline(window, triangle);
  EXPECT_EQ(at(200, 200), blue);
  EXPECT_NE(at(550, 550), blue);
  Y_set_hatching(&window, Y_hatching_type::no_fill);
  const mm10_point one[] = {{700, 700}};
  Y_draw_polyline(window, one);
  EXPECT_NE(at(700, 700), blue);
}

TEST_F(Drawing, AQuarteredDiscLeavesItsOwnColourAndNoFill) {
  Y_build_palette();
  Y_set_hatching(&window, Y_hatching_type::solid);
  Y_draw_figure(window, 5, 200, 400, 400, 0);
  // The figure leaves its last colour in the calling thread's state and resets the hatching,
  // though solid was set before it. A caller that goes on drawing must set both again.
  EXPECT_EQ(window.thread_data[Y_thread_state_index(window)].color, Y_palette_color(17));
  EXPECT_EQ(window.hatching, Y_hatching_type::no_fill);
}

}  // namespace
}  // namespace sombrelk

#include "ui/detail/table_record.hpp"

namespace sombrelk {
namespace {

TEST(TableMetrics, ColumnsAndLinesFitTheClientArea) {
  ui_session();
  const table_metrics proportional = Y_table_text_metrics();
  const font_metrics plain = ui_session().backend().drawing()->metrics({});
  EXPECT_EQ(proportional.line_height, plain.height + plain.external_leading + 1);
  const font_spec fixed{.face = "DejaVu Sans Mono", .fixed_pitch = true};
  const font_metrics fixed_metrics = ui_session().backend().drawing()->metrics(fixed);
  // The font system may give another font when the face is not installed, so the width is compared
  // only if the result really has a fixed pitch.
  if (fixed_metrics.fixed_pitch) {
    EXPECT_EQ(Y_table_text_metrics(&fixed).char_width, fixed_metrics.average_width);
  }
  window_info_type window;
  genmenu_info_type table;
  // No native window is needed here, but the table must be attached first because Y_table_fonts
  // leaves its results in it.
  window.genmenu = &table;
  // The extra 3 and 1 pixels are less than a whole column or line, so the counts must round down
  // to 10 and 7.
  window.client_rect = {0, 0, 10 * proportional.char_width + 3, 7 * proportional.line_height + 1};
  Y_table_fonts(window);
  EXPECT_EQ(table.screen_columns, 10);
  EXPECT_EQ(table.screen_lines, 7);
}

}  // namespace
}  // namespace sombrelk
