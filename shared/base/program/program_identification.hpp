#pragma once

#include <atomic>
#include <string>
#include <string_view>

namespace sombrelk {

/// The program's display name. Its main routine sets it before other threads start.
inline std::string program_name;

/// Set by the hull-form reader: the current hull form comes from a file of the loading computer.
inline std::atomic<bool> hullform_is_loading_computer_file = false;

/// The revision of the source that the program was built from, such as "r120".
extern const std::string_view build_revision;
/// When that revision was built, as YYYY-MM-DD hh:mm:ss.
extern const std::string_view build_date;
/// The version-control description of the build.
extern const std::string_view build_description;

/// The caption of the main window: the product, the program and the project's description.
std::string main_window_title();

}  // namespace sombrelk
