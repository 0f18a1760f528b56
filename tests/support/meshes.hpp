#pragma once

// The shapes of a failing test, as files that a person can open in a mesh viewer.
//
// With SOMBRELK_TEST_MESHES=FOLDER in the environment, tests keep the last few shapes that they make or check, and
// an assertion that fails writes those to FOLDER/SUITE.TEST/NUMBER-NAME.obj. So does the end of a failed test, for
// shapes that were kept after the failure. Without the variable, keeping costs nothing.

#include <array>
#include <cstddef>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

namespace sombrelk {

/// Corners, and faces and lines as lists of corner numbers from 0. A face goes round counter-clockwise as seen from
/// outside; a line is open unless it ends at its first corner.
struct test_mesh {
  std::vector<std::array<double, 3>> points;
  std::vector<std::vector<std::size_t>> faces;
  std::vector<std::vector<std::size_t>> lines;

  std::size_t add_point(double x, double y, double z) {
    points.push_back({x, y, z});
    return points.size() - 1;
  }
};

/// The mesh as a Wavefront OBJ text.
std::string obj_text(const test_mesh& mesh);

/// Keeps the shapes that tests make, and writes them to `folder` when an assertion fails.
class mesh_keeper : public testing::EmptyTestEventListener {
 public:
  /// How many of the last shapes a failure writes: enough for both operands of an operation, its result and a check.
  static constexpr std::size_t kept = 8;

  explicit mesh_keeper(std::string folder) : folder_(std::move(folder)) {}

  /// The keeper that SOMBRELK_TEST_MESHES asks for, or none.
  static mesh_keeper* installed() { return installed_; }
  /// Appends one to the listeners of this test program if SOMBRELK_TEST_MESHES is set.
  static void install_if_asked();

  void keep(std::string_view name, test_mesh mesh);

  void OnTestStart(const testing::TestInfo& test) override;
  void OnTestPartResult(const testing::TestPartResult& result) override;
  void OnTestEnd(const testing::TestInfo& test) override;

 private:
  void write_kept();

  std::string folder_;
  std::string test_name_ = "outside_tests";
  int written_ = 0;
  bool failed_ = false;
  std::deque<std::pair<std::string, test_mesh>> meshes_;
  static inline mesh_keeper* installed_ = nullptr;
};

/// Keeps the shape that `make` gives for the files of a failure, if they were asked for; otherwise it does not call it.
inline void keep_mesh(std::string_view name, const std::function<test_mesh()>& make) {
  if (auto* keeper = mesh_keeper::installed()) keeper->keep(name, make());
}

}  // namespace sombrelk
