/*
 * Checks that run_program returns only after the threads started within it have ended, nested ones
 * included, and that startThread answers the system's own number for the thread.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <thread>

#include "compat/program/lifetime.hpp"
#include "compat/program/random.hpp"

namespace sombrelk {
namespace {

TEST(StartThread, IsWaitedForAndHasItsOwnRandomSequence) {
  constexpr double first_after_5489 = 3499211612 / 4294967296.0;
  double drawn = 0;
  seedRandom(5489);
  run_program([&] {
    startThread([&] {
      // The delay normally lets the program's body return before the inner thread starts, so a
      // late start is covered too.
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      startThread([&] {
        seedRandom(5489);
        drawn = randomReal();
      });
    });
    return 0;
  });
  EXPECT_EQ(drawn, first_after_5489);
  // Seeding and drawing in the other thread left this thread's sequence at its first number.
  EXPECT_EQ(randomReal(), first_after_5489);
}

TEST(StartThread, AnswersTheNumberByWhichTheSystemKnowsTheThread) {
  std::uint32_t answered = 0;
  std::uint32_t own = 0;
  run_program([&] {
    answered = startThread([&] { own = gettid(); });
    return 0;
  });
  EXPECT_EQ(answered, own);
}

}  // namespace
}  // namespace sombrelk
