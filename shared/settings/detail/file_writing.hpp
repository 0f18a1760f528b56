#pragma once

// Saving the settings of a ship, which is named by its path without a suffix. A file is replaced wholly or not at all,
// and a failure is a recoverable error. Once the main data stand in ".cnf1", an older ".sac" file becomes ".sa$".

#include <string>

#include "settings/record.hpp"

namespace sombrelk {

namespace settings_suffix {
inline constexpr auto older = ".ins";     ///< only read
inline constexpr auto hull = ".cnf1";     ///< what holds for one hull
inline constexpr auto project = ".cnf2";  ///< what holds for the whole project
}  // namespace settings_suffix

/// Writes ".cnf1" and, for the current ship, ".cnf2". The lines of other programs' groups stay, in front of ours.
/// Marks the main data in `settings` as given.
void write_settings_text_files(const std::string& ship, Ruvoinstellingen_type& settings);

/// Replaces only the main data in ".cnf1", and marks them as given. A ship that still has only ".ins" gets its other
/// lines from there.
void write_main_data_settings(const std::string& ship, globale_Ruvoparameters_type& main_data);

}  // namespace sombrelk
