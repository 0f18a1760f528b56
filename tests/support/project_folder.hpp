#pragma once

#include <filesystem>
#include <string>

#include "base/project/project_name.hpp"
#include "tests/support/files.hpp"

namespace sombrelk {

/// A temporary folder that is the current one for as long as it lives.
class working_folder : public temporary_folder {
 public:
  working_folder() { std::filesystem::current_path(path()); }
  ~working_folder() { std::filesystem::current_path(previous_); }

 private:
  std::filesystem::path previous_ = std::filesystem::current_path();
};

/// The current project, for as long as this lives.
class scoped_project {
 public:
  explicit scoped_project(const std::string& name) { set_project_name(name); }
  scoped_project(const scoped_project&) = delete;
  ~scoped_project() { set_project_name(previous_); }

 private:
  std::string previous_ = project_name();
};

/// Takes the write permission away from everybody.
inline void make_read_only(const std::string& name) {
  using std::filesystem::perms;
  std::filesystem::permissions(name, perms::owner_write | perms::group_write | perms::others_write,
                               std::filesystem::perm_options::remove);
}

}  // namespace sombrelk
