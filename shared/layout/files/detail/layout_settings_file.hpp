#pragma once

// The layout settings file (the project name + ".lo2"): a header with a table of sections, the layout settings, and
// the sections of the caller.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "layout/files/detail/layout_settings.hpp"

namespace sombrelk {

/// A place of the section table.
struct layout_settings_section_type {
  std::int32_t kind = 0;          ///< 1 for every section written
  std::int32_t section_size = 0;  ///< bytes
  std::int32_t section_id = 0;    ///< -1 the header, -2 the settings; the caller's own for the others
  std::int32_t int_field_4 = 0;
  std::uint32_t data_reference = 0;  ///< an address where the format came from: always 0 here, and never read
  std::int32_t section_offset = 0;   ///< from the start of the file
  STORED(kind, section_size, section_id, int_field_4, data_reference, section_offset)

  friend bool operator==(const layout_settings_section_type&, const layout_settings_section_type&) = default;
};
static_assert(binarySize<layout_settings_section_type> == 24);

inline constexpr std::int32_t settings_section_places = 15;
/// The places that the header and the settings leave to the caller.
inline constexpr std::int32_t caller_settings_sections = settings_section_places - 2;

struct layout_settings_file_header_type {
  std::uint32_t signature = file_signature;
  std::int32_t header_version = 2;
  std::int32_t places = settings_section_places;
  std::int32_t entry_count = 0;
  StaticArray<layout_settings_section_type, 1, settings_section_places> sections;
  STORED(signature, header_version, places, entry_count, sections)
};
static_assert(binarySize<layout_settings_file_header_type> == 376);

/// One of the caller's sections: its place in the table and its bytes.
struct layout_settings_section {
  std::int32_t kind = 1;
  std::int32_t ID = 0;
  std::int32_t int_field_4 = 0;
  std::string bytes;
};

/// The file as it will be written: the header, `layout_settings` and the sections, which must be at most 13.
std::string encode_layout_settings_file(const std::vector<layout_settings_section>& sections);

/// Replaces the project's settings file, or leaves the old one. Throws `recoverable_error`.
void save_layout_settings_file(const std::vector<layout_settings_section>& sections);

/// Reads the project's settings file into `layout_settings` and hands the bytes behind the settings to `read_sections`.
/// A missing file, one that does not begin with the signature, and one too short for its settings change nothing.
/// True when the file was read.
bool read_layout_settings_file(const std::function<void(std::string_view)>& read_sections);

}  // namespace sombrelk
