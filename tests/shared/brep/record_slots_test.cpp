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

}  // namespace
}  // namespace sombrelk::detail
