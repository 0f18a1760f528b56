/*
 * Four threads, released together by a latch, ask for the forces of a set that is not loaded yet;
 * one message about the missing table proves that they shared one load.
 */
#include <latch>
#include <thread>

#include "tests/shared/stability/moored_barge.hpp"

namespace sombrelk {
namespace {

TEST_F(MooredBarge, ThreadsThatFindTheSetUnloadedShareOneLoad) {
  add_chain({0, 0, 0, 1}, {100, 0, -36, 1});
  add_chain({0, 0, 0, 1}, {100, 0, -36, 1}, "missing.ekr");
  constexpr int count = 4;
  std::latch start(count);
  std::vector<std::jthread> threads;
  for (int thread = 0; thread < count; ++thread) {
    threads.emplace_back([&] {
      start.arrive_and_wait();
      for (int turn = 0; turn < 50; ++turn) EXPECT_EQ(external_forces_in_world({6, 0, 0}, 100, {}).force_z, -80);
      EXPECT_EQ(external_forces_in_slot(1).wereldkracht[1].x, 30);
    });
  }
  // Clearing joins the threads, so the messages are counted after the last one has ended.
  threads.clear();
  EXPECT_EQ(user.messages.size(), 1);
}

}  // namespace
}  // namespace sombrelk
