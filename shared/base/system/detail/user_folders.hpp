#pragma once

// The folders of the XDG base directory convention, without a final separator.

#include <string>
#include <vector>

namespace sombrelk {

/// Empty for a user without a home.
std::string user_configuration_folder();

/// The user's own folder and then the system's, in order of precedence.
std::vector<std::string> configuration_folders();
std::vector<std::string> data_folders();

}  // namespace sombrelk
