#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/backup/backup_file.hpp"

namespace sombrelk {

/// What a new backup takes instead of asking the user.
struct backup_preset {
  std::string description;
  FILETIME time;  ///< UTC; unset means now
};

/// One type of data that a module keeps.
struct backup_file_group {
  std::string type_name;   ///< shown to the user
  std::string extensions;  ///< separated by the byte 1, with or without their dots
  std::int32_t code = 0;   ///< handed back when backups are refreshed
  /// That of the last group that has one counts. A restore puts the first line of the description in the first group's.
  backup_preset* preset = nullptr;
};

/// The files that this program keeps for one project, and the names of their backups: "ship.module.001" and so on.
struct backup_set {
  /// An empty extension, one of over 20 bytes, or more than 50 in all is a program error.
  backup_set(std::string project, std::span<const backup_file_group> groups);

  std::string project;
  std::string module_name;
  std::string stem;                          ///< all of a backup's name but its number
  std::vector<backup_entry_record> entries;  ///< with extension, type name and code
  backup_preset* preset = nullptr;
  backup_preset* first_group_preset = nullptr;
};

/// The files whose names begin with `stem`, apart from the case of its last component. Sorted.
std::vector<std::string> list_backup_files(const std::string& stem);

/// The extension of the name's last component, without its dot.
std::string extension_without_dot(std::string_view name);

std::string backup_name(const backup_set& set, std::int64_t number);

/// With a number above those of all existing backups, and at least 1.
std::string next_backup_name(const backup_set& set);

/// The entries, filled from the project's files as they are now. Throws `recoverable_error` for an unreadable one.
std::vector<backup_entry_record> capture_files(const backup_set& set);

/// Reads and checks the whole file. Throws `recoverable_error`, also when restoring it would overwrite other backups.
backup_contents load_backup(const backup_set& set, const std::string& name);

}  // namespace sombrelk
