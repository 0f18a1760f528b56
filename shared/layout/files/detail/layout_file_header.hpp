#pragma once

// The header of the layout project file: its signature, the model's two time stamps (local time), and for each
// section its record size, count, offset and record version. The slots do not all list the sections in the same
// order: the sizes put the constraints before the project text, the offsets and versions the project text first.

#include <cstdint>

#include "base/files/file_header.hpp"
#include "compat/program/file_time.hpp"
#include "compat/records/stored.hpp"

namespace sombrelk {

inline constexpr std::int32_t layout_header_version = 5;
inline constexpr std::int32_t oldest_layout_header_version = 2;
inline constexpr std::int32_t project_text_capacity = 8192;

struct layout_file_header_type {
  std::uint32_t signature = file_signature;
  std::int32_t header_version = layout_header_version;
  StaticArray<std::uint8_t, 1, 22> reserved_bytes;
  FILETIME creation_time;      ///< local time: of the first save
  FILETIME modification_time;  ///< local time: the latest change of anything in the file
  /// Bytes 1 and 2: whether the last shape checked lies wholly to port, and whether it is symmetric.
  StaticArray<std::uint8_t, 1, 5> shape_check_flags;

  std::int32_t plane_record_size = 0;
  std::int32_t vertex_record_size = 0;
  std::int32_t compartment_record_size = 0;
  std::int32_t subcompartment_record_size = 0;
  std::int32_t shape_record_size = 0;
  std::int32_t reference_plane_record_size = 0;
  std::int32_t constraint_record_size = 0;
  std::int32_t project_text_size = 0;

  std::int32_t plane_count = 0;
  std::int32_t compartment_count = 0;
  std::int32_t shape_count = 0;
  std::int32_t reference_plane_count = 0;
  std::int32_t constraint_count = 0;
  std::int32_t tank_table_count = 0;
  StaticArray<std::int32_t, 1, 4> reserved_counts;

  std::int32_t plane_offset = 0;
  std::int32_t vertex_offset = 0;
  std::int32_t compartment_offset = 0;
  std::int32_t subcompartment_offset = 0;
  std::int32_t shape_offset = 0;
  std::int32_t reference_plane_offset = 0;
  std::int32_t project_text_offset = 0;
  std::int32_t constraint_offset = 0;
  std::int32_t tank_table_offset = 0;
  std::int32_t file_length = 0;
  StaticArray<std::int32_t, 1, 3> reserved_offsets;

  std::int32_t plane_version = 1;
  std::int32_t vertex_version = 1;  ///< not read
  std::int32_t compartment_version = 1;
  std::int32_t subcompartment_version = 1;
  std::int32_t shape_version = 1;
  std::int32_t reference_plane_version = 1;
  std::int32_t project_text_version = 1;  ///< not read
  std::int32_t constraint_version = 1;    ///< not read
  std::int32_t tank_table_version = 1;
  StaticArray<std::int32_t, 1, 4> reserved_versions{1, 1, 1, 1};

  StaticArray<std::int32_t, 1, 10> reserved;

  STORED(signature, header_version, reserved_bytes, creation_time, modification_time, shape_check_flags,
         plane_record_size, vertex_record_size, compartment_record_size, subcompartment_record_size, shape_record_size,
         reference_plane_record_size, constraint_record_size, project_text_size, plane_count, compartment_count,
         shape_count, reference_plane_count, constraint_count, tank_table_count, reserved_counts, plane_offset,
         vertex_offset, compartment_offset, subcompartment_offset, shape_offset, reference_plane_offset,
         project_text_offset, constraint_offset, tank_table_offset, file_length, reserved_offsets, plane_version,
         vertex_version, compartment_version, subcompartment_version, shape_version, reference_plane_version,
         project_text_version, constraint_version, tank_table_version, reserved_versions, reserved)
};
static_assert(binarySize<layout_file_header_type> == 267);

/// The fixed-size block of free text about the project.
using layout_project_text_type = ShortString<project_text_capacity>;
static_assert(binarySize<layout_project_text_type> == 8194);

}  // namespace sombrelk
