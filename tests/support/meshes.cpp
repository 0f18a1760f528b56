/*
 * Turns test shapes into OBJ text and hooks their storage into GoogleTest's events. `keep` fills a
 * short queue, `write_kept` empties it into files, and `OnTestStart` resets queue, numbering and
 * failure flag, so that one test's shapes never land in another's folder.
 */
#include "tests/support/meshes.hpp"

#include <fmt/format.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace sombrelk {

std::string obj_text(const test_mesh& mesh) {
  std::string text;
  // Seventeen significant digits are enough to read back exactly the same double.
  for (const auto& [x, y, z] : mesh.points) text += fmt::format("v {:.17g} {:.17g} {:.17g}\n", x, y, z);
  const auto elements = [&](char kind, const std::vector<std::vector<std::size_t>>& lists) {
    for (const auto& corners : lists) {
      text += kind;
      for (const std::size_t corner : corners) text += fmt::format(" {}", corner + 1);  // OBJ counts from 1
      text += '\n';
    }
  };
  elements('f', mesh.faces);
  elements('l', mesh.lines);
  return text;
}

void mesh_keeper::install_if_asked() {
  const char* folder = std::getenv("SOMBRELK_TEST_MESHES");
  if (folder == nullptr || *folder == '\0') return;
  installed_ = new mesh_keeper(folder);
  testing::UnitTest::GetInstance()->listeners().Append(installed_);  // which owns it from now on
}

void mesh_keeper::keep(std::string_view name, test_mesh mesh) {
  meshes_.emplace_back(name, std::move(mesh));
  // With `kept` at 8, a ninth shape drops the oldest.
  if (meshes_.size() > kept) meshes_.pop_front();
}

void mesh_keeper::OnTestStart(const testing::TestInfo& test) {
  test_name_ = fmt::format("{}.{}", test.test_suite_name(), test.name());
  // The count runs on through all failures of one test, so a later write does not replace the
  // files of an earlier one.
  written_ = 0;
  failed_ = false;
  meshes_.clear();
}

void mesh_keeper::OnTestPartResult(const testing::TestPartResult& result) {
  if (!result.failed()) return;
  failed_ = true;
  write_kept();
}

void mesh_keeper::OnTestEnd(const testing::TestInfo&) {
  if (failed_) write_kept();
  meshes_.clear();
}

void mesh_keeper::write_kept() {
  // Leaving before the folder is made means that a failure without shapes creates no empty folder.
  if (meshes_.empty()) return;
  const auto folder = std::filesystem::path(folder_) / test_name_;
  std::filesystem::create_directories(folder);
  for (const auto& [name, mesh] : meshes_)
    std::ofstream(folder / fmt::format("{:03}-{}.obj", ++written_, name)) << obj_text(mesh);
  meshes_.clear();
}

}  // namespace sombrelk
