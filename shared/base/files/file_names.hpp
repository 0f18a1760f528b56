#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace sombrelk {

struct path_parts {
  std::string folder;  ///< with its final separator; empty for a bare name
  std::string name;
};

/// Trims `path` and splits it behind its last '\', '/' or ':'.
path_parts split_path(std::string_view path);

/// Trims `name` and replaces a leading '&' by the folder of the current project.
std::string expand_file_name(std::string_view name);

/// The file `name` in the project's folder, else in the program's folder, else what `search_path` makes of it.
std::string locate_file(const std::string& name);

/// Looks for the file in the program's folder, the current folder and the folders of PATH. Gives its full name, or
/// `name` made absolute against the current folder when it is in none of them.
std::string search_path(const std::string& name);

/// The folders of a colon-separated list such as PATH.
std::vector<std::string> listed_folders(std::string_view list);

/// The names, without the folder, of what lies directly in `folder` and is no folder itself. The empty name stands for
/// the current folder. Sorted; none when the folder cannot be read.
std::vector<std::string> files_in_folder(const std::string& folder);

/// The path under which the file that another file calls `name` really stands: every component that does not exist
/// as spelled is replaced by an entry that differs only in case. What matches nothing keeps its spelling.
std::string find_file_ignoring_case(const std::string& name);

}  // namespace sombrelk
