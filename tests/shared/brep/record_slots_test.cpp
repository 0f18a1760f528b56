#include "brep/model/detail/record_slots.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <vector>

namespace sombrelk::detail {
namespace {

constexpr std::size_t slot_size = 40;

std::vector<void*> take(thread_slots& slots, std::int32_t count) {
  std::vector<void*> taken;
  for (std::int32_t i = 0; i < count; ++i) taken.push_back(slots.take());
  return taken;
}

void give(thread_slots& slots, const std::vector<void*>& places) {
  for (void* place : places) slots.give(place);
}

bool all_among(const std::vector<void*>& places, const std::vector<void*>& pool) {
  const std::set<void*> known(pool.begin(), pool.end());
  return std::ranges::all_of(places, [&](void* place) { return known.contains(place); });
}

TEST(RecordSlots, AreApartAlignedAndTakenAgainOnceReleased) {
  slot_depot depot(slot_size);
  thread_slots slots(depot);
  const std::vector<void*> first = take(slots, 3 * depot.block_slots() + 1);
  std::vector<std::uintptr_t> addresses;
  for (void* place : first) addresses.push_back(reinterpret_cast<std::uintptr_t>(place));
  std::ranges::sort(addresses);
  for (std::size_t i = 0; i < addresses.size(); ++i) {
    EXPECT_EQ(addresses[i] % alignof(free_slot), 0U);
    if (i > 0) {
      EXPECT_GE(addresses[i] - addresses[i - 1], slot_size);
    }
  }
  // Each slot is written whole while it is taken, as a record would be.
  for (void* place : first) std::fill_n(static_cast<unsigned char*>(place), slot_size, 0xA5);
  give(slots, first);
  EXPECT_TRUE(all_among(take(slots, static_cast<std::int32_t>(first.size())), first));
}

TEST(RecordSlots, ThoseReleasedByOneThreadServeAnother) {
  slot_depot depot(slot_size);
  thread_slots maker(depot);
  const std::vector<void*> made = take(maker, 4 * depot.block_slots());
  {
    // The thread that releases them keeps no more than two blocks' worth, and gives the rest back when it ends.
    thread_slots releaser(depot);
    give(releaser, made);
    thread_slots other(depot);
    EXPECT_TRUE(all_among(take(other, 2 * depot.block_slots()), made));
  }
  thread_slots later(depot);
  EXPECT_TRUE(all_among(take(later, 2 * depot.block_slots()), made));
}

TEST(RecordSlots, OnlyBlocksWhoseSlotsAllLieFreeInTheDepotGoBackToTheHeap) {
  constexpr std::size_t block_bytes = 16 * 1024;
  slot_depot depot(slot_size);
  thread_slots maker(depot);
  const std::int32_t per_block = depot.block_slots();
  // A block's slots are given out together: the n-th run of them is the n-th block.
  const std::vector<void*> made = take(maker, 6 * per_block);
  const auto block = [&](int n, std::int32_t count) {
    return std::vector<void*>(made.begin() + n * per_block, made.begin() + n * per_block + count);
  };
  {
    thread_slots releaser(depot);
    for (int n = 0; n < 3; ++n) give(releaser, block(n, per_block));
    // One slot of the fourth block stays taken.
    give(releaser, std::vector<void*>(made.begin() + 3 * per_block + 1, made.begin() + 4 * per_block));
  }
  // The fifth block's slots are free, but a thread holds them.
  thread_slots holder(depot);
  give(holder, block(4, per_block));
  EXPECT_EQ(depot.free_bytes(), (4 * per_block - 1) * slot_size);
  EXPECT_EQ(depot.release_free_blocks(), 3 * block_bytes);
  EXPECT_EQ(depot.free_bytes(), (per_block - 1) * slot_size);
  EXPECT_EQ(depot.release_free_blocks(), 0U);

  // What is given out again is the fourth block's free slots, then new blocks; every slot is written whole.
  thread_slots later(depot);
  const std::vector<void*> again = take(later, per_block - 1);
  EXPECT_TRUE(all_among(again, std::vector<void*>(made.begin() + 3 * per_block + 1, made.begin() + 4 * per_block)));
  const std::vector<void*> fresh = take(later, 3 * per_block);
  for (void* place : fresh) std::fill_n(static_cast<unsigned char*>(place), slot_size, 0x5A);
  for (void* place : again) std::fill_n(static_cast<unsigned char*>(place), slot_size, 0x5A);
  // The slots still taken and those the holder keeps are untouched.
  for (void* place : block(5, per_block)) std::fill_n(static_cast<unsigned char*>(place), slot_size, 0xA5);
  EXPECT_TRUE(all_among(take(holder, per_block), block(4, per_block)));
}

TEST(RecordSlots, RunsThatMixTheBlocksKeepTheSlotsOfTheBlocksThatStay) {
  constexpr std::size_t block_bytes = 16 * 1024;
  constexpr int blocks = 12;
  constexpr std::size_t runs = 21;
  // A slot of a link alone has no room beside it for the index of its block.
  for (const std::size_t size : {sizeof(free_slot), slot_size}) {
    SCOPED_TRACE(size);
    slot_depot depot(size);
    thread_slots maker(depot);
    const std::int32_t per_block = depot.block_slots();
    const std::vector<void*> made = take(maker, blocks * per_block);
    // The even blocks lie wholly free; each odd one keeps its first slot taken. The free slots are dealt out over runs
    // of unequal lengths, each of which mixes many blocks, as the threads give them back after a large change.
    std::vector<void*> kept;
    std::vector<slot_run> dealt(runs);
    for (int n = 0; n < blocks; ++n) {
      for (std::int32_t i = n % 2; i < per_block; ++i) {
        void* place = made[static_cast<std::size_t>(n * per_block + i)];
        if (n % 2 != 0) kept.push_back(place);
        slot_run& run = dealt[static_cast<std::size_t>(n * 7 + i * i) % runs];
        run = {new (place) free_slot{run.first}, run.count + 1};
      }
    }
    for (const slot_run& run : dealt) depot.give(run);
    EXPECT_EQ(depot.release_free_blocks(), blocks / 2 * block_bytes);
    EXPECT_EQ(depot.free_bytes(), kept.size() * size);

    // The slots given out again are those of the odd blocks, each once, then those of a new block.
    thread_slots later(depot);
    std::vector<void*> again = take(later, static_cast<std::int32_t>(kept.size()));
    std::ranges::sort(again);
    std::ranges::sort(kept);
    EXPECT_EQ(again, kept);
    EXPECT_FALSE(all_among({later.take()}, kept));
  }
}

}  // namespace
}  // namespace sombrelk::detail
