/*
 * Checks that console output reaches a pipe from a real child process, and that monitors given by
 * a scripted user are summed up correctly.
 */
#include <gmock/gmock.h>

#include <cstdlib>

#include "base/system/console.hpp"
#include "base/system/monitors.hpp"
#include "tests/support/child_process.hpp"
#include "tests/support/scripted_user.hpp"

namespace sombrelk {
namespace {

TEST(Console, ReachesAPipeAtOnce) {
  child_process writer([]() -> int {
    console_write("Grüße, ");
    console_writeln("ship");
    // _Exit flushes no stdio buffers, so the line arrives only if the console functions have
    // already passed it on.
    std::_Exit(0);
  });
  EXPECT_EQ(writer.read_line(), "Grüße, ship");
}

TEST(Monitors, SpanTheVirtualScreenTogether) {
  struct : scripted_user {
    std::vector<monitor_entry> monitors() override {
      return {{false, {-800, 100, 0, 1300}}, {true, {0, 50, 1920, 1130}}};
    }
  } desk;
  EXPECT_THAT(enumerate_monitors(),
              testing::FieldsAre(testing::SizeIs(2), 2, testing::FieldsAre(-800, 50, 1920, 1300)));
}

}  // namespace
}  // namespace sombrelk
