#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

#include "brep/model/detail/record_slots.hpp"

namespace sombrelk::detail {
namespace {

constexpr std::size_t slot_size = 40;

// Threads take slots, write them whole and give them back while another thread gives the depot's free blocks back to
// the heap: no slot that a thread holds or has taken lies in a block that goes, and no two threads get the same one.
TEST(RecordSlotsOnThreads, BlocksGoBackToTheHeapWhileOtherThreadsTakeAndGiveSlots) {
  slot_depot depot(slot_size);
  std::atomic<bool> done = false;
  std::atomic<int> working = 4;
  std::vector<std::jthread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&depot, &done, &working, t] {
      thread_slots slots(depot);
      const auto mark = static_cast<unsigned char>(t + 1);
      for (int round = 0; round < 40; ++round) {
        std::vector<void*> taken;
        for (std::int32_t i = 0; i < 3 * depot.block_slots(); ++i) {
          taken.push_back(slots.take());
          std::fill_n(static_cast<unsigned char*>(taken.back()), slot_size, mark);
        }
        for (void* place : taken) {
          const auto* bytes = static_cast<const unsigned char*>(place);
          EXPECT_TRUE(std::all_of(bytes, bytes + slot_size, [mark](unsigned char b) { return b == mark; }));
        }
        for (void* place : taken) slots.give(place);
      }
      --working;
      while (!done) std::this_thread::yield();
    });
  }
  std::size_t freed = 0;
  while (working > 0) freed += depot.release_free_blocks();
  done = true;
  threads.clear();
  // What the threads gave back when they ended lies free now, and its blocks go.
  freed += depot.release_free_blocks();
  EXPECT_GT(freed, 0U);
  EXPECT_EQ(depot.free_bytes(), 0U);
}

}  // namespace
}  // namespace sombrelk::detail
