/*
 * Lets eight threads make GUIDs at once, each into its own list, and then merges the lists into a
 * set, where a duplicate would lower the count.
 */
#include <gtest/gtest.h>

#include <set>
#include <thread>
#include <vector>

#include "base/types/guid.hpp"

namespace sombrelk {
namespace {

TEST(GuidThreads, ThreadsMakingThemAtOnceNeverMakeTheSameOne) {
  constexpr int threads = 8;
  constexpr int each = 5000;
  std::vector<std::vector<GUID_type>> made(threads);
  {
    // Leaving this block joins the threads, so the lists are complete before they are read.
    std::vector<std::jthread> workers;
    for (auto& list : made) {
      workers.emplace_back([&list] {
        for (int count = 0; count < each; ++count) list.push_back(create_GUID());
      });
    }
  }
  std::set<GUID_type> seen;
  for (const auto& list : made) seen.insert(list.begin(), list.end());
  EXPECT_EQ(seen.size(), std::size_t{threads * each});
}

}  // namespace
}  // namespace sombrelk
