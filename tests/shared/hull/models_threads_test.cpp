/*
 * Runs the models and the solver from several threads at once. Models live in a register common to
 * the process, while the current ship and the wave setting belong to a thread. The tests check
 * that threads do not disturb each other's ship, that a body made on one thread is cut identically
 * on others, and that a worker can share or copy its master's wave. Each relies on joining the
 * threads before the data they refer to goes away.
 */
#include <gtest/gtest.h>

#include <optional>
#include <thread>
#include <vector>

#include "hull/models/thread_wave.hpp"
#include "hull/solvers/level_and_trim.hpp"
#include "test_bodies.hpp"

namespace sombrelk {
namespace {

TEST(ModelThreads, EachThreadFloatsItsOwnShip) {
  const owned_model shared(integ_create_box(barge));
  std::vector<std::jthread> threads;
  for (int length = 10; length <= 80; length += 10) {
    // The length is captured by value because the loop goes on changing it while the threads run.
    threads.emplace_back([&shared, length] {
      for (int round = 0; round < 100; ++round) {
        std::vector<integ_model> parts;
        for (const box_bounds& piece : pieces_of({0, 1.0 * length, -1, 1, 0, 4}, 3, 1, 2)) {
          parts.push_back(integ_create_box(piece));
        }
        const owned_model hull(integ_compose_model(parts));
        const ship_scope scope({hull, 1.0 * length});
        // The function asks for the current model on each call, so it depends on this thread's own
        // scope.
        const auto found = integ_find_level_and_trim({4.0 * length, 0.51 * length}, {}, [](const water_surface& at) {
          return integ_hull_properties(integ_current_model(), at, 1);
        });
        // The draught is 2 and the metacentric radius length² / 24. Moving the centre by 0.01
        // length takes a slope of 0.24 / length, so the trim is 0.24 for each thread, provided it
        // uses its own length.
        EXPECT_NEAR(found.trim, 0.24, 1e-6);
        EXPECT_NEAR(integ_maximum_weight(hull).volume, 8 * length, 1e-9);
        // Other threads add and release models meanwhile, so the total has no fixed value here. It
        // does include the shared barge's 24000, well above the 12000 of its immersed half.
        EXPECT_GT(integ_maximum_weight().volume, integ_hull_properties(shared, {6}, 1).volume);
      }
    });
  }
  // Destroying a jthread joins it. After this the workers' hulls are gone and just the shared
  // barge counts.
  threads.clear();
  EXPECT_EQ(integ_maximum_weight().volume, 24000);
}

/// A large body of boxes writes its boxes past the caches, and other threads must find every one of them, also in
/// memory that the cutters of the body before it held in their caches.
TEST(ModelThreads, ABodyMadeOnOneThreadCutsAlikeOnOthers) {
  const std::vector<box_bounds> boxes = pieces_of(barge, 25, 10, 2, 0.01);
  const std::vector<water_surface> surfaces{{5.85, 0.1, 0}, {6.2, -0.4, 3}, {5, 1, 30}, {7, -0.5, -60}};
  const auto cut_all = [&](const owned_model& hull) {
    const ship_scope scope({hull, 100});
    std::vector<volume_properties> cuts;
    std::optional<waterplane_moments> waterplane;
    for (const water_surface& surface : surfaces) {
      cuts.push_back(integ_hull_properties(hull, surface, 1));
      cuts.push_back(integ_hull_properties(hull, surface, 1, waterplane));
      // The waterplane's moments are stored in spare fields of a volume_properties, so that one
      // loop can compare them along with the cuts.
      cuts.push_back({.volume = waterplane->area, .longitudinal = waterplane->longitudinal_square});
    }
    return cuts;
  };
  const auto expected = cut_all(owned_model(integ_create_boxes(boxes)));
  // Dry cuts would agree trivially and prove nothing.
  ASSERT_GT(expected[0].volume, 0);
  for (int round = 0; round < 20; ++round) {
    std::optional<owned_model> made;
    // The temporary thread is joined at the end of this statement, so the body is complete before
    // a cutter starts. Its owner lives outside the thread and outlasts it.
    std::jthread([&] { made.emplace(integ_create_boxes(boxes)); }).join();
    // Declared after the body, so the cutters are destroyed and joined before the body is
    // released.
    std::vector<std::jthread> cutters;
    for (int thread = 0; thread < 4; ++thread) {
      cutters.emplace_back([&] {
        const auto found = cut_all(*made);
        for (std::size_t i = 0; i < expected.size(); ++i) {
          // Exact equality is intended: the same boxes and surfaces must give the same bits on
          // whichever thread they are cut.
          EXPECT_EQ(found[i].volume, expected[i].volume) << i;
          EXPECT_EQ(found[i].longitudinal, expected[i].longitudinal) << i;
          EXPECT_EQ(found[i].transverse, expected[i].transverse) << i;
          EXPECT_EQ(found[i].vertical, expected[i].vertical) << i;
        }
      });
    }
  }
}

TEST(ModelThreads, AWorkerSharesOrCopiesItsMastersWave) {
  golfgegevens_type& masters = integ_get_thread_setting();
  masters.golf_lengte = 100;
  std::jthread([&masters] {
    // A new thread starts with a blank setting and does not inherit the master's.
    EXPECT_EQ(integ_get_thread_setting().golf_lengte, 0);
    integ_set_thread_setting(&masters);
    EXPECT_EQ(&integ_get_thread_setting(), &masters);
    integ_init_thread_with_wave(masters);
    // The increment changes the worker's copy. Had the setting still been shared, the master's
    // value below would be 101.
    EXPECT_EQ(integ_get_thread_setting().golf_lengte++, 100);
  }).join();
  // Also clears this thread's setting, so the wave does not linger for later tests.
  EXPECT_EQ(std::exchange(masters, {}).golf_lengte, 100);
}

}  // namespace
}  // namespace sombrelk
