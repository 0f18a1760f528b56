/*
 * Builds the names of the layout's files from the project name.
 */
#include "layout/files/detail/layout_file_names.hpp"

#include <filesystem>

#include "base/project/project_name.hpp"

namespace sombrelk {

std::string layout_file_name() { return project_name() + ".lo1"; }
std::string removed_planes_file_name() { return project_name() + ".lo4"; }

// A project "ships/alfa" gives "ships/.alfa.lo1.commit", in the project's own directory.
std::string layout_commit_record_name() {
  const std::filesystem::path project(project_name());
  return project.parent_path() / ("." + project.filename().string() + ".lo1.commit");
}

}  // namespace sombrelk
