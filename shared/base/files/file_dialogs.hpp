#pragma once

// The file dialogs of the desktop, with the library's conventions: a name that begins with '&' lies in the folder of
// the current project, and comes back in that form when the user picks a file there.

#include <string>
#include <vector>

#include "base/user_port.hpp"

namespace sombrelk {

/// "All files" and the files of a ship.
std::vector<file_filter> default_file_filters();

/// Lets the user pick a file, starting from `name`; an empty `filters` offers the default ones. True when a file was
/// chosen: `name` is then its full name, or '&' and its bare name when `name` began with '&' and the file lies in the
/// project's folder. Otherwise `name` is left as it came, blanks and all.
bool choose_file_dialog(const std::string& title, file_dialog_kind kind, const std::vector<file_filter>& filters,
                        std::string& name);

}  // namespace sombrelk
