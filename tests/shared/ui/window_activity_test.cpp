#include <gtest/gtest.h>

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QWidget>
#include <memory>
#include <vector>

#include "tests/shared/ui/qt_driver.hpp"
#include "ui/window_open.hpp"
#include "ui/window_registry.hpp"
#include "ui/window_services.hpp"

namespace sombrelk {
namespace {

/// A graphic window, in `frame` or in a canvas of its own, that records where it hears the mouse move (tenths of a
/// millimetre, y up) and that shows the cross over itself while it follows the mouse.
struct mouse_follower {
  mouse_follower(window_info_type* frame, std::string_view title) {
    if (!frame) {
      Y_open_window(Y_window_type::Y_mainwindow, nullptr, 0, 100, 100, 1000, 800, 0, 0, title, nullptr, owned_frame,
                    {});
      frame = owned_frame;
    }
    Y_open_window(Y_window_type::Y_singlegraphic, frame, 0, 0, 0, 1000, 1000, window_option::per_mille, 0, title,
                  nullptr, window,
                  [this](window_info_type&, Y_event_type event, std::intptr_t p1, std::intptr_t p2, std::intptr_t,
                         std::intptr_t, std::int32_t&) {
                    if (event == Y_event_type::Y_ev_mouse_move)
                      moves.push_back({static_cast<int>(p1), static_cast<int>(p2)});
                  });
    Y_set_cursor(window, Y_cursortype::cross);
  }
  ~mouse_follower() {
    if (owned_frame) Y_close_window(*owned_frame);
  }
  /// Moves the mouse to a new point of the window; whether the window heard it.
  bool hears_a_move() {
    const std::size_t heard = moves.size();
    ++step;
    const QPointF at(10 + step, 40);
    QWidget* shown = qt_widget(window->hwnd);
    QMouseEvent move(QEvent::MouseMove, at, shown->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(shown, &move);
    return moves.size() > heard;
  }
  Qt::CursorShape pointer() const { return qt_widget(window->hwnd)->cursor().shape(); }

  window_info_type* owned_frame = nullptr;
  window_info_type* window = nullptr;
  std::vector<pixel_point> moves;
  int step = 0;
};

/// Activates the window as the user would, and waits until the toolkit has and the framework heard of it.
void activate(const window_info_type& window) {
  ui_session().backend().activate(window.hwnd);
  EXPECT_TRUE(served_until(
      [&] { return QApplication::activeWindow() == qt_widget(window.hwnd) && Y_foreground_window() == window.hwnd; }));
}

TEST(MouseActivity, OnlyTheWindowsOfTheActiveCanvasFollowTheMouse) {
  ui_session();
  auto first = std::make_unique<mouse_follower>(nullptr, "Hull");
  mouse_follower second(nullptr, "Tanks");

  // The canvas opened last is the active one, with or without a window manager to say so.
  EXPECT_FALSE(first->hears_a_move());
  EXPECT_EQ(first->pointer(), Qt::ArrowCursor) << "the plain arrow over an inactive window";
  EXPECT_EQ(first->window->mouse_x, 0) << "nor does it keep the position";
  EXPECT_TRUE(second.hears_a_move());
  EXPECT_EQ(second.pointer(), Qt::CrossCursor);
  ASSERT_EQ(second.moves.size(), 1U);
  EXPECT_EQ(second.moves[0], (pixel_point{second.window->mouse_x, second.window->mouse_y}));
  EXPECT_GT(second.moves[0].y, 0);

  activate(*first->owned_frame);
  EXPECT_TRUE(first->hears_a_move());
  EXPECT_EQ(first->pointer(), Qt::CrossCursor);
  EXPECT_FALSE(second.hears_a_move());

  // A box of the program takes the activity only while it is shown: its owner has it back afterwards.
  keep_answering_boxes();
  Y_message("Tank 3 is full", message_kind::informative);
  stop_answering_boxes();
  EXPECT_TRUE(first->hears_a_move());

  // A click in a window of the other canvas makes that canvas the active one.
  click_at(second.window->hwnd, 30, 30);
  EXPECT_TRUE(second.hears_a_move());
  EXPECT_FALSE(first->hears_a_move());

  // The canvas that becomes current when the active one closes becomes the active one.
  activate(*first->owned_frame);
  first.reset();
  EXPECT_TRUE(second.hears_a_move());

  // When the user goes to another program, no window of this one follows the mouse.
  activate(*second.owned_frame);
  QApplication::setActiveWindow(nullptr);
  EXPECT_FALSE(second.hears_a_move());
}

TEST(MouseActivity, InAFrameOnlyTheActiveChildFollowsTheMouseWhileTheFrameIsActive) {
  ui_session();
  window_info_type* frame = nullptr;
  Y_open_window(Y_window_type::Y_mdiframe, nullptr, 0, 100, 100, 2000, 1400, 0, 0, "Frame", nullptr, frame, {});
  mouse_follower first(frame, "Hull");
  mouse_follower second(frame, "Tanks");
  ASSERT_TRUE(first.window->is_mdi_child);

  EXPECT_FALSE(first.hears_a_move());
  EXPECT_TRUE(second.hears_a_move()) << "the child opened last is the frame's active one";

  auto* area = qt_widget(frame->hwnd)->findChild<QMdiArea*>();
  area->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(qt_widget(first.window->hwnd)->parentWidget()));
  EXPECT_TRUE(first.hears_a_move());
  EXPECT_FALSE(second.hears_a_move());

  // Another canvas takes the activity from the frame; the frame's active child follows the mouse no longer.
  mouse_follower other(nullptr, "Plan");
  EXPECT_FALSE(first.hears_a_move());
  EXPECT_TRUE(other.hears_a_move());

  activate(*frame);
  EXPECT_TRUE(first.hears_a_move());

  // A click in the other child makes it the frame's active child.
  click_at(second.window->hwnd, 30, 30);
  EXPECT_TRUE(served_until([&] { return frame->active_mdi_child == second.window->hwnd; }));
  EXPECT_TRUE(second.hears_a_move());
  EXPECT_FALSE(first.hears_a_move());
  Y_close_window(*frame);
}

}  // namespace
}  // namespace sombrelk
