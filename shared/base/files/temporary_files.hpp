#pragma once

#include <optional>
#include <string>

#include "compat/files/text_file.hpp"

namespace sombrelk {

/// The system's folder for temporary files, ending in a separator.
std::string temp_folder();

enum class file_audience { owner, usual };

/// Makes an empty file whose name begins with `prefix` and that nothing had before, and gives that name. On failure
/// the reason is in errno.
std::optional<std::string> create_unique_file(const std::string& prefix, file_audience audience);

/// Opens `file` for writing on a new file in `temp_folder`, or else in the current folder, and gives its full name.
/// Closing leaves it on the disk. Ends the program after a message when neither folder takes a file.
std::string make_temp_text_file(text_file& file);

}  // namespace sombrelk
