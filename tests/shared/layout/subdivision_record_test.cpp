#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>

#include "brep/model/records.hpp"
#include "tests/shared/hull/test_hulls.hpp"
#include "tests/shared/layout/bench_layouts.hpp"
#include "tests/shared/layout/subdivision_model.hpp"

namespace sombrelk {
namespace {

/// Under a sanitizer each record is a block of the heap of its own, and there are no blocks of slots to give back.
constexpr bool records_on_the_heap = SOMBRELK_RECORDS_ON_THE_HEAP != 0;

/// What the subdivision makes of the planes of the benchmark, inserted one by one, held to the leaves, volumes, owners
/// and contours that it gave when they were recorded: a change of its speed must change none of them, not by a bit.
class SubdivisionRecord : public SubdivisionModel {
 protected:
  /// `between` runs after each insertion.
  void expect_recorded(
      const std::string& name, const std::function<void()>& between = [] {}) {
    for (const vector_type0& plane : layout_planes(50)) {
      insert_layout_plane(plane);
      between();
    }
    const std::string made = subdivision_record();
    std::ifstream stored(std::string(SUBDIVISION_RECORDS) + "/" + name);
    std::stringstream recorded;
    recorded << stored.rdbuf();
    if (made == recorded.str()) return;
    const std::string written = ::testing::TempDir() + name;
    std::ofstream(written) << made;
    ADD_FAILURE() << "The subdivision of " << name << " differs from its record; it is in " << written;
  }
};

TEST_F(SubdivisionRecord, FiftyPlanesInTheWigleyHull) {
  launch(wigley::polyline_frames());
  start_layout();
  expect_recorded("wigley_50.txt");
}

TEST_F(SubdivisionRecord, FiftyPlanesInAShipLikeMesh) {
  launch(sheer_ship::triangles());
  start_layout();
  expect_recorded("sheer_ship_50.txt");
}

// The records' blocks that lie wholly free go back to the heap after every insertion: the tree keeps every record it
// holds, and the insertions after it, in the slots that are left, make the same subdivision.
TEST_F(SubdivisionRecord, FiftyPlanesInAShipLikeMeshWhileFreeRecordBlocksGoBackToTheHeap) {
  launch(sheer_ship::triangles());
  start_layout();
  std::size_t released = 0;
  expect_recorded("sheer_ship_50.txt", [&released] { released += release_free_record_blocks(); });
  if (!records_on_the_heap) {
    EXPECT_GT(released, 0U);
  }
}

}  // namespace
}  // namespace sombrelk
