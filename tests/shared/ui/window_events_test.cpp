/*
 * Checks how toolkit input becomes framework events, and how message loops, the disabling of
 * windows, window creation and exceptions behave around them. Many tests use recording_window, a
 * registered window whose procedure logs key, character and wheel events and lets the test answer.
 * A loop blocks until its level ends, so whatever ends it is queued with soon() or set up as a
 * timer before Y_message_loop is called. The current window is shared state, which the MessageLoop
 * fixture sets and clears.
 */
#include <gtest/gtest.h>

#include <QtCore/qnamespace.h>
#include <stdexcept>
#include <vector>

#include "tests/shared/ui/qt_driver.hpp"
#include "ui/message_loop.hpp"
#include "ui/units.hpp"
#include "ui/window_open.hpp"
#include "ui/window_registry.hpp"

namespace sombrelk {
namespace {

// Only p3 and p4 are kept: for keys and characters p3 holds the code, for the wheel p4 holds the
// signed notches.
struct received_event {
  Y_event_type event;
  std::intptr_t p3;
  std::intptr_t p4;
  friend bool operator==(const received_event&, const received_event&) = default;
};

/// A framework window that records what its event procedure receives, and answers with `answer`.
struct recording_window {
  explicit recording_window(Y_window_type kind = Y_window_type::Y_singlegraphic, window_info_type* parent = nullptr) {
    window_backend& backend = ui_session().backend();
    record.window_kind = kind;
    record.hwnd = backend.create_window({.title = "Events", .geometry = {20, 20, 220, 170}});
    Y_register_window(record, parent);
    // The procedure captures this, so a recording_window must stay where it was built. It is set
    // after the window is made and registered, so nothing sent before that is recorded.
    record.event_procedure = [this](window_info_type&, Y_event_type event, std::intptr_t, std::intptr_t,
                                    std::intptr_t p3, std::intptr_t p4, std::int32_t& result) {
      // Other events are left out so that whole lists can be compared exactly; answer below still
      // hears every event.
      if (event == Y_event_type::Y_ev_key || event == Y_event_type::Y_ev_char || event == Y_event_type::Y_ev_wheel)
        events.push_back({event, p3, p4});
      if (answer) answer(event, p3, result);
    };
  }
  ~recording_window() {
    Y_unregister_window(record);
    ui_session().backend().destroy_window(record.hwnd);
  }
  window_info_type record;
  std::vector<received_event> events;
  std::function<void(Y_event_type, std::intptr_t, std::int32_t&)> answer;
};

TEST(WindowEvents, ControlCharactersComeAsKeys) {
  recording_window window;
  press_key(window.record.hwnd, Qt::Key_Tab);
  press_key(window.record.hwnd, Qt::Key_Return);
  press_key(window.record.hwnd, Qt::Key_Escape);
  press_key(window.record.hwnd, Qt::Key_B, true);
  press_key(window.record.hwnd, Qt::Key_A);
  press_key(window.record.hwnd, Qt::Key_F2);
  press_key(window.record.hwnd, Qt::Key_PageDown);
  // Each press gives one event. Ctrl+B arrives as control character 2, the letter's place in the
  // alphabet, while a plain A is a character; F2 and Page Down come as key codes 113 and 34.
  const std::vector<received_event> expected = {
      {Y_event_type::Y_ev_key, 9, 0},  {Y_event_type::Y_ev_key, 13, 0},   {Y_event_type::Y_ev_key, 27, 0},
      {Y_event_type::Y_ev_key, 2, 0},  {Y_event_type::Y_ev_char, 'a', 0}, {Y_event_type::Y_ev_key, 113, 0},
      {Y_event_type::Y_ev_key, 34, 0},
  };
  EXPECT_EQ(window.events, expected);
}

TEST(WindowEvents, TheWheelCountsWholeNotches) {
  recording_window window;
  // A notch is 120 units: 60 gives nothing, the next 60 completes one, and -240 gives -2 in a
  // single event.
  turn_wheel(window.record.hwnd, 60);
  EXPECT_TRUE(window.events.empty());
  turn_wheel(window.record.hwnd, 60);
  turn_wheel(window.record.hwnd, -240);
  const std::vector<received_event> expected = {{Y_event_type::Y_ev_wheel, 0, 1}, {Y_event_type::Y_ev_wheel, 0, -2}};
  EXPECT_EQ(window.events, expected);
}

TEST(WheelNotches, KeepTheRestWithItsSign) {
  int rest = 0;
  EXPECT_EQ(Y_wheel_notches(40, rest), 0);
  EXPECT_EQ(Y_wheel_notches(40, rest), 0);
  EXPECT_EQ(Y_wheel_notches(40, rest), 1);
  EXPECT_EQ(rest, 0);
  EXPECT_EQ(Y_wheel_notches(-240, rest), -2);
  EXPECT_EQ(Y_wheel_notches(130, rest), 1);
  EXPECT_EQ(rest, 10);
}

TEST(Units, ConvertTenthsOfAMillimetreAtTheScreensResolution) {
  // 254 tenths of a millimetre are one inch, so 96 pixels at 96 to the inch.
  EXPECT_EQ(Y_mm10_to_pixels(254, 254, {96, 96}).x, 96);
  EXPECT_EQ(Y_pixels_to_mm10(1, 1, {96, 96}).x, 3);  // 2.65 rounds to 3
  EXPECT_EQ(mul_div(-5, 1, 2), -3);                  // halves away from zero
}

class MessageLoop : public testing::Test {
 protected:
  void SetUp() override {
    ui_session();
    window.answer = [](Y_event_type event, std::intptr_t key, std::int32_t& result) {
      if (event == Y_event_type::Y_ev_key && key == 27) result = Y_result_end_level;
    };
    Y_set_current_window(&window.record);
  }
  // The current window must be cleared while the fixture's window still exists, since members are
  // destroyed after TearDown.
  void TearDown() override { Y_set_current_window(nullptr); }
  recording_window window;
};

// Levels count from 0, and -1 means that no loop runs. The inner Escape ends level 1 only, leaving
// the outer at level 0 with a modal count of 1; the last Escape ends that too. Both quit flags
// start as true, so that false shows the loop wrote them.
TEST_F(MessageLoop, EndingALevelEndsOnlyTheInnermost) {
  std::vector<std::string> trace;
  soon([&] {
    trace.push_back("outer " + std::to_string(Y_loop_level()));
    soon([&] { press_key(window.record.hwnd, Qt::Key_Escape); });
    bool inner_quit = true;
    Y_message_loop(inner_quit);
    trace.push_back("inner ended, now " + std::to_string(Y_loop_level()));
    EXPECT_FALSE(inner_quit);
    EXPECT_EQ(window.record.modal_level_count, 1);
    // Queued rather than called, so that it runs only if the outer loop is still handling events.
    soon([&] {
      trace.push_back("outer goes on");
      press_key(window.record.hwnd, Qt::Key_Escape);
    });
  });
  bool quit = true;
  Y_message_loop(quit);
  EXPECT_FALSE(quit);
  EXPECT_EQ(trace, (std::vector<std::string>{"outer 0", "inner ended, now 0", "outer goes on"}));
  EXPECT_EQ(Y_loop_level(), -1);
  EXPECT_EQ(window.record.modal_level_count, 0);
}

TEST_F(MessageLoop, EndingALevelWhenNoneRunsDoesNothing) {
  ASSERT_EQ(Y_loop_level(), -1);
  Y_apply_window_result(window.record, Y_result_end_level);
  press_key(window.record.hwnd, Qt::Key_Escape);
  EXPECT_EQ(Y_loop_level(), -1);
}

TEST_F(MessageLoop, TheLevelCountGoesBackDownWhenTheCurrentWindowChanged) {
  recording_window other(Y_window_type::Y_singlegraphic, &window.record);
  other.answer = window.answer;
  soon([&] {
    Y_set_current_window(&other.record);
    press_key(other.record.hwnd, Qt::Key_Escape);
  });
  bool quit = true;
  Y_message_loop(quit);
  // The count was raised on the window that was current when the loop began, so it must be taken
  // from that one; taking it from the new current window would leave 1 and -1.
  EXPECT_EQ(window.record.modal_level_count, 0);
  EXPECT_EQ(other.record.modal_level_count, 0);
}

TEST_F(MessageLoop, QuittingEndsTheLevelThatRuns) {
  soon([] { ui_session().backend().quit(); });
  bool quit = false;
  Y_message_loop(quit);
  EXPECT_TRUE(quit);
  EXPECT_EQ(Y_loop_level(), -1);
}

TEST_F(MessageLoop, WindowsMadeBeforeALevelAreToldThatTheyAreOpen) {
  int opened = 0;
  // This takes the place of the fixture's procedure, so the loop is ended by the timer instead of
  // by Escape.
  window.record.event_procedure = [&](window_info_type&, Y_event_type event, std::intptr_t, std::intptr_t,
                                      std::intptr_t, std::intptr_t, std::int32_t& result) {
    if (event == Y_event_type::Y_ev_opened) ++opened;
    if (event == Y_event_type::Y_ev_timer) result = Y_result_end_level;
  };
  for (int level = 0; level < 2; ++level) {
    ui_session().backend().set_timer(window.record.hwnd, 1, 1);
    bool quit = true;
    Y_message_loop(quit);
    ui_session().backend().set_timer(window.record.hwnd, 1, 0);
  }
  EXPECT_EQ(opened, 1);
  EXPECT_TRUE(window.record.opened);
}

TEST(MessageBoxes, GiveTheProgramWindowsBackTheStateTheyHad) {
  ui_session();
  recording_window frame(Y_window_type::Y_mainwindow);
  recording_window other_frame(Y_window_type::Y_mdiframe, &frame.record);
  window_backend& backend = ui_session().backend();
  backend.enable(other_frame.record.hwnd, false);  // as an outer dialog leaves it
  bool disabled_during_box = false;
  soon([&] { disabled_during_box = !backend.is_enabled(frame.record.hwnd); }, 1);
  keep_answering_boxes();
  Y_message("Tank 3 is full", message_kind::informative);
  stop_answering_boxes();
  EXPECT_EQ(boxes_answered(), 1);
  EXPECT_TRUE(disabled_during_box);
  EXPECT_TRUE(backend.is_enabled(frame.record.hwnd));
  EXPECT_FALSE(backend.is_enabled(other_frame.record.hwnd));
}

TEST(ProgramWindows, AnInnerDisableAndEnableLeaveTheOuterOnesState) {
  ui_session();
  recording_window frame(Y_window_type::Y_mainwindow);
  window_backend& backend = ui_session().backend();
  Y_set_window_disabling(true);
  // Disables nest: after two disables one enable leaves the frame disabled, and the second brings
  // it back.
  Y_enable_program_windows(false);  // an outer dialog
  Y_enable_program_windows(false);  // a box inside it
  Y_enable_program_windows(true);
  EXPECT_FALSE(Y_window_enabled(&frame.record));
  Y_enable_program_windows(true);
  EXPECT_TRUE(backend.is_enabled(frame.record.hwnd));
  EXPECT_FALSE(Y_window_enabled(nullptr));
}

}  // namespace
}  // namespace sombrelk

