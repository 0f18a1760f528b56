#include <gmock/gmock.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "compat/errors.hpp"
#include "compat/program/environment.hpp"
#include "compat/program/lifetime.hpp"
#include "compat/program/time_stamp.hpp"
#include "platform/this_process.hpp"
#include "tests/support/child_process.hpp"

namespace sombrelk {
namespace {

using testing::MatchesRegex;
using testing::Optional;

TEST(Program, AnUncaughtErrorIsReportedAndEndsTheRunWithOne) {
  child_process without_message([] { return run_program([]() -> int { throw ExcepUser(7, ""); }); });
  EXPECT_THAT(without_message.read_line(),
              Optional(MatchesRegex(R"(compat\.exception\.ExcepUser@.*program_test\.cpp\([0-9]+\))")));
  EXPECT_EQ(without_message.wait(), 1);

  child_process with_bad_index([] { return run_program([] { return paramStr(-1).empty() ? 2 : 3; }); });
  EXPECT_THAT(with_bad_index.read_line(), Optional(testing::HasSubstr("): index [4294967295] is out of bounds")));
  EXPECT_EQ(with_bad_index.wait(), 1);

  child_process on_a_thread([] {
    return run_program([] {
      startThread([] { fail_assertion("Adrift"); });
      return 0;
    });
  });
  EXPECT_THAT(on_a_thread.read_line(), Optional(testing::EndsWith("): Adrift")));
  EXPECT_EQ(on_a_thread.wait(), 1);
}

TEST(Program, KnowsWhereItIs) {
  const auto [folder, name] = programFolderAndName();
  EXPECT_EQ(name, "compat_tests");
  EXPECT_TRUE(std::filesystem::equivalent(folder + name, paramStr(0)));
  EXPECT_EQ(fullPath("Gone\\..\\./Ship.frames"), std::filesystem::current_path() / "Ship.frames");
}

TEST(RunCommand, PassesArgumentsWithoutAShell) {
  child_process echo([] { return runCommand("printf", R"("<%s>" "a  b" $HOME;x "")"); });
  EXPECT_EQ(echo.read_line(), "<a  b><$HOME;x><>");
  EXPECT_EQ(runCommand("", "sh -c \"exit 3\""), 3);
  EXPECT_EQ(runCommand("", "no-such-program-anywhere"), -1);
}

TEST(EnvironmentWatch, GivesWhatASearchGivesAfterEveryKindOfChange) {
  constexpr const char* watched = "SOMBRELK_WATCHED";
  platform::environment_watch watch(watched);
  const auto agrees = [&](const char* step) {
    const char* found = std::getenv(watched);
    const char* seen = watch.value();
    ASSERT_EQ(found == nullptr, seen == nullptr) << step;
    if (found) {
      EXPECT_STREQ(seen, found) << step;
    }
  };
  unsetenv(watched);
  agrees("never set");
  setenv(watched, "Asia/Kolkata", 1);
  agrees("added");
  setenv(watched, "UTC", 1);
  agrees("set again");
  setenv(watched, "", 1);
  agrees("set empty");
  setenv("SOMBRELK_OTHER_1", "1", 1);
  setenv("SOMBRELK_OTHER_2", "2", 1);
  unsetenv(watched);
  agrees("removed after others were added");
  // As many entries as before, and the last the very same text: only an entry in the middle tells.
  unsetenv("SOMBRELK_OTHER_1");
  unsetenv("SOMBRELK_OTHER_2");
  setenv(watched, "UTC", 1);
  setenv("SOMBRELK_OTHER_2", "2", 1);
  agrees("put back in the middle");
  // An entry that the program owns may be rewritten in place.
  static char entry[] = "SOMBRELK_WATCHED=abc";
  putenv(entry);
  agrees("put");
  entry[sizeof "SOMBRELK_WATCHED"] = 'x';
  agrees("rewritten in place");
  unsetenv(watched);
  unsetenv("SOMBRELK_OTHER_2");
  agrees("removed");
}

// The heap that is given back on a thread of its own is back when the waiting ends, and the waiting ends at once when
// nothing is being given back.
TEST(FreedHeap, GivenBackAsideIsBackWhenWaitedFor) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "the sanitizer's heap keeps what is freed for a while";
#endif
  platform::wait_for_freed_heap_given_back();
  platform::keep_freed_heap(std::size_t{1} << 30);
  for (int round = 0; round < 2; ++round) {
    // Small blocks, each touched, freed with one kept at the end so that the free pages lie inside the heap.
    std::vector<std::unique_ptr<char[]>> blocks(16384);
    for (auto& block : blocks) {
      block = std::make_unique<char[]>(4096);
      std::fill_n(block.get(), 4096, 'x');
    }
    const auto last = std::make_unique<char[]>(64);
    const double full = platform::resident_megabytes();
    blocks.clear();
    EXPECT_GT(platform::resident_megabytes(), full - 16) << "the heap gave its pages back by itself";
    platform::start_giving_freed_heap_back();
    platform::wait_for_freed_heap_given_back();
    EXPECT_LT(platform::resident_megabytes(), full - 48) << "round " << round;
  }
  platform::keep_freed_heap(128 * 1024);
}

TEST(TimeStamp, IsLocalTimeAndCountsRealSeconds) {
  setenv("TZ", "Europe/Amsterdam", 1);
  using namespace std::chrono;
  const auto stamp_at = [](sys_time<milliseconds> utc) { return fileTimeToTimeStamp(FILETIME::from_system_time(utc)); };
  const sys_days clocks_go_forward = 2024y / March / 31;

  const auto before = stamp_at(clocks_go_forward - 61min + 250ms);
  const auto after = stamp_at(clocks_go_forward + 1h);
  EXPECT_EQ(before, (TimeStamp{true, true, 2024, 3, 30, 23, 59, 0, 250, 6}));
  EXPECT_EQ(after.hour, 3);
  EXPECT_EQ(elapsedSeconds(before, after), 121 * 60 - 0.25);
  EXPECT_EQ(elapsedDays(after, before), -1);

  const auto beyond = fileTimeToTimeStamp(FILETIME::from_ticks(UINT64_MAX));
  EXPECT_EQ(beyond, TimeStamp());
  EXPECT_EQ(elapsedSeconds(before, beyond), 0);
  unsetenv("TZ");
}

}  // namespace
}  // namespace sombrelk
