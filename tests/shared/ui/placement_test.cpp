/*
 * Checks how a requested rectangle becomes a place in pixels, and also how the cursor is switched
 * and how much client area the bars leave. The placement tests open no window: requested() fills a
 * bare window_info_type, and Y_window_placement works from that record and the area passed in.
 * Requests count upwards from the lower edge while pixels count downwards, so the vertical values
 * are turned over on the way.
 */
#include "ui/detail/placement.hpp"

#include "ui/window_services.hpp"

#include <gtest/gtest.h>

namespace sombrelk {
namespace {

// The corner is not at zero, so a result that leaves out the area's own offset shows up.
constexpr pixel_rect area{100, 50, 1700, 1050};  // 1600 × 1000

// The unit is the number of parts that the area is divided into, such as 100 or 1000; with 0 the
// request is in pixels. The first corner is the lower left one.
window_info_type requested(int x1, int y1, int x2, int y2, int unit, Y_window_layout_type layout) {
  window_info_type window;
  window.window_kind = Y_window_type::Y_singlegraphic;
  window.requested = {x1, y1, x2, y2};
  window.position_unit = unit;
  window.window_layout = layout;
  return window;
}

TEST(Placement, PartsOfTheAreaCountFromItsLowerLeftCorner) {
  auto window = requested(0, 0, 500, 500, 1000, Y_window_layout_type::as_requested);
  const auto place = Y_window_placement(window, false, area);
  EXPECT_EQ(place.width, 800);
  EXPECT_EQ(place.height, 500);
  EXPECT_EQ(place.x, area.left);
  EXPECT_EQ(place.y, area.bottom - 500);
}

TEST(Placement, PercentagesCountUpFromTheBottom) {
  auto window = requested(10, 20, 60, 80, 100, Y_window_layout_type::as_requested);
  const auto place = Y_window_placement(window, false, {0, 0, 1000, 500});
  EXPECT_EQ(place.x, 100);
  EXPECT_EQ(place.x + place.width, 600);
  // The upper edge lies 80 per cent up, at 500 - 400 = 100, and the lower edge 20 per cent up, at
  // 500 - 100 = 400.
  EXPECT_EQ(place.y, 100);
  EXPECT_EQ(place.y + place.height, 400);
}

TEST(Placement, AnInchIs254TenthsOfAMillimetre) {
  EXPECT_EQ(Y_mm10_to_pixels(254, 508, {96, 96}), (pixel_point{96, 192}));
  // The two resolutions differ here, so exchanged axes would be noticed.
  EXPECT_EQ(Y_pixels_to_mm10(96, 120, {96, 120}), (pixel_point{254, 254}));
}

TEST(Placement, PixelsAreCutAtTheTopOfAPlainParent) {
  window_info_type parent;
  auto window = requested(10, 900, 210, 1200, 0, Y_window_layout_type::as_requested);
  window.parent = &parent;
  const auto place = Y_window_placement(window, false, area);
  EXPECT_EQ(place.x, 110);
  EXPECT_EQ(place.y, area.top);
  // The top would come at 1050 - 300 - 900 = -150, which is 200 above the area; those 200 are
  // taken off the height and 100 remain.
  EXPECT_EQ(place.height, 300 - (area.top - (area.bottom - 300 - 900)));
}

TEST(Placement, LayoutModesCentreFillOrLeaveItToTheSystem) {
  window_info_type parent;
  parent.window_kind = Y_window_type::Y_mdiframe;
  auto centred = requested(0, 0, 400, 200, 0, Y_window_layout_type::centred);
  centred.parent = &parent;
  auto place = Y_window_placement(centred, true, area);
  // This gives 700, which leaves 600 pixels free on either side of the window.
  EXPECT_EQ(place.x, (100 + 1700 - 400) / 2);
  EXPECT_EQ(place.y, (50 + 1050 - 200) / 2);

  auto filled = requested(0, 0, 400, 200, 0, Y_window_layout_type::whole_area);
  place = Y_window_placement(filled, true, area);
  EXPECT_EQ(place.width, 1600);
  EXPECT_EQ(place.y, area.top);

  auto position = requested(0, 0, 400, 200, 0, Y_window_layout_type::system_position);
  position.parent = &parent;
  place = Y_window_placement(position, true, area);
  EXPECT_TRUE(place.system_position);
  EXPECT_FALSE(place.system_size);
  EXPECT_EQ(place.width, 400);
  auto size = requested(0, 0, 400, 200, 0, Y_window_layout_type::system_size);
  size.parent = &parent;
  place = Y_window_placement(size, true, area);
  EXPECT_TRUE(place.system_size);
  EXPECT_FALSE(place.system_position);
  // The same record with the second argument false: the size is then not left to the system,
  // whatever the layout asks.
  EXPECT_FALSE(Y_window_placement(size, false, area).system_size);
}

TEST(Placement, AButtonKeepsTheAspectOfItsFirstPlacement) {
  Y_set_aspect_switch(true);
  auto button = requested(0, 0, 100, 100, 1000, Y_window_layout_type::as_requested);
  button.window_kind = Y_window_type::Y_button;
  button.style = style_keep_aspect;
  // The first placement stores height divided by width in the record, so the order of the two
  // calls matters.
  EXPECT_EQ(Y_window_placement(button, false, area).height, 100);
  EXPECT_DOUBLE_EQ(button.aspect_ratio, 100.0 / 160);
  // Without the stored ratio the height would be 100 parts of 2000 pixels, which is 200.
  const auto wider = Y_window_placement(button, false, {0, 0, 1600, 2000});
  EXPECT_EQ(wider.height, 100);  // 160 × 0.625
  Y_set_aspect_switch(false);
}

}  // namespace
}  // namespace sombrelk

namespace sombrelk {
namespace {

TEST(Cursor, NoneBringsThePreviousKindBackOnce) {
  window_info_type window;
  Y_set_cursor(&window, Y_cursortype::hourglass);
  EXPECT_EQ(window.cursor_index, Y_cursortype::hourglass);
  EXPECT_EQ(window.previous_cursor, Y_cursortype::arrow);
  // Asking for the kind already shown must not make it the previous one too, or the hourglass
  // could not be left again.
  Y_set_cursor(&window, Y_cursortype::hourglass);
  EXPECT_EQ(window.previous_cursor, Y_cursortype::arrow);
  Y_set_cursor(&window, Y_cursortype::none);
  EXPECT_EQ(window.cursor_index, Y_cursortype::arrow);
  Y_set_cursor(&window, Y_cursortype::none);
  EXPECT_EQ(window.cursor_index, Y_cursortype::arrow);
}

TEST(UsableArea, LeavesOutTheBars) {
  window_info_type window;
  window.client_rect = {0, 0, 400, 300};
  window.statusbar_hwnd = static_cast<window_id>(1);
  window.toolbar_hwnd = static_cast<window_id>(2);
  // The status bar takes 20 from the bottom, 300 - 20 = 280, and the toolbar 30 from the top.
  EXPECT_EQ(Y_usable_client_rect(window, 20, 30), (pixel_rect{0, 30, 400, 280}));
  window.toolbar_options = 1;
  // With this option the toolbar's 30 pixels come off the left side instead of the top.
  EXPECT_EQ(Y_usable_client_rect(window, 20, 30), (pixel_rect{30, 0, 400, 280}));
}

}  // namespace
}  // namespace sombrelk
