#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "compat/program/file_time.hpp"

namespace sombrelk {

// These three tell the user of a failure in a message box and then answer false.

/// Replaces `to` by a copy of `from`, wholly or not at all.
bool copy_file(const std::string& from, const std::string& to);
/// Renames within one file system, replacing `to`. Both names are trimmed. A missing source is no failure.
bool rename_file(const std::string& from, const std::string& to);
/// A missing file is no failure; a folder is.
bool remove_file(const std::string& name);

/// Whether the trimmed name exists and is not a folder.
bool file_exists(std::string_view name);

enum class file_state_type : std::uint8_t { writable, missing, read_only };

/// A folder counts as writable.
file_state_type file_state(const std::string& name);

/// Whether the file is not read-only or, when it does not exist, could be created. Leaves nothing behind.
bool file_is_writable(const std::string& name);

/// Tells the user, when the file is read-only, that its data (of a kind such as "Layout") cannot be saved.
void warn_if_read_only(const std::string& name, std::string_view data_kind);

/// Whether the file system that holds `path` has no free space, or does not tell.
bool disk_is_full(const std::string& path);

struct file_info {
  std::uint64_t size = 0;
  FILETIME created;
  FILETIME accessed;
  FILETIME written;
};

/// With the times in local time, and in UTC. Nothing when the trimmed name does not exist.
std::optional<file_info> get_file_info(std::string_view name);
std::optional<file_info> get_file_info_utc(std::string_view name);

/// The local time of the last write; nothing when the trimmed name does not exist.
std::optional<FILETIME> get_file_time(std::string_view name);

/// Sets the time of the last write, creating an empty file when there is none. A failure is ignored.
void set_file_time(std::string_view name, FILETIME utc);
void touch_file(std::string_view name);

/// Tries up to `tries` times whether the file can be opened for reading, with a pause after each failure.
bool try_open_file(const std::string& name, int tries, int pause_centiseconds);

/// The length in bytes of the longest "folder/name" among the files directly in `folder`.
std::size_t longest_file_name_length(const std::string& folder);

}  // namespace sombrelk
