#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace sombrelk {

/// The command with which the desktop opens files of this extension (given with its dot): the user's own choice, or
/// else the system's. It is the program and its fixed arguments, for the file to be appended to; empty when there is
/// none.
std::vector<std::string> find_associated_program(std::string_view extension);

}  // namespace sombrelk
