#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <thread>
#include <vector>

#include "brep/model/records.hpp"
#include "layout/subdivision/detail/tree.hpp"

namespace sombrelk {
namespace {

TEST(NodeMemory, NodesFreedOnOtherThreadsLeaveTheirBlocksToGoBackToTheHeap) {
#if SOMBRELK_RECORDS_ON_THE_HEAP
  GTEST_SKIP() << "under a sanitizer each node is a block of the heap";
#endif
  constexpr std::size_t count = 20'000;
  constexpr std::size_t block_bytes = 16 * 1024;
  std::vector<std::unique_ptr<BSP_node_type>> nodes(count);
  for (auto& node : nodes) node = std::make_unique<BSP_node_type>();
  release_free_record_blocks();
  const std::size_t free_before = free_record_bytes();
  {
    // Each frees every third node, and gives what it holds back as it ends.
    std::vector<std::jthread> freeing;
    for (std::size_t t = 0; t < 3; ++t) {
      freeing.emplace_back([&nodes, t] {
        for (std::size_t i = t; i < count; i += 3) nodes[i].reset();
      });
    }
  }
  EXPECT_GE(free_record_bytes() - free_before, count * sizeof(BSP_node_type));
  // All the nodes' blocks go but the first and the last, which they may share with slots that this thread holds.
  EXPECT_GE(release_free_record_blocks(), count * sizeof(BSP_node_type) - 2 * block_bytes);
}

}  // namespace
}  // namespace sombrelk
