#include <gmock/gmock.h>

#include <cstdint>
#include <map>
#include <random>

#include "base/containers/flat_table.hpp"

namespace sombrelk {
namespace {

using testing::ElementsAre;
using testing::Pair;

/// Only the low three bits choose the place, in the second half of the table: keys 8 apart land together, and in a
/// table of 16 places the keys 7, 15, 23 ... land on its last place, so that their runs go on from its first.
struct crowded_place {
  std::uint64_t operator()(int key) const { return static_cast<std::uint64_t>((key & 7) + 8) << 60; }
};

using crowded_table = flat_table<int, int, crowded_place>;

std::map<int, int> entries_of(const crowded_table& table) {
  std::map<int, int> entries;
  table.for_each([&](int key, int value) { EXPECT_TRUE(entries.emplace(key, value).second) << key; });
  return entries;
}

TEST(FlatTable, FindsWhatItKeepsThroughRunsThatWrapAroundItsEnd) {
  crowded_table table;
  EXPECT_EQ(table.find(3), 0);
  EXPECT_FALSE(table.erase(3));
  for (const int key : {7, 15, 23, 6, 14}) EXPECT_TRUE(table.try_emplace(key, key * 10).second);
  EXPECT_FALSE(table.try_emplace(15, 1).second);
  EXPECT_EQ(table.try_emplace(15, 1).first, 150);
  EXPECT_EQ(table.find(23), 230);
  EXPECT_FALSE(table.contains(31));

  // Taking out the run's first entry leaves every one after it, past the end and from the start, where it is found.
  EXPECT_TRUE(table.erase(7));
  EXPECT_FALSE(table.erase(7));
  EXPECT_THAT(entries_of(table), ElementsAre(Pair(6, 60), Pair(14, 140), Pair(15, 150), Pair(23, 230)));
  for (const int key : {6, 14, 15, 23}) EXPECT_EQ(table.find(key), key * 10) << key;
  EXPECT_EQ(table.size(), 4u);

  table.try_emplace(7, 70).first = 71;
  EXPECT_EQ(table.find(7), 71);
  table.clear();
  EXPECT_TRUE(table.empty());
  EXPECT_EQ(table.find(15), 0);
}

TEST(FlatTable, AgreesWithAnOrderedMapThroughMixedChangesAndGrowth) {
  crowded_table table;
  std::map<int, int> model;
  std::mt19937 random(60);
  std::uniform_int_distribution<int> key_of(1, 200);
  for (int step = 0; step < 20000; ++step) {
    const int key = key_of(random);
    switch (step % 3) {
      case 0:
      case 1: {
        const auto [value, added] = table.try_emplace(key, step + 1);
        const auto [expected, made] = model.try_emplace(key, step + 1);
        ASSERT_EQ(added, made) << step;
        ASSERT_EQ(value, expected->second) << step;
        break;
      }
      case 2:
        ASSERT_EQ(table.erase(key), model.erase(key) == 1) << step;
        break;
    }
    if (step % 97 == 0) {
      ASSERT_EQ(entries_of(table), model) << step;
      for (int k = 1; k <= 200; ++k) {
        const auto found = model.find(k);
        ASSERT_EQ(table.find(k), found == model.end() ? 0 : found->second) << step << " " << k;
      }
    }
  }
  EXPECT_EQ(table.size(), model.size());
}

}  // namespace
}  // namespace sombrelk
