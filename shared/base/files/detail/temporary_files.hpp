#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "compat/files/text_file.hpp"
#include "platform/descriptor.hpp"

namespace sombrelk {

/// The system's folder for temporary files, ending in a separator.
std::string temp_folder();

enum class file_audience { owner, usual };

/// A new file, locked for as long as `lock` lives.
struct unique_file {
  std::string name;
  platform::descriptor lock;
};

/// The form of the names of `create_unique_file` behind its prefix: "ruv", eight hexadecimal digits and ".tmp".
bool is_unique_file_name(std::string_view name, std::string_view prefix);

/// Makes an empty file whose name begins with `prefix` and that nothing had before. On failure the reason is in errno.
std::optional<unique_file> create_unique_file(const std::string& prefix, file_audience audience);

/// Opens `file` for writing on a new file in `temp_folder`, or else in the current folder, and gives its full name.
/// Closing leaves it on the disk. Ends the program after a message when neither folder takes a file.
std::string make_temp_text_file(text_file& file);

}  // namespace sombrelk
