#include <gtest/gtest.h>

#include <thread>

#include "hull/models/thread_wave.hpp"
#include "hull/solvers/level_and_trim.hpp"
#include "test_bodies.hpp"

namespace sombrelk {
namespace {

TEST(ModelThreads, EachThreadFloatsItsOwnShip) {
  const owned_model shared(integ_create_box(barge));
  std::vector<std::jthread> threads;
  for (int length = 10; length <= 80; length += 10) {
    threads.emplace_back([&shared, length] {
      for (int round = 0; round < 100; ++round) {
        std::vector<integ_model> parts;
        for (const box_bounds& piece : pieces_of({0, 1.0 * length, -1, 1, 0, 4}, 3, 1, 2)) {
          parts.push_back(integ_create_box(piece));
        }
        const owned_model hull(integ_compose_model(parts));
        const ship_scope scope({hull, 1.0 * length});
        const auto found = integ_find_level_and_trim({4.0 * length, 0.51 * length}, {}, [](const water_surface& at) {
          return integ_hull_properties(integ_current_model(), at, 1);
        });
        EXPECT_NEAR(found.trim, 0.24, 1e-6);
        EXPECT_NEAR(integ_maximum_weight(hull).volume, 8 * length, 1e-9);
        EXPECT_GT(integ_maximum_weight().volume, integ_hull_properties(shared, {6}, 1).volume);
      }
    });
  }
  threads.clear();
  EXPECT_EQ(integ_maximum_weight().volume, 24000);
}

TEST(ModelThreads, AWorkerSharesOrCopiesItsMastersWave) {
  golfgegevens_type& masters = integ_get_thread_setting();
  masters.golf_lengte = 100;
  std::jthread([&masters] {
    EXPECT_EQ(integ_get_thread_setting().golf_lengte, 0);
    integ_set_thread_setting(&masters);
    EXPECT_EQ(&integ_get_thread_setting(), &masters);
    integ_init_thread_with_wave(masters);
    EXPECT_EQ(integ_get_thread_setting().golf_lengte++, 100);
  }).join();
  EXPECT_EQ(std::exchange(masters, {}).golf_lengte, 100);
}

}  // namespace
}  // namespace sombrelk
