/*
 * Opens real windows through the framework and checks three behaviours: which manual topic F1
 * opens, which window counts as the focus window, and how a double-buffered window is painted. The
 * tests share open() and close the windows they made, which matters to the focus test, where
 * closing the last window must leave no focus window. The help tests also put a scripted user in
 * place of the window's port and read the pages it was asked for.
 */
#include <gtest/gtest.h>

#include <QtCore/qnamespace.h>
#include <QTest>
#include <QWidget>
#include <string>
#include <vector>

#include "base/program/manual_topics.hpp"
#include "tests/shared/ui/qt_driver.hpp"
#include "tests/support/scripted_user.hpp"
#include "ui/detail/progress.hpp"
#include "ui/detail/table_record.hpp"
#include "ui/qt/qt_backend.hpp"
#include "ui/window_open.hpp"
#include "ui/window_registry.hpp"

namespace sombrelk {
namespace {

// Frames get an offset of 100 and a size of 1600 by 1000, other kinds start at 0, 0 with 1000 by
// 1000. Y_open_window hands the new record back through its window argument, which is null until
// then.
window_info_type* open(Y_window_type kind, window_info_type* parent, std::uint32_t options = 0,
                       window_event_procedure procedure = {}) {
  window_info_type* window = nullptr;
  const bool frame = kind == Y_window_type::Y_mainwindow || kind == Y_window_type::Y_mdiframe;
  Y_open_window(kind, parent, 0, frame ? 100 : 0, frame ? 100 : 0, frame ? 1600 : 1000, frame ? 1000 : 1000, options, 0,
                "Help", nullptr, window, std::move(procedure));
  return window;
}

/// The session comes first, so that the scripted user, not the window's port, hears what the program shows.
struct session_first {
  session_first() { ui_session(); }
};

// Base classes are built before members, so session_first has started the session by the time the
// scripted user is built; making it a member declared after user would turn that order round.
class ContextHelp : public testing::Test, private session_first {
 protected:
  // The push here and the pop in TearDown must stay paired, or the topic would still be on top in
  // the next test.
  void SetUp() override { push_manual_topic("stability", true); }
  void TearDown() override { pop_manual_topic(); }
  scripted_user user;
};

TEST_F(ContextHelp, F1InACanvasOpensTheTopicOfTheScreenOnTop) {
  window_info_type* canvas = open(Y_window_type::Y_mainwindow, nullptr);
  window_info_type* child = open(Y_window_type::Y_singlegraphic, canvas);
  press_key(child->hwnd, Qt::Key_F1);
  press_key(canvas->hwnd, Qt::Key_F1);
  press_key(child->hwnd, Qt::Key_F1, true);
  EXPECT_EQ(user.manual_pages, (std::vector<std::string>(2, current_manual_topic()))) << "Ctrl+F1 asks for none";
  Y_set_input_blocked(*canvas, true, false);
  press_key(child->hwnd, Qt::Key_F1);
  EXPECT_EQ(user.manual_pages.size(), 2U) << "a busy canvas gives no help";
  Y_set_input_blocked(*canvas, false, false);
  Y_close_window(*canvas);
}

TEST_F(ContextHelp, ATableInAFramesWindowOpensItsOwnTopic) {
  window_info_type* frame = open(Y_window_type::Y_mdiframe, nullptr);
  window_info_type* child = open(Y_window_type::Y_singlegraphic, frame);
  ASSERT_TRUE(child->is_mdi_child);
  genmenu_info_type table;
  table.manual_topic = "loading";
  child->genmenu = &table;
  // The same key meets three states of the table: flag clear with a topic, flag set with a topic,
  // flag set with an empty topic. Only the second opens the table's own page.
  press_key(child->hwnd, Qt::Key_F1);
  table.state_flags[has_manual_topic] = true;
  press_key(child->hwnd, Qt::Key_F1);
  table.manual_topic.clear();
  press_key(child->hwnd, Qt::Key_F1);
  // The record points at a local table, so it is detached before the ASSERT below can leave the
  // test early.
  child->genmenu = nullptr;
  ASSERT_EQ(user.manual_pages.size(), 3U);
  EXPECT_EQ(user.manual_pages[0], current_manual_topic()) << "a table without a topic of its own";
  EXPECT_TRUE(user.manual_pages[1].ends_with(".html#loading")) << user.manual_pages[1];
  EXPECT_EQ(user.manual_pages[2], current_manual_topic()) << "an empty topic is none";
  Y_close_window(*frame);
}

TEST(FocusWindow, IsTheWindowOpenedLastOrFocusedSinceAndThenTheParentOfOneThatCloses) {
  ui_session();
  window_backend& backend = ui_session().backend();
  window_info_type* first = open(Y_window_type::Y_mainwindow, nullptr);
  EXPECT_EQ(Y_focus_window(), first);
  window_info_type* child = open(Y_window_type::Y_singlegraphic, first);
  EXPECT_EQ(Y_focus_window(), child);
  window_info_type* second = open(Y_window_type::Y_mainwindow, nullptr);
  EXPECT_EQ(Y_focus_window(), second);
  QWidget* shown = qt_widget(first->hwnd);
  // The toolkit reports activation through its event loop, so the test waits for it before giving
  // the child the focus.
  shown->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(shown));
  backend.set_focus(child->hwnd);
  EXPECT_EQ(Y_focus_window(), child);
  // A progress window stands centred over the focus window.
  const window_id bar = Y_open_progress_window("Heeling", 50, 0, 10, {.over = progress_place::over_kind::focus_window});
  const pixel_point corner = backend.to_screen(child->hwnd, {0, 0});
  const pixel_rect placed = backend.client_geometry(bar);
  EXPECT_EQ(placed.width(), backend.client_geometry(child->hwnd).width() / 2);
  // Both halves are whole-number divisions, which can each drop half a pixel, so one pixel of
  // difference is allowed.
  EXPECT_NEAR(placed.left + placed.width() / 2, corner.x + backend.client_geometry(child->hwnd).width() / 2, 1);
  Y_close_progress_window(bar);
  // Focus falls to the child's parent, although the second canvas is still open.
  Y_close_window(*child);
  EXPECT_EQ(Y_focus_window(), first);
  Y_close_window(*second);
  Y_close_window(*first);
  EXPECT_EQ(Y_focus_window(), nullptr);
}

TEST(Painting, ADoubleBufferedWindowPaintsItsMemoryImageOntoTheWindow) {
  ui_session();
  window_backend& backend = ui_session().backend();
  drawing_backend& drawing = *backend.drawing();
  const Y_color red = Y_color_of(255, 0, 0);
  int paints = 0;
  window_info_type* canvas = open(Y_window_type::Y_mainwindow, nullptr, window_option::double_buffered,
                                  [&](window_info_type& window, Y_event_type event, std::intptr_t, std::intptr_t,
                                      std::intptr_t, std::intptr_t, std::int32_t&) {
                                    if (event != Y_event_type::Y_ev_paint) return;
                                    ++paints;
                                    // Drawn into the memory image only, so red at 20, 20 on the
                                    // window shows that the image was copied there.
                                    drawing.rectangle(window.memory_dc, {.color = red},
                                                      {.kind = brush_kind::solid, .color = red}, {10, 10, 30, 30});
                                  });
  ASSERT_NE(canvas->memory_dc, surface_id::none) << "made when the window got its size";
  const surface_id shown = drawing.window_surface(canvas->hwnd);
  EXPECT_EQ(drawing.surface_size(canvas->memory_dc), drawing.surface_size(shown));
  // What is drawn between paints stays in the memory image, and the next paint starts from the background.
  const Y_color blue = Y_color_of(0, 0, 255);
  drawing.rectangle(canvas->memory_dc, {.color = blue}, {.kind = brush_kind::solid, .color = blue}, {40, 40, 60, 60});
  EXPECT_NE(drawing.pixel(shown, {50, 50}), blue);
  backend.invalidate(canvas->hwnd, std::nullopt);
  backend.update_now(canvas->hwnd);
  EXPECT_GE(paints, 1);
  EXPECT_EQ(drawing.pixel(shown, {20, 20}), red);
  EXPECT_NE(drawing.pixel(shown, {50, 50}), blue);
  // Both surfaces show the same background here: the paint cleared the blue from the memory image
  // before copying it.
  EXPECT_EQ(drawing.pixel(shown, {50, 50}), drawing.pixel(canvas->memory_dc, {50, 50}));

  // A window whose painting is held back is not painted, but remembers that it is due.
  canvas->paint_suspended = true;
  // The toolkit may paint more often than asked, so the count is compared with its value before
  // the call, not with a fixed number.
  const int before = paints;
  backend.invalidate(canvas->hwnd, std::nullopt);
  backend.update_now(canvas->hwnd);
  EXPECT_EQ(paints, before);
  EXPECT_TRUE(canvas->paint_pending);
  canvas->paint_suspended = false;

  // A new size gives a new memory image of that size.
  const surface_id old_memory = canvas->memory_dc;
  const pixel_rect client = backend.client_geometry(canvas->hwnd);
  backend.set_geometry(canvas->hwnd, {client.left, client.top, client.right + 40, client.bottom});
  EXPECT_NE(canvas->memory_dc, old_memory);
  EXPECT_EQ(drawing.surface_size(canvas->memory_dc).x, client.width() + 40);
  Y_close_window(*canvas);
}

}  // namespace
}  // namespace sombrelk
