#pragma once

// What std::filesystem does not tell or do. A failure leaves its reason in `last_error`.

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string_view>

#include "platform/descriptor.hpp"

namespace sombrelk::platform {

struct file_status {
  bool is_folder;
  bool is_plain_file;
  bool read_only;  ///< we may not write it, or it is marked so that nobody should
  std::int64_t size;
  std::timespec created;  ///< the last write, where the file system keeps no time of birth
  std::timespec accessed;
  std::timespec written;
};

/// Follows links.
std::optional<file_status> status_of(std::string_view name);

bool set_write_time(std::string_view name, std::timespec moment);

/// Makes an empty file under a name that nothing had; false when the name is taken.
bool create_new_file(std::string_view name, std::filesystem::perms permissions);

/// The same, but the file is locked for as long as the descriptor lives, which keeps `delete_unless_locked` away. None
/// when the name is taken, also by a file that `delete_unless_locked` is about to remove.
descriptor create_locked_file(std::string_view name, std::filesystem::perms permissions);

/// Removes the plain file `name` unless a holder of its lock from `create_locked_file` still lives. False when it
/// stays, for whatever reason.
bool delete_unless_locked(std::string_view name);

/// Gives `to` the owner, group and permissions of `from`, as far as we may and the file system keeps them.
void copy_access_rights(std::string_view from, std::string_view to);

/// Removes a file, but never a folder.
bool delete_file(std::string_view name);

/// Replaces `to` in one step, within one file system.
bool move_file(std::string_view from, std::string_view to);

/// Returns once the disk holds the contents of this file, or the entries of this folder.
bool sync_path(std::string_view name);

}  // namespace sombrelk::platform
