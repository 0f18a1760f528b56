/*
 * Pins the starting values of the window, start option and table records, and the way an event
 * reaches a window's procedure. The records are built on their own, without a Qt session.
 */
#include "ui/detail/window_record.hpp"

#include <gtest/gtest.h>

#include <limits>

#include "ui/detail/start_options.hpp"

namespace sombrelk {
namespace {

TEST(WindowRecord, StartsWithItsDefaults) {
  const window_info_type window;
  EXPECT_EQ(window.magic, 16904432u);
  EXPECT_TRUE(window.name.empty());
  EXPECT_EQ(window.scale, std::numeric_limits<double>::max());
  EXPECT_EQ(window.aspect_ratio, std::numeric_limits<double>::max());
  EXPECT_FALSE(window.opened);
  EXPECT_TRUE(window.arrow_keys_move_cursor && window.close_on_request && window.quit_on_destroy && window.pixel_paint);
  EXPECT_EQ(window.genmenu, nullptr);
  EXPECT_TRUE(is_valid_window_record(&window));
  // A null pointer is answered with false rather than read.
  EXPECT_FALSE(is_valid_window_record(nullptr));

  const Y_winopstart_opties_type options;
  EXPECT_EQ(options.left, -10000);
  EXPECT_EQ(options.height, -10000);
  EXPECT_EQ(options.background_color, 16777215u);
}

TEST(WindowRecord, AWindowWithoutProcedureLeavesTheResultAlone) {
  window_info_type window;
  std::int32_t result = 7;
  call_window_event_procedure(window, Y_event_type::Y_ev_key, 0, 0, 9, 0, result);
  // Without a procedure nothing writes the result, so the caller's 7 stays.
  EXPECT_EQ(result, 7);
  window.event_procedure = [](window_info_type&, Y_event_type event, std::intptr_t, std::intptr_t, std::intptr_t p3,
                              std::intptr_t, std::int32_t& answer) { answer = static_cast<int>(event) * 100 + p3; };
  call_window_event_procedure(window, Y_event_type::Y_ev_key, 0, 0, 9, 0, result);
  // Y_ev_key has the value 3, so with p3 at 9 the procedure gives 3 * 100 + 9 = 309, which shows
  // that event and p3 both arrive.
  EXPECT_EQ(result, 309);
}

}  // namespace
}  // namespace sombrelk

#include "ui/detail/table_record.hpp"

namespace sombrelk {
namespace {

TEST(TableRecord, StartsWithItsDefaults) {
  const genmenu_info_type table;
  // The table starts outside any loop: -1 is also what Y_loop_level() returns when none runs.
  EXPECT_EQ(table.loop_level, -1);
  EXPECT_EQ(table.highlight_column, -1);
  EXPECT_EQ(table.highlight_width, -1);
  EXPECT_EQ(table.highlight_line, -1);
  EXPECT_EQ(table.drag_line_x, -1);
  EXPECT_EQ(table.drag_start_column, -1);
  EXPECT_EQ(table.selection.process.fifth, -1);
  EXPECT_EQ(table.selection.process.sixth, -1);
  EXPECT_EQ(table.text_line, 1);
  EXPECT_EQ(table.text_column, 1);
  EXPECT_EQ(table.busy_character, 255);
  EXPECT_EQ(table.grid_column_limit, std::numeric_limits<std::int32_t>::max());
  EXPECT_TRUE(table.rows_changed && table.columns_changed && table.cells_changed);
  // Flags 1 to 3 start set and flag 4 clear, so a record with all its flags cleared is not the
  // same as a fresh one.
  EXPECT_TRUE(table.state_flags[1] && table.state_flags[2] && table.state_flags[3]);
  EXPECT_FALSE(table.state_flags[4]);
  EXPECT_TRUE(table.command_keys.empty());
}

}  // namespace
}  // namespace sombrelk
