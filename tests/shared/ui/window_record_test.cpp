#include "ui/window_record.hpp"

#include <gtest/gtest.h>

#include <limits>

#include "ui/start_options.hpp"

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
  EXPECT_EQ(result, 7);
  window.event_procedure = [](window_info_type&, Y_event_type event, std::intptr_t, std::intptr_t, std::intptr_t p3,
                              std::intptr_t, std::int32_t& answer) { answer = static_cast<int>(event) * 100 + p3; };
  call_window_event_procedure(window, Y_event_type::Y_ev_key, 0, 0, 9, 0, result);
  EXPECT_EQ(result, 309);
}

}  // namespace
}  // namespace sombrelk
