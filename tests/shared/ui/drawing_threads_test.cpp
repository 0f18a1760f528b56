#include "ui/drawing.hpp"

#include <gtest/gtest.h>

#include <thread>

#include "tests/shared/ui/qt_driver.hpp"
#include "ui/colours.hpp"
#include "ui/window_registry.hpp"

namespace sombrelk {
namespace {

constexpr Y_color red = 0x0000FF;
constexpr Y_color blue = 0xFF0000;

class Drawing : public testing::Test {
 protected:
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
  worker.join();
  Y_draw_line(window, 0, 200, 500, 200);
  EXPECT_EQ(at(250, 100), red);
  EXPECT_EQ(at(250, 300), blue);
  EXPECT_EQ(at(250, 200), red);
  EXPECT_EQ(window.thread_count, 2);
}

TEST_F(Drawing, AnOpenFilledFigureIsClosed) {
  Y_set_color(&window, blue);
  Y_set_hatching(&window, Y_hatching_type::solid);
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
  EXPECT_EQ(window.thread_data[Y_thread_state_index(window)].color, Y_palette_color(17));
  EXPECT_EQ(window.hatching, Y_hatching_type::no_fill);
}

}  // namespace
}  // namespace sombrelk
