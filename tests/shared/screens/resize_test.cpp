// A table window keeps its drawing whole however its size changes.

#include <gmock/gmock.h>

#include <QApplication>
#include <QImage>
#include <QWidget>

#include "screens/settings/frame_spacing.hpp"
#include "screens/table/table_runner.hpp"
#include "settings/store.hpp"
#include "tests/shared/ui/qt_driver.hpp"
#include "ui/table/table_screen.hpp"

namespace sombrelk {
namespace {

// Repeats the two calls because handling an event in one round can post another that only a later
// round picks up.
void settle() {
  for (int i = 0; i < 5; ++i) {
    ui_session().backend().dispatch_pending();
    QApplication::processEvents();
  }
}

QImage window_picture(window_id window) { return qt_widget(window)->window()->grab().toImage(); }

TEST(Screenshot, ATableShrunkAndGrownAgainIsDrawnAsBefore) {
  ui_session();
  Ruvoinstellingen = {};
  Ruvoinstellingen.bouwspanten.gebruik_van_bouwspanten = true;
  frame_spacing_menu frames;
  window_info_type* frame = nullptr;
  QImage before, after, shrunk;
  genmenu_open_window(
      100, 24, "Screen",
      [&](window_info_type& window) {
        // Queued before run_table_screen, which does not return until the Escape. The callback
        // reads frame through a reference, so it sees the window stored by the last argument of
        // genmenu_open_window and not the initial null.
        soon([&] {
          settle();
          QWidget* whole = qt_widget(frame->hwnd)->window();
          // Kept so that the second resize asks for exactly the old size; growing by factors could
          // miss it through integer division, as 100 / 3 * 3 gives 99.
          const QSize size = whole->size();
          before = window_picture(frame->hwnd);
          whole->resize(size.width() / 3, size.height() / 2);
          settle();
          shrunk = window_picture(frame->hwnd);
          whole->resize(size);
          settle();
          after = window_picture(frame->hwnd);
          press_key(window.hwnd, Qt::Key_Escape);
        });
        EXPECT_TRUE(run_table_screen(frames, &window));
      },
      [&](window_info_type& opened) { frame = &opened; });
  // Null images compare equal, so without this check the final comparison could pass with no
  // picture taken.
  ASSERT_FALSE(before.isNull());
  EXPECT_LT(shrunk.width(), before.width());
  ASSERT_EQ(after.size(), before.size());
  before.save("/tmp/h42/before.png");
  after.save("/tmp/h42/after.png");
  EXPECT_TRUE(after == before);
  Ruvoinstellingen = {};
}

}  // namespace
}  // namespace sombrelk
