#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "compat/records/stored.hpp"

namespace sombrelk {

/// The word with which our own binary files begin.
inline constexpr std::uint32_t file_signature = 0x6F1300A9;

/// The header of a file of tagged items that ends in a table of their positions.
struct file_header_type {
  std::uint32_t signature = file_signature;
  std::uint32_t file_kind = 0;
  std::int32_t header_version = 1;
  std::int32_t format_version = 1;
  std::array<std::uint8_t, 20> name{};  ///< padded with zero bytes
  std::array<std::uint32_t, 4> reserved{};
  std::int32_t item_count = 0;
  std::int32_t table_position = 0;  ///< byte offset of the table of item positions
  STORED(signature, file_kind, header_version, format_version, name, reserved, item_count, table_position)
};
static_assert(binarySize<file_header_type> == 60);

/// The header of an empty file of this kind. `name` takes at most 20 bytes.
file_header_type make_file_header(std::uint32_t file_kind, std::string_view name);

/// Whether the file begins with `file_signature`. `version` receives the word behind it, whatever the answer, or -1
/// when the file does not hold two words.
bool has_file_signature(const std::string& name, std::int32_t& version);
bool has_file_signature(const std::string& name);

}  // namespace sombrelk
