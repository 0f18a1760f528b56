#include "brep/model/detail/record_slots.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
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

TEST(RecordSlots, AThreadKeepsTheBlockReleasedLastAndGivesTheOlderBack) {
  // A model of the slots' order: a thread's list is a stack, and once it holds two blocks' worth the older one goes
  // to the depot, whose runs are a stack as well. Gives and takes of random lengths take the list across one and two
  // blocks' worth again and again, and every slot taken must be the one that the model takes. The slots taken are
  // written whole, as records would be, and must be found so when they are released.
  slot_depot depot(slot_size);
  const std::int32_t per_block = depot.block_slots();
  const auto write = [](void* place) { std::fill_n(static_cast<unsigned char*>(place), slot_size, 0xA5); };
  const auto as_written = [](void* place) {
    const auto* bytes = static_cast<const unsigned char*>(place);
    return std::all_of(bytes, bytes + slot_size, [](unsigned char byte) { return byte == 0xA5; });
  };
  std::vector<void*> in_use;
  {
    thread_slots maker(depot);
    in_use = take(maker, 8 * per_block);
  }
  std::ranges::for_each(in_use, write);
  using stack = std::vector<void*>;  // the back is the first of the list
  std::vector<stack> depot_runs;
  thread_slots slots(depot);
  stack held;
  std::minstd_rand random(7);
  const auto up_to = [&](std::int32_t most) { return static_cast<std::int32_t>(random() % (most + 1)); };
  const auto take_one = [&] {
    if (held.empty()) {
      held = std::move(depot_runs.back());
      depot_runs.pop_back();
    }
    void* expected = held.back();
    held.pop_back();
    void* place = slots.take();
    write(place);
    in_use.push_back(place);
    return place == expected;
  };
  for (int round = 0; round < 400; ++round) {
    if (round % 40 == 0) {
      // A thread that ends gives its list back whole, a run longer than a block's worth, which this thread takes once
      // its own list and the depot are empty.
      while (!held.empty() || !depot_runs.empty()) ASSERT_TRUE(take_one()) << "round " << round;
      {
        thread_slots other(depot);
        const stack given(in_use.end() - per_block - 1 - up_to(per_block - 2), in_use.end());
        ASSERT_TRUE(std::ranges::all_of(given, as_written));
        give(other, given);
        in_use.resize(in_use.size() - given.size());
        depot_runs.push_back(given);
      }
      ASSERT_TRUE(take_one()) << "round " << round;
    }
    for (std::int32_t n = up_to(3 * per_block); n > 0 && !in_use.empty(); --n) {
      const std::size_t pick = random() % in_use.size();
      void* place = in_use[pick];
      in_use[pick] = in_use.back();
      in_use.pop_back();
      ASSERT_TRUE(as_written(place)) << "round " << round;
      slots.give(place);
      held.push_back(place);
      if (held.size() >= static_cast<std::size_t>(2 * per_block)) {
        const auto older_end = held.end() - per_block;
        depot_runs.emplace_back(held.begin(), older_end);
        held.erase(held.begin(), older_end);
      }
    }
    for (std::int32_t n = up_to(2 * per_block); n > 0 && !(held.empty() && depot_runs.empty()); --n)
      ASSERT_TRUE(take_one()) << "round " << round;
  }
}

}  // namespace
}  // namespace sombrelk::detail
