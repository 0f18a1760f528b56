/*
 * Shows that a thread starts without a wave, that set_thread_wave returns the wave it replaces,
 * and that a thread given another's reference writes into that wave: the 4 set inside is found by
 * the main thread after the join.
 */
#include "settings/thread_wave.hpp"

#include <gtest/gtest.h>

#include <thread>

namespace sombrelk {
namespace {

TEST(ThreadWave, IsEachThreadsOwnUntilItIsHandedOn) {
  set_thread_wave({.met_golf = true, .golf_amplitude = 2});
  auto* const main_wave = thread_wave_reference();

  std::jthread([main_wave] {
    EXPECT_EQ(thread_wave_reference(), nullptr);
    EXPECT_FALSE(set_thread_wave({.met_golf = true, .golf_amplitude = 3}).met_golf);
    EXPECT_EQ(set_thread_wave({}).golf_amplitude, 3);
    EXPECT_EQ(main_wave->golf_amplitude, 2);

    set_thread_wave_reference(main_wave);
    set_thread_wave({.golf_amplitude = 4});
  }).join();

  EXPECT_EQ(set_thread_wave({}).golf_amplitude, 4);
}

}  // namespace
}  // namespace sombrelk
