/*
 * Lets four threads prepare tanks from one shared hull and solid at the same time and checks that
 * each gets half the hull's volume.
 */
#include <gtest/gtest.h>

#include <thread>

#include "hull/models/parts.hpp"
#include "hull/models/prepared_solids.hpp"
#include "test_hulls.hpp"

namespace sombrelk {
namespace {

TEST(PreparedSolidThreads, OneHullAndOneSolidServeThemAll) {
  shipyard yard;
  const integ_model hull = yard.launch(wigley::polyline_frames(10, 4));
  const owned_solid aft_half = box_solid({-1, 50, -9, 9, -1, 11});
  // Declared last, so that the threads are joined before the solid, hull and shipyard they refer
  // to are destroyed.
  std::vector<std::jthread> threads;
  for (int i = 0; i < 4; ++i) {
    threads.emplace_back([&] {
      EXPECT_TRUE(integ_body_has_solids(hull));
      const owned_model tank(integ_prepare_solid(hull, *aft_half));
      EXPECT_NEAR(volume_of(tank), volume_of(hull) / 2, 1e-6);
      EXPECT_TRUE(integ_body_solid(tank));
    });
  }
}

}  // namespace
}  // namespace sombrelk
