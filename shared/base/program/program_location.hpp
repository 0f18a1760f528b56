#pragma once

#include <string>

#include "compat/program/environment.hpp"

namespace sombrelk {

inline program_location program_name_and_folder() { return programFolderAndName(); }

/// The folder of the executable, ending in a separator.
inline std::string program_folder() { return programFolderAndName().folder; }

/// The arguments after the program's name, joined by single blanks and not quoted.
inline std::string command_line_text() { return commandLineTail(); }

}  // namespace sombrelk
