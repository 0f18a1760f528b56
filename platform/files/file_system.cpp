/*
 * Tells the status of files and creates, moves, syncs and removes them by name. Calls that create,
 * rename, sync or remove ask io_call_may_proceed before that step, so a refusal leaves the name as
 * it was. create_locked_file and delete_unless_locked work as a pair: both try the same flock
 * without waiting and then check that the name still leads to the locked file, so a clean-up does
 * not remove a file whose creator holds its lock.
 */
#include "platform/files/file_system.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <tuple>

#include "platform/descriptor.hpp"
#include "platform/files/file_access.hpp"
#include "platform/files/io_faults.hpp"

namespace sombrelk::platform {
namespace {

std::timespec moment_of(const statx_timestamp& stamp) { return {stamp.tv_sec, stamp.tv_nsec}; }

/// Whether `path` still names the file that is open.
bool is_at(const descriptor& file, const std::string& path) {
  // Device and inode together identify a file. lstat does not follow links, so a link put in its
  // place counts as another file.
  struct stat opened {};
  struct stat named {};
  return fstat(file.number(), &opened) == 0 && lstat(path.c_str(), &named) == 0 && opened.st_dev == named.st_dev &&
         opened.st_ino == named.st_ino;
}

}  // namespace

std::optional<file_status> status_of(std::string_view name) {
  const auto path = system_name(name);
  struct statx found {};
  if (statx(AT_FDCWD, path.c_str(), 0, STATX_BASIC_STATS | STATX_BTIME, &found) != 0) return std::nullopt;
  // With no write bit set, the file counts as read-only even for root, whom access would let
  // through.
  const bool marked_writable = found.stx_mode & (S_IWUSR | S_IWGRP | S_IWOTH);
  return file_status{.is_folder = S_ISDIR(found.stx_mode),
                     .is_plain_file = S_ISREG(found.stx_mode),
                     .read_only = !marked_writable || access(path.c_str(), W_OK) != 0,
                     .size = static_cast<std::int64_t>(found.stx_size),
                     .created = moment_of(found.stx_mask & STATX_BTIME ? found.stx_btime : found.stx_mtime),
                     .accessed = moment_of(found.stx_atime),
                     .written = moment_of(found.stx_mtime)};
}

bool set_write_time(std::string_view name, std::timespec moment) {
  const std::timespec accessed_and_written[] = {{0, UTIME_OMIT}, moment};
  return utimensat(AT_FDCWD, system_name(name).c_str(), accessed_and_written, 0) == 0;
}

bool create_new_file(std::string_view name, std::filesystem::perms permissions) {
  if (!io_call_may_proceed(io_call::create, name)) return false;
  // O_EXCL makes the test for the name and the creation one step, so of two callers one wins.
  const int flags = O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC;
  return static_cast<bool>(descriptor(open(system_name(name).c_str(), flags, static_cast<mode_t>(permissions))));
}

descriptor create_locked_file(std::string_view name, std::filesystem::perms permissions) {
  if (!io_call_may_proceed(io_call::create, name)) return {};
  const auto path = system_name(name);
  descriptor file(open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, static_cast<mode_t>(permissions)));
  if (!file) return file;
  // Between our creating and our locking, a clean-up may have locked the file and removed it. Where the file system
  // has no locks, nobody can take ours, and nothing is cleaned up.
  const bool taken = flock(file.number(), LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
  if (taken || !is_at(file, path)) {
    // Reported like a name that was taken from the start. Returning closes the descriptor and
    // drops any lock on it.
    errno = EEXIST;
    return {};
  }
  return file;
}

bool delete_unless_locked(std::string_view name) {
  const auto path = system_name(name);
  // O_NOFOLLOW refuses a link, and O_NONBLOCK keeps the opening of a named pipe from waiting for a
  // writer.
  const descriptor file(open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  struct stat status {};
  if (!file || fstat(file.number(), &status) != 0 || !S_ISREG(status.st_mode)) return false;
  // The lock comes before is_at, since the name may have passed to a new file in the meantime. It
  // is held until after unlink, because file closes on return.
  return flock(file.number(), LOCK_EX | LOCK_NB) == 0 && is_at(file, path) &&
         io_call_may_proceed(io_call::remove, name) && unlink(path.c_str()) == 0;
}

void copy_access_rights(std::string_view from, std::string_view to) {
  struct stat model {};
  if (stat(system_name(from).c_str(), &model) != 0) return;
  const auto path = system_name(to);
  constexpr uid_t same_owner = -1;  // only the administrator may give a file away
  if (lchown(path.c_str(), model.st_uid, model.st_gid) != 0)
    std::ignore = lchown(path.c_str(), same_owner, model.st_gid);
  // Last, because a change of owner can clear the set-user-ID and set-group-ID bits.
  chmod(path.c_str(), model.st_mode & ACCESSPERMS);
}

bool delete_file(std::string_view name) {
  return io_call_may_proceed(io_call::remove, name) && unlink(system_name(name).c_str()) == 0;
}

bool move_file(std::string_view from, std::string_view to) {
  return io_call_may_proceed(io_call::rename, to) &&
         std::rename(system_name(from).c_str(), system_name(to).c_str()) == 0;
}

bool sync_path(std::string_view name) {
  if (!io_call_may_proceed(io_call::sync, name)) return false;
  // Read access is enough for fsync, and a folder cannot be opened for writing.
  const descriptor file(open(system_name(name).c_str(), O_RDONLY | O_CLOEXEC));
  return file && fsync(file.number()) == 0;
}

}  // namespace sombrelk::platform
