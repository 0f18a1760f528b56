#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "tests/shared/hull/test_hulls.hpp"
#include "tests/shared/layout/bench_layouts.hpp"
#include "tests/shared/layout/subdivision_model.hpp"

namespace sombrelk {
namespace {

/// What the subdivision makes of the planes of the benchmark, inserted one by one, held to the leaves, volumes, owners
/// and contours that it gave when they were recorded: a change of its speed must change none of them, not by a bit.
class SubdivisionRecord : public SubdivisionModel {
 protected:
  void expect_recorded(const std::string& name) {
    for (const vector_type0& plane : layout_planes(50)) insert_layout_plane(plane);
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

}  // namespace
}  // namespace sombrelk
