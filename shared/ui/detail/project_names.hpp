#pragma once

// The project name: the common base name of a ship's files, without extension. The names used last are kept for
// each user (General "SAVENAME1" to "SAVENAME16", newest first), and the dialog offers them. Names are kept as they
// are typed: paths are never case-folded, and their slashes stay.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sombrelk {

inline constexpr int most_recent_names_read = 16;
inline constexpr int most_recent_names_written = 15;

/// The names kept, newest first, up to the first one that is empty or absent.
std::vector<std::string> recent_project_names();
/// Puts `name` in front of the kept names, once, and keeps the newest 15; an empty name changes nothing.
void remember_project_name(std::string_view name);
/// The project name of a file that the user picked: without an extension of at most three characters, or "frames"
/// or "cnf1"; longer extensions stay.
std::string project_name_of_file(std::string_view path);

/// Asks for a project name: the dialog with the kept names, which remembers the one accepted. None when cancelled.
std::optional<std::string> Y_choose_project_name();

}  // namespace sombrelk
