#pragma once

// A backup file: a header, and for each file of a project an entry followed by the file's bytes.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "compat/program/file_time.hpp"
#include "compat/records/stored.hpp"

namespace sombrelk {

enum class backup_kind : std::int32_t {
  automatic = 1,  ///< taken at the start of a run, and maintained by the program
  ordinary = 2,
};

struct backup_header_record {
  std::int32_t version = 1;
  backup_kind kind = backup_kind::ordinary;
  ShortString<30> module_name;
  FILETIME time;             ///< UTC
  ShortString<254> project;  ///< recorded only: a restore writes into the project that asks for it
  ShortString<2048> description;
  std::int32_t file_count = 0;
  Filler<16> reserved;
  STORED(version, kind, module_name, time, project, description, file_count, reserved)
};
static_assert(binarySize<backup_header_record> == 2374);

struct backup_entry_record {
  ShortString<20> extension;  ///< with its dot
  FILETIME time;              ///< of the last write, UTC; recorded only
  bool exists = false;
  ShortString<60> type_name;
  std::int32_t size = 0;
  std::int32_t code = 0;
  Filler<12> reserved;
  std::string contents;
  STORED(extension, time, exists, type_name, size, code, reserved)
};
static_assert(binarySize<backup_entry_record> == 113);

struct backup_contents {
  backup_header_record header;
  std::vector<backup_entry_record> files;
};

/// The count and the sizes are taken from the files themselves.
std::string encode_backup(const backup_contents& backup);

/// Throws `recoverable_error` unless `bytes` is exactly one whole backup whose extensions cannot lead to another
/// folder.
backup_contents decode_backup(std::string_view bytes);

/// Reads no more than the header. Throws `recoverable_error`.
backup_header_record read_backup_header(const std::string& name);

/// All before the first carriage return.
std::string first_line_of_text(std::string_view text);

}  // namespace sombrelk
