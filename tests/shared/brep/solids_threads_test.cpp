#include <thread>

#include "brep/cuts/section.hpp"
#include "brep/cuts/split.hpp"
#include "brep/shapes/copy.hpp"
#include "solids.hpp"

namespace sombrelk {
namespace {

template <class Work>
void on_four_threads(Work work) {
  std::vector<std::jthread> threads;
  for (int i = 0; i < 4; ++i) threads.emplace_back(work, i);
}

TEST(SolidsOnThreads, AreMadeSplitAndDeletedIndependently) {
  on_four_threads([](int thread) {
    for (int round = 0; round < 100; ++round) {
      const owned_solid original = box({0, 0, 0}, {2, 1, thread + 1.0});
      owned_solid copy = copy_solid(original.get());
      EXPECT_TRUE(is_valid_with_volume(split_solid_by_plane(copy, {1, 0, 0, -1}).positive, thread + 1));
    }
    EXPECT_EQ(records_in_use, 0);
  });
}

TEST(SolidsOnThreads, OneSolidIsSectionedByAllAtOnce) {
  const owned_solid pipe = tube();
  pipe->face_equation_mode = gewenste_face_equation_type::cached;
  const auto before = description(pipe.get());
  on_four_threads([&](int thread) {
    for (int round = 0; round < 50; ++round) {
      const vector_type0 plane{0, 0, 1, -0.5 * thread};
      EXPECT_NEAR(doorsnedes_area_centroid(section_solid_by_plane(pipe.get(), plane), vector_zero()).area, 8, 1e-12);
      EXPECT_EQ(section_solid_by_plane(pipe.get(), plane, section_mode::projection).size(), 1);
    }
  });
  EXPECT_EQ(description(pipe.get()), before);
}

}  // namespace
}  // namespace sombrelk
