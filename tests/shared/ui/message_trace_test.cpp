/*
 * Checks the text that the message trace writes for events on a window. The first test builds
 * events by hand and inspects the fixed-width line that message_trace_line returns; the second
 * sends key presses to an open window and reads the trace back from standard output. The trace
 * switch is shared by the whole program, so the second test puts back the value it found.
 */
#include <gtest/gtest.h>

#include <QtCore/Qt>
#include <string>

#include "tests/shared/ui/qt_driver.hpp"
#include "ui/backend.hpp"
#include "ui/detail/diagnostics.hpp"
#include "ui/window_open.hpp"
#include "ui/window_registry.hpp"

namespace sombrelk {
namespace {

TEST(MessageTrace, ALineNamesTheProcedureTheMessageAndTheWindow) {
  struct trace_case {
    Y_window_type kind;
    backend_event event;
    const char* procedure;  ///< empty: no line
    unsigned message;
  };
  const auto event = [](event_kind kind, mouse_button button = mouse_button::none, int bar = 0, tree_item item = 0) {
    backend_event made;
    made.kind = kind;
    made.button = button;
    made.bar = bar;
    made.item = item;
    return made;
  };
  const trace_case cases[] = {
      {Y_window_type::Y_singlegraphic, event(event_kind::paint), "Ywinchildsysproc:", 15},
      {Y_window_type::Y_scrollgraphic, event(event_kind::button_up, mouse_button::right), "Ywinchildsysproc:", 517},
      {Y_window_type::Y_singlegraphic, event(event_kind::double_click, mouse_button::middle), "Ywinchildsysproc:", 521},
      {Y_window_type::Y_singlegraphic, event(event_kind::scroll, mouse_button::none, 1), "Ywinchildsysproc:", 277},
      {Y_window_type::Y_mainwindow, event(event_kind::character), "ywincanvassysproc:", 258},
      {Y_window_type::Y_mainwindow, event(event_kind::mdi_activated), "ywincanvassysproc:", 546},
      {Y_window_type::Y_treeview, event(event_kind::notification, mouse_button::none, 0, 7),
       "Ywinintermediateclientsysproc:", 78},
      {Y_window_type::Y_listbox, event(event_kind::notification), "Ywinintermediateclientsysproc:", 273},
      {Y_window_type::Y_singlegraphic, event(event_kind::mouse_move), "", 0},
      {Y_window_type::Y_treeview, event(event_kind::mouse_move), "", 0},
      {Y_window_type::Y_mdiframe, event(event_kind::command), "", 0},
      {Y_window_type::Y_singlegraphic, event(event_kind::interprogram), "", 0},
  };
  for (const trace_case& traced : cases) {
    window_info_type window;
    window.window_kind = traced.kind;
    window.hwnd = window_id{4711};
    const std::string line = message_trace_line(window, traced.event);
    // A row without a procedure stands for an event that is not traced; its message number is not
    // looked at.
    if (*traced.procedure == 0) {
      EXPECT_EQ(line, "") << static_cast<int>(traced.event.kind);
      continue;
    }
    // A line has three columns: 40 characters for the procedure, 40 for the message number and 10
    // for the window. The test stops here on another length, because substr would throw on a line
    // that is too short.
    ASSERT_EQ(line.size(), 90U) << line;
    EXPECT_EQ(line.substr(0, 40).find_last_not_of(' ') + 1, std::string(traced.procedure).size()) << line;
    EXPECT_EQ(line.substr(0, std::string(traced.procedure).size()), traced.procedure);
    EXPECT_EQ(std::stoul(line.substr(40, 40)), traced.message) << line;
    // The number's column ends at index 79. stoul skips leading blanks, so it would not notice a
    // number that stands too far left.
    EXPECT_EQ(line[79], std::to_string(traced.message).back()) << "right-aligned: " << line;
    EXPECT_EQ(line.substr(80), "      4711");
  }
}

TEST(MessageTrace, WhileOnTheEventsThatAWindowTakesAreWrittenOut) {
  ui_session();
  window_info_type* canvas = nullptr;
  Y_open_window(Y_window_type::Y_mainwindow, nullptr, 0, 100, 100, 1000, 800, 0, 0, "Traced", nullptr, canvas, {});
  ASSERT_NE(canvas, nullptr);
  const bool was_on = Y_message_trace();

  Y_set_message_trace(true);
  testing::internal::CaptureStdout();
  press_key(canvas->hwnd, Qt::Key_A);
  Y_set_message_trace(false);
  press_key(canvas->hwnd, Qt::Key_B);
  const std::string written = testing::internal::GetCapturedStdout();
  Y_set_message_trace(was_on);
  // Made while the window is still open, since the line is built from its record and handle.
  const std::string typed = message_trace_line(*canvas, backend_event{.kind = event_kind::character});
  Y_close_window(*canvas);

  EXPECT_NE(written.find(typed + "\n"), std::string::npos) << written;
  // The line does not hold the character typed, so a traced B would appear as a second copy of the
  // same text. The first and last match coincide only if there is one.
  EXPECT_EQ(written.find(typed), written.rfind(typed)) << "nothing once the trace is off:\n" << written;
}

}  // namespace
}  // namespace sombrelk
