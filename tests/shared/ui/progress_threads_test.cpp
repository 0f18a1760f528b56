/*
 * Opens a progress window over a real backend window, checks its size and place, and then follows
 * its position through steps from two threads and a position set directly.
 */
#include "ui/detail/progress.hpp"

#include <gtest/gtest.h>

#include <thread>

#include "tests/shared/ui/qt_driver.hpp"
#include "ui/window_registry.hpp"

namespace sombrelk {
namespace {

TEST(ProgressWindow, StandsCentredOverItsWindowAndMovesOnlyForTheGuiThread) {
  window_backend& backend = ui_session().backend();
  window_info_type over;
  over.hwnd = backend.create_window({.title = "Loading", .geometry = {100, 100, 900, 400}});
  const pixel_rect reference = backend.frame_geometry(over.hwnd);
  const window_id bar =
      Y_open_progress_window("Righting arms", 50, 0, 10, {.over = progress_place::over_kind::window, .window = &over});
  ASSERT_NE(bar, window_id::none);
  const pixel_rect shown = backend.client_geometry(bar);
  EXPECT_EQ(shown.width(), reference.width() / 2);
  EXPECT_EQ(shown.left + shown.width() / 2, (reference.left + reference.right) / 2);
  Y_progress_step(bar);
  Y_progress_step(bar);
  // Joined before the position is read, so the worker's step is over by then. Of the three steps
  // made so far only the two from this thread may count, which gives 2.
  std::thread worker([bar] { Y_progress_step(bar); });
  worker.join();
  EXPECT_EQ(Y_progress_position(bar), 2);
  Y_progress_step(window_id::none);  // nothing
  Y_progress_set_position(bar, 7);
  EXPECT_EQ(Y_progress_position(bar), 7);
  Y_progress_caption("Heel 30", bar);
  Y_close_progress_window(bar);
  backend.destroy_window(over.hwnd);
}

}  // namespace
}  // namespace sombrelk
