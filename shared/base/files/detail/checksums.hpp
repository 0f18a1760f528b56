#pragma once

// A file that cannot be read counts as an empty one.

#include <cstdint>
#include <string>
#include <string_view>

namespace sombrelk {

/// The exclusive or of all bytes.
std::int32_t text_xor_checksum(std::string_view text);
std::int32_t file_xor_checksum(const std::string& name);

/// The lowest 29 bits of the sum of all bytes.
std::int32_t file_byte_sum(const std::string& name);

/// `start` plus all bytes, less 2147483647 each time that is passed.
std::int32_t file_checksum(const std::string& name, std::int32_t start);

}  // namespace sombrelk
