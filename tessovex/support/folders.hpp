#pragma once

#include <string_view>

namespace tessovex {

/// What stands before the last `/` or `\`. Empty when there is none, or when that is the first character.
std::string_view folder_part(std::string_view path);

/// Makes the folder and those above it, but not the server of a path that starts with `//`. True when it exists now.
bool make_folders(std::string_view path);

/// Tries again so many times, a second apart.
bool make_folders_with_retries(std::string_view path, int retries);

}  // namespace tessovex
