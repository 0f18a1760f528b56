#pragma once

#include <string>
#include <string_view>

// Paths as texts. Both `/` and `\` separate folders, and a drive part ends in `:`.

namespace sombrelk {

struct file_name_parts {
  std::string folder;     ///< empty, or ends in a separator or a colon
  std::string name;       ///< the last component without its extension
  std::string extension;  ///< from the last dot on; a dot that opens the component does not count
};

/// Takes a path apart, ignoring separators at its end.
file_name_parts split_file_name(std::string_view path);

/// The absolute form of `path`, against the current folder. An empty path stays empty.
std::string full_path_name(std::string_view path);

/// Appends a `/` to a folder name that does not end in a separator or a colon. An empty name stays empty.
void ensure_trailing_backslash(std::string& path);

}  // namespace sombrelk