namespace sombrelk {
namespace {

TEST(CreatingWindows, TheRecordHearsOfTheSizeWhileTheWindowIsMade) {
  ui_session();
  window_backend& backend = ui_session().backend();
  window_info_type first;
  window_info_type second;
  // Both records are registered before their windows are made, so that events sent during creation
  // find a record to go to.
  Y_register_window(first, nullptr);
  Y_register_window(second, &first);
  Y_create_window(first, {.title = "First", .geometry = {0, 0, 100, 100}});
  const window_id made = Y_create_window(second, {.title = "Second", .geometry = {0, 0, 320, 240}});
  ASSERT_NE(made, window_id::none);
  EXPECT_EQ(second.hwnd, made);
  // Only the first window of a program starts hidden; the second was shown, and measured, while it was made.
  EXPECT_EQ(second.width_px, 320);
  EXPECT_EQ(second.height_px, 240);
  Y_unregister_window(second);
  Y_unregister_window(first);
  backend.destroy_window(made);
  backend.destroy_window(first.hwnd);
}

}  // namespace
}  // namespace sombrelk

namespace sombrelk {
namespace {

TEST(WindowEventsDeathTest, AnExceptionLeavingAnEventProcedureEndsTheProgramWithAReport) {
  // The threadsafe style runs the test program anew for the child process, so that Qt starts there
  // from scratch instead of in a fork of a process that may already have threads.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const auto throw_on_a_key = [] {
    ui_session();
    install_user_port(nullptr);  // the report goes to standard error, not into a box
    window_info_type* canvas = nullptr;
    Y_open_window(Y_window_type::Y_mainwindow, nullptr, 0, 100, 100, 1000, 800, 0, 0, "Tanks", nullptr, canvas,
                  [](window_info_type&, Y_event_type event, std::intptr_t, std::intptr_t, std::intptr_t, std::intptr_t,
                     std::int32_t&) {
                    if (event == Y_event_type::Y_ev_char) throw std::runtime_error("tank 7 has no sounding table");
                  });
    press_key(canvas->hwnd, Qt::Key_A);
  };
  EXPECT_EXIT(throw_on_a_key(), testing::ExitedWithCode(1),
              "Exception thrown from window \"Tanks\": tank 7 has no sounding table");
}

}  // namespace
}  // namespace sombrelk
