#include "base/project/project_name.hpp"

#include <mutex>
#include <utility>

#include "base/files/file_names.hpp"

namespace sombrelk {
namespace {

std::mutex name_lock;

std::string& current_name() {
  static std::string name;
  return name;
}

}  // namespace

std::string project_name() {
  const std::scoped_lock lock(name_lock);
  return current_name();
}

void set_project_name(std::string name) {
  const std::scoped_lock lock(name_lock);
  current_name() = std::move(name);
}

std::string project_folder() { return split_path(project_name()).folder; }

}  // namespace sombrelk
