#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace sombrelk {

/// The little-endian int32 that follows the first `prefix` bytes of the file `name`: 0 for the 3-D view's storage
/// file, 7 for a ".tri" file. -1 when the file cannot be opened, or ends before those four bytes.
std::int32_t read_format_version(const std::string& name, std::size_t prefix);

}  // namespace sombrelk
