#include <thread>

#include "tests/shared/brep/boolean/operations.hpp"

namespace sombrelk {
namespace {

// The operands have enough vertices for one of them to be cleaned up by a worker.
TEST(SetOperationThreads, SeveralThreadsCombineTheirOwnSolids) {
  std::vector<std::jthread> threads;
  for (int i = 0; i < 3; ++i) {
    threads.emplace_back([] {
      for (int round = 0; round < 10; ++round) {
        const owned_solid chamfered = prism({{0, 0}, {3, 0}, {3, 1}, {2, 1}, {2, 2}, {5e-5, 2}, {0, 2}}, 1);
        EXPECT_TRUE(is_valid_with_volume(combined(chamfered, unite, tube()), 17, 1e-3));
      }
      EXPECT_EQ(records_in_use, 0);
    });
  }
}

}  // namespace
}  // namespace sombrelk
