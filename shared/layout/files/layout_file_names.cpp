#include "layout/files/detail/layout_file_names.hpp"

#include "base/project/project_name.hpp"

namespace sombrelk {

std::string layout_file_name() { return project_name() + ".lo1"; }
std::string removed_planes_file_name() { return project_name() + ".lo4"; }

}  // namespace sombrelk
