/*
 * Opens real frames and child windows and drives them through menus, keys and mouse events, then
 * checks what the windows heard and what Qt shows. Every window of the fixture gets the same kind
 * of recording procedure, which notes accelerators and framework commands in one list and can
 * refuse to close for one chosen window. The tests cover arranging and closing children, command
 * routing, the caption lock and the shared menu bars. Two groups outside the fixture check the
 * root window and the conversion of child coordinates. Where Qt deletes widgets later, the pending
 * deletions are run before widgets are counted or a new window is opened.
 */
#include <gtest/gtest.h>

#include <QtCore/qnamespace.h>
#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOption>
#include <QTest>
#include <string>
#include <vector>

#include "tests/shared/ui/qt_driver.hpp"
#include "tests/support/scripted_user.hpp"
#include "ui/detail/framework_commands.hpp"
#include "ui/detail/setup_menu.hpp"
#include "ui/detail/start_options.hpp"
#include "ui/detail/window_menu.hpp"
#include "ui/menus.hpp"
#include "ui/window_open.hpp"
#include "ui/window_registry.hpp"

namespace sombrelk {
namespace {

// An accelerator carries its command in p1 and a framework command carries it in p3, so both are
// kept. The defaulted comparison lets whole lists be compared, which also checks order and number.
struct heard {
  Y_event_type event;
  std::intptr_t p1;
  std::intptr_t p3;
  friend bool operator==(const heard&, const heard&) = default;
};

/// A multi-window frame with its window menu and three children, each of which records the commands it hears.
class FrameWindows : public testing::Test {
 protected:
  void SetUp() override {
    ui_session();
    // Set before the frame is opened, since the tests choose cascade, tile and close all from that
    // menu.
    options.window_menu = true;
    Y_open_window(Y_window_type::Y_mdiframe, nullptr, 0, 100, 100, 2000, 1400, 0, 0, "Frame", &options, frame,
                  recorder());
    // The frame must exist already, because it is passed as the parent. children[0] is opened
    // first and children[2] last.
    for (auto*& child : children)
      Y_open_window(Y_window_type::Y_singlegraphic, frame, 0, 0, 0, 800, 600, window_option::caption, 0, "Child",
                    nullptr, child, recorder());
  }
  // Some tests close the frame themselves, so it is looked up before it is closed.
  void TearDown() override {
    if (is_open(frame)) Y_close_window(*frame);
  }
  window_event_procedure recorder() {
    // The procedure captures the fixture and reads `refusing` at every event, so a test can change
    // its mind between two closes. A result of 0 to the close query refuses it; other windows
    // leave the result as it came.
    return [this](window_info_type& window, Y_event_type event, std::intptr_t p1, std::intptr_t, std::intptr_t p3,
                  std::intptr_t, std::int32_t& result) {
      if (event == Y_event_type::Y_ev_close_query && &window == refusing) result = 0;
      if (event == Y_event_type::Y_ev_accelerator || event == Y_event_type::Y_ev_framework_command)
        commands.push_back({event, p1, p3});
    };
  }
  // Compares addresses only and never reads through `window`, so it can be asked about a window
  // that has already been closed.
  static bool is_open(window_info_type* window) {
    bool found = false;
    Y_for_each_window([&](window_info_type& each) { found = found || &each == window; });
    return found;
  }
  QMdiArea& area() { return *qt_widget(frame->hwnd)->findChild<QMdiArea*>(); }
  // The parent widget is the sub window with its caption and border, so these are the outer
  // rectangles, in the order of `children`.
  std::vector<QRect> child_frames() {
    std::vector<QRect> frames;
    for (auto* child : children) frames.push_back(qt_widget(child->hwnd)->parentWidget()->geometry());
    return frames;
  }

