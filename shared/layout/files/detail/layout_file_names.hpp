#pragma once

#include <string>

namespace sombrelk {

/// The current project's layout project file: its name + ".lo1".
std::string layout_file_name();
/// Its removed-plane file: the name + ".lo4".
std::string removed_planes_file_name();
/// The hidden record beside them that lists the files of a save while they are replaced together.
std::string layout_commit_record_name();

}  // namespace sombrelk
