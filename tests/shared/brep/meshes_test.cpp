/*
 * Checks the mesh files that a failing test leaves behind, by reading the written OBJ text back
 * into point counts and lists of corner numbers. One test drives a mesh_keeper by hand through the
 * calls that a GoogleTest listener gets, from start through part results to end, and looks at the
 * files after that. The other checks how a face with a hole is written.
 */
#include <gmock/gmock.h>

#include <filesystem>
#include <map>
#include <sstream>

#include "solids.hpp"
#include "tests/support/files.hpp"

namespace sombrelk {
namespace {

struct obj_elements {
  int points = 0;
  std::vector<std::vector<int>> faces;
  std::vector<std::vector<int>> lines;
};

obj_elements read_obj(const std::string& text) {
  obj_elements read;
  std::istringstream input(text);
  for (std::string line; std::getline(input, line);) {
    std::istringstream fields(line);
    std::string kind;
    fields >> kind;
    if (kind == "v") ++read.points;
    // Other records are skipped; coordinates are not kept, since the tests need just the number of
    // points.
    if (kind != "f" && kind != "l") continue;
    auto& list = kind == "f" ? read.faces.emplace_back() : read.lines.emplace_back();
    // Reading stops at the first field that is not a whole number, so corners must be bare
    // numbers; of "1/2/3" only the 1 would be read.
    for (int corner; fields >> corner;) list.push_back(corner);
  }
  return read;
}

/// A closed surface that faces one way uses each edge once in each direction.
bool is_closed_and_oriented(const std::vector<std::vector<int>>& faces) {
  std::map<std::pair<int, int>, int> uses;
  // The remainder closes the ring by pairing the last corner with the first. A cube gives 6 × 4 =
  // 24 directed edges, its 12 edges once each way.
  for (const auto& face : faces)
    for (std::size_t i = 0; i < face.size(); ++i) ++uses[{face[i], face[(i + 1) % face.size()]}];
  return std::ranges::all_of(uses, [&](const auto& use) {
    return use.second == 1 && uses.contains({use.first.second, use.first.first});
  });
}

TEST(TestMeshes, AFailureWritesTheLastShapesThatTheTestKept) {
  const temporary_folder folder;
  // This keeper has its own temporary folder, so the made-up failure below goes there and does not
  // fail the real test.
  mesh_keeper keeper(folder.path());
  keeper.OnTestStart(*testing::UnitTest::GetInstance()->current_test_info());
  const testing::TestPartResult passed(testing::TestPartResult::kSuccess, "here", 1, "");
  const testing::TestPartResult failed(testing::TestPartResult::kNonFatalFailure, "here", 1, "wrong");

  keeper.keep("tube", mesh_of(tube().get()));
  keeper.OnTestPartResult(passed);
  EXPECT_THAT(folder.names(), testing::IsEmpty());
  // This fills the keeper to its limit and pushes the tube out. Files are numbered as they are
  // written, not as shapes are kept: the eight cubes become 001 to 008, and the later tube 009. A
  // second writing of that tube would show up as 010.
  for (std::size_t i = 0; i < mesh_keeper::kept; ++i) keeper.keep("cube", mesh_of(unit_box().get()));
  keeper.OnTestPartResult(failed);
  keeper.OnTestPartResult(failed);  // nothing new to write
  keeper.keep("tube", mesh_of(tube().get()));
  keeper.OnTestEnd(*testing::UnitTest::GetInstance()->current_test_info());  // of a test that failed

  const std::string test = "TestMeshes.AFailureWritesTheLastShapesThatTheTestKept";
  // Stops the test here if the folder is missing, because the next line reads a file from it.
  ASSERT_THAT(folder.names(), testing::ElementsAre(test));
  const auto cube = read_obj(contents_of(folder / test + "/008-cube.obj"));
  EXPECT_TRUE(std::filesystem::exists(folder / test + "/009-tube.obj")) << "kept after the failure";
  EXPECT_FALSE(std::filesystem::exists(folder / test + "/010-tube.obj"));
  EXPECT_FALSE(std::filesystem::exists(folder / test + "/001-tube.obj")) << "the tube came before the last eight";
  EXPECT_EQ(cube.points, 8);
  EXPECT_THAT(cube.faces, testing::Each(testing::SizeIs(4)));
  EXPECT_EQ(cube.faces.size(), 6U);
  EXPECT_TRUE(is_closed_and_oriented(cube.faces));
}

TEST(TestMeshes, AHoleIsAClosedLine) {
  const auto written = read_obj(obj_text(mesh_of(tube().get())));
  // Eight corners outside and eight round the hole make 16 points; four outer walls, four inner
  // walls, top and bottom make 10 faces. A face in OBJ is a single ring of corners, so each hole
  // rim is written as a line that ends on the number it began with.
  EXPECT_EQ(written.points, 16);
  EXPECT_EQ(written.faces.size(), 10U);
  ASSERT_EQ(written.lines.size(), 2U);  // in the top and the bottom
  for (const auto& line : written.lines) EXPECT_EQ(line.front(), line.back());
}

}  // namespace
}  // namespace sombrelk