  Y_winopstart_opties_type options;
  window_info_type* frame = nullptr;
  window_info_type* children[3] = {};
  window_info_type* refusing = nullptr;
  std::vector<heard> commands;
};

TEST_F(FrameWindows, ChildrenCascadeAndTileFromTheWindowMenu) {
  ASSERT_EQ(area().subWindowList().size(), 3);
  choose_menu_item(frame->hwnd, window_command::cascade);
  auto frames = child_frames();
  const QPoint step = frames[1].topLeft() - frames[0].topLeft();
  EXPECT_GT(step.x(), 0);
  EXPECT_GT(step.y(), 0);
  // An even cascade has the same step between each pair of neighbours.
  EXPECT_EQ(frames[2].topLeft() - frames[1].topLeft(), step);

  choose_menu_item(frame->hwnd, window_command::tile_vertically);
  frames = child_frames();
  int covered = 0;
  for (std::size_t one = 0; one < frames.size(); ++one) {
    covered += frames[one].width() * frames[one].height();
    // Each pair is compared once, 0-1, 0-2 and 1-2. Without overlap the summed areas equal the
    // area really covered.
    for (std::size_t other = one + 1; other < frames.size(); ++other)
      EXPECT_FALSE(frames[one].intersects(frames[other])) << one << " and " << other;
  }
  const QSize whole = area().viewport()->size();
  // Up to a tenth may stay uncovered, which leaves room for rounding when the area is divided.
  EXPECT_GE(covered, whole.width() * whole.height() * 9 / 10);
}

TEST_F(FrameWindows, CloseAllKeepsOnlyTheChildThatRefuses) {
  // The list holds the last opened first: the second of three is the middle one either way.
  refusing = children[1];
  choose_menu_item(frame->hwnd, window_command::close_all);
  // From the last opened, children[2] closes, children[1] refuses and children[0] must still be
  // closed. Stopping at the refusal would leave children[0] as next sibling.
  EXPECT_EQ(frame->first_child, children[1]);
  EXPECT_EQ(frame->first_child->next_sibling, nullptr);
  // Qt removes an object marked for later deletion only when this event is handled. No event loop
  // runs here, so it is sent by hand before the sub windows are counted.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ASSERT_EQ(area().subWindowList().size(), 1);
  EXPECT_EQ(area().subWindowList()[0]->widget(), qt_widget(children[1]->hwnd));
}

TEST_F(FrameWindows, AFrameWhoseChildRefusesStaysOpen) {
  refusing = children[0];
  // Closes through Qt, as the button in the caption would, and not through Y_close_window.
  qt_widget(frame->hwnd)->close();
  EXPECT_TRUE(is_open(frame));
  // children[0] is the last in the list, so the two before it have closed by the time it refuses.
  // A refused close does not bring them back.
  EXPECT_EQ(frame->first_child, children[0]);
  refusing = nullptr;
  qt_widget(frame->hwnd)->close();
  EXPECT_FALSE(is_open(frame));
}

TEST_F(FrameWindows, AnAcceleratorAndItsMenuItemGiveTheSameCommand) {
  std::int32_t popup = -1;
  // The call fills in `popup`, and the next item needs that number as its parent, so the order is
  // fixed.
  Y_append_menu_item(children[0], nullptr, popup, menu_bar_popup, "&Ship", "", "");
  std::int32_t item = -1;
  Y_append_menu_item(children[0], nullptr, item, popup, "&Keel\tCtrl+K", "Draws the keel", "");
  ASSERT_GE(item, first_free_menu_identity);
  // The item was added through a child but is found on the frame, which carries the menu.
  EXPECT_EQ(Y_find_menu_item(frame, item)->help_text, "Draws the keel");
  // The key is bound by this table and not by the text after the tab in the item's title.
  const accelerator keys[] = {{.key = 'K', .modifiers = control_held, .command = item}};
  Y_push_accelerator(frame, Y_create_accelerator_table(keys));
  press_key(children[0]->hwnd, Qt::Key_K, true);
  choose_menu_item(frame->hwnd, item);
  Y_pop_accelerator();
  // The table has been popped, so this key press must add nothing: the expected list holds two
  // commands for the three actions.
  press_key(children[0]->hwnd, Qt::Key_K, true);
  const std::vector<heard> expected = {{Y_event_type::Y_ev_accelerator, item, 0},
                                       {Y_event_type::Y_ev_framework_command, 0, item}};
  EXPECT_EQ(commands, expected);
}

TEST_F(FrameWindows, AWindowClosedByItsOwnProcedureIsReadUntilTheDispatchEnds) {
  // Under the address sanitizer, a record freed while its event was still being handled is a fault.
  children[2]->event_procedure = [](window_info_type& window, Y_event_type event, std::intptr_t, std::intptr_t,
                                    std::intptr_t, std::intptr_t, std::int32_t& result) {
    // Closing raises events of its own, such as the close query. Returning on all but the
    // character keeps the procedure from closing the window a second time.
    if (event != Y_event_type::Y_ev_char) return;
    Y_close_window(window);
    result = Y_result_close;
  };
  // The key runs the procedure above, which closes the window in the middle of the dispatch.
  // Afterwards children[2] serves only as an address to look for.
  press_key(children[2]->hwnd, Qt::Key_A);
  EXPECT_FALSE(is_open(children[2]));
  EXPECT_TRUE(is_open(frame));
}

TEST_F(FrameWindows, PrintOptionsGoThroughTheOutputHook) {
  window_info_type* asked = nullptr;
  const output_command_hooks previous =
      install_output_command_hooks({.print_options = [&](window_info_type* window) { asked = window; }});
  std::int32_t result = 0;
  Y_handle_framework_command(*children[0], framework_command::print_options, result);
  // Put back before the checks, because the installed hook refers to the local `asked`.
  install_output_command_hooks(previous);
  EXPECT_EQ(asked, children[0]);
  // The command was dealt with by the framework, so the window's own procedure heard nothing.
  EXPECT_TRUE(commands.empty());
}

TEST_F(FrameWindows, AWindowWithTheCaptionLockIsNotDraggedByItsCaption) {
  Y_winopstart_opties_type locked;
  locked.fixed_position = true;
  window_info_type* fixed = nullptr;
  Y_open_window(Y_window_type::Y_singlegraphic, frame, 0, 0, 0, 800, 600, window_option::caption, 0, "Fixed", &locked,
                fixed, recorder());
  const auto sub_of = [](const window_info_type* window) {
    return qobject_cast<QMdiSubWindow*>(qt_widget(window->hwnd)->parentWidget());
  };
  // Makes another window active first, so that the later check on the active window tells
  // something about the press.
  area().setActiveSubWindow(sub_of(children[0]));
  // The event carries the buttons that are held, since a sub window follows the pointer only while
  // the left button is down. `to` counts from the sub window's own corner.
  const auto move_to = [](QMdiSubWindow* sub, QPoint to, Qt::MouseButtons held) {
    QMouseEvent move(QEvent::MouseMove, to, sub->mapToGlobal(to), Qt::NoButton, held, Qt::NoModifier);
    QCoreApplication::sendEvent(sub, &move);
  };
  const auto drag_by_caption = [&](const window_info_type* window) {
    QMdiSubWindow* sub = sub_of(window);
    const QPoint before = sub->pos();
    // A third of the way along and halfway down the caption, clear of the icon on one side and the
    // buttons on the other.
    const QPoint at(sub->width() / 3, sub->style()->pixelMetric(QStyle::PM_TitleBarHeight) / 2);
    // The move without a button comes first because QMdiSubWindow decides from the last hover
    // position what a press will do.
    move_to(sub, at, Qt::NoButton);
    QTest::mousePress(sub, Qt::LeftButton, Qt::NoModifier, at);
    move_to(sub, at + QPoint(40, 30), Qt::LeftButton);
    QTest::mouseRelease(sub, Qt::LeftButton, Qt::NoModifier, at + QPoint(40, 30));
    return sub->pos() - before;
  };
  // Shows that the simulated drag does move an ordinary window; otherwise the zero for the locked
  // one would prove nothing.
  EXPECT_NE(drag_by_caption(children[1]), QPoint()) << "a window without the lock follows its caption";
  EXPECT_EQ(drag_by_caption(fixed), QPoint());
  EXPECT_EQ(area().activeSubWindow(), sub_of(fixed)) << "the press made it active all the same";

  // The caption's buttons still work.
  QMdiSubWindow* sub = sub_of(fixed);
  // Describes the caption to the style as the sub window would, because only the style knows where
  // the minimise button lies. The flags and state decide which buttons there are.
  QStyleOptionTitleBar caption;
  caption.initFrom(sub);
  caption.titleBarFlags = sub->windowFlags();
  caption.titleBarState = static_cast<int>(sub->windowState());
  caption.subControls = QStyle::SC_All;
  caption.rect = QRect(0, 0, sub->width(), sub->style()->pixelMetric(QStyle::PM_TitleBarHeight, &caption, sub));
  const QPoint button =
      sub->style()->subControlRect(QStyle::CC_TitleBar, &caption, QStyle::SC_TitleBarMinButton, sub).center();
  // The hover is needed here too, so that the press is taken as one on the button.
  move_to(sub, button, Qt::NoButton);
  QTest::mouseClick(sub, Qt::LeftButton, Qt::NoModifier, button);
  EXPECT_TRUE(sub->isMinimized());
}

// Gives the titles with their ampersands, in the order of the bar, or an empty list if the window
// has no menu bar.
std::vector<std::string> items_on_bar(window_id window) {
  std::vector<std::string> texts;
  if (auto* bar = qt_widget(window)->findChild<QMenuBar*>())
    for (const QAction* item : bar->actions()) texts.push_back(item->text().toStdString());
  return texts;
}

TEST_F(FrameWindows, TheSharedMenuBarsStandInForTheFramesOwnAndGiveTheirCommands) {
  // Texts and commands run in step: the item at one position must give the command at the same
  // position.
  struct shared_bar {
    Y_menu_bar_choice choice;
    std::vector<std::string> texts;
    std::vector<int> commands;
  };
  using namespace shared_bar_command;
  const shared_bar bars[] = {
      {Y_menu_bar_choice::continue_bar, {"&Continue"}, {continue_work}},
      {Y_menu_bar_choice::editing, {"&Copy", "Cu&t", "&Paste", "&Enter"}, {copy, cut, paste, enter}},
  };
  const std::vector<std::string> own = items_on_bar(frame->hwnd);
  // An empty list would make the later comparison with the restored bar meaningless.
  ASSERT_FALSE(own.empty());
  for (const shared_bar& bar : bars) {
    commands.clear();
    // A child's choice lands on its frame.
    Y_select_menu_bar(children[0], bar.choice);
    EXPECT_EQ(items_on_bar(frame->hwnd), bar.texts);
    std::vector<heard> expected;
    for (const int command : bar.commands) {
      choose_menu_item(frame->hwnd, command);
      expected.push_back({Y_event_type::Y_ev_framework_command, 0, command});
    }
    EXPECT_EQ(commands, expected) << bar.texts[0];
  }

  // Stands ready before the item is chosen, because stopping a calculation asks a question that
  // has to be answered.
  scripted_user user;
  Y_select_menu_bar(frame, Y_menu_bar_choice::calculation);
  EXPECT_EQ(items_on_bar(frame->hwnd), std::vector<std::string>{"&Stop calculation"});
  choose_menu_item(frame->hwnd, setup_command::stop_calculation);
  ASSERT_EQ(user.questions.size(), 1U);
  EXPECT_EQ(user.questions[0].text, "Are you sure that you want to stop the calculation?");

  Y_select_menu_bar(children[1], Y_menu_bar_choice::own);
  // The choice came from another child than before, yet it is the frame's own bar that returns.
  EXPECT_EQ(items_on_bar(frame->hwnd), own);
  choose_menu_item(frame->hwnd, window_command::cascade);

  // A frame that closes while it shows a shared bar leaves the bar whole for the next.
  Y_select_menu_bar(frame, Y_menu_bar_choice::editing);
  Y_close_window(*frame);
  // Lets Qt really delete the closed frame, so that anything deleted along with it is gone before
  // the canvas asks for the same bar.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  window_info_type* canvas = nullptr;
  Y_open_window(Y_window_type::Y_mainwindow, nullptr, 0, 100, 100, 1000, 800, 0, 0, "Canvas", nullptr, canvas,
                recorder());
  commands.clear();
  Y_select_menu_bar(canvas, Y_menu_bar_choice::editing);
  EXPECT_EQ(items_on_bar(canvas->hwnd), bars[1].texts);
  choose_menu_item(canvas->hwnd, paste);
  EXPECT_EQ(commands, (std::vector<heard>{{Y_event_type::Y_ev_framework_command, 0, paste}}));
  Y_close_window(*canvas);
}

TEST(WindowTree, ASecondWindowWithoutParentKeepsTheRoot) {
  ui_session();
  window_info_type* first = nullptr;
  window_info_type* second = nullptr;
  Y_open_window(Y_window_type::Y_mainwindow, nullptr, 0, 0, 0, 1000, 800, 0, 0, "First", nullptr, first, {});
  // Read after the first window opens and compared again after the second, so the check is only
  // that the root does not change.
  window_info_type* const root = Y_root_window();
  Y_open_window(Y_window_type::Y_mainwindow, nullptr, 0, 0, 0, 1000, 800, 0, 0, "Second", nullptr, second, {});
  EXPECT_EQ(Y_root_window(), root);
  EXPECT_EQ(Y_find_window_by_handle(second->hwnd), second);
  EXPECT_EQ(Y_find_window_by_handle(first->hwnd), first);
  Y_close_window(*second);
  Y_close_window(*first);
}

TEST(ChildCoordinates, BecomePerMilleOfTheParent) {
  // Worked for a width of 2000 mm10: x = 50 and width = 100 give 50 / 2000 = 25 and 150 / 2000 =
  // 75 per mille. As percentages, 10 and 10 + 20 become 100 and 300; per mille stay 10 and 30. The
  // right edge is the sum of x and width, not the width alone.
  struct example {
    int x, width;
    std::uint32_t options;
    int per_mille_x, per_mille_right;
  };
  // A parent 200 mm wide; mm10, percentages and per mille.
  for (const auto [x, width, options, left, right] :
       {example{50, 100, 0, 25, 75}, example{10, 20, window_option::percentages, 100, 300},
        example{10, 20, window_option::per_mille, 10, 30}}) {
    const requested_rect got = Y_child_per_mille(x, 0, width, 0, options, {2000, 1000});
    EXPECT_EQ(got.x1, left) << options;
    EXPECT_EQ(got.x2, right) << options;
  }
}

}  // namespace
}  // namespace sombrelk
