#include "tessovex/support/files.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <tuple>
#include <utility>

#include "tessovex/support/console.hpp"

namespace tessovex {
namespace {

[[noreturn]] void fail(int error) { throw std::system_error(error, std::generic_category()); }

template <class Result>
Result checked(Result result) {
  if (result < 0) fail(errno);
  return result;
}

/// Follows symbolic links to the file that they lead to. A link that leads nowhere is itself replaced.
std::filesystem::path link_target(const std::filesystem::path& path) {
  std::error_code error;
  const auto target = std::filesystem::canonical(path, error);
  return error ? path : target;
}

constexpr std::string_view temporary_mark = "tessovex-";
constexpr size_t temporary_digits = 16;

/// What the temporary files of `path` are called before their number, so that a later write can find those that a
/// writer left when it was killed. A name too long to carry the target's gets a prefix that no clean-up looks for.
std::string temporary_prefix(const std::filesystem::path& path) {
  constexpr size_t longest_name = 255;  // bytes, on the file systems of Linux
  const std::string own = "." + path.filename().string() + ".";
  return (own.size() + temporary_mark.size() + temporary_digits <= longest_name ? own : ".") +
         std::string(temporary_mark);
}

bool is_temporary_name(std::string_view name, std::string_view prefix) {
  return name.size() == prefix.size() + temporary_digits && name.starts_with(prefix) &&
         std::ranges::all_of(name.substr(prefix.size()), [](char digit) { return std::isxdigit(digit) != 0; });
}

/// Removes the temporary files of `path` whose writers are gone, which their locks tell. Nothing else is touched.
void remove_leftovers(const std::filesystem::path& path) {
  const std::string prefix = temporary_prefix(path);
  if (prefix.size() == 1 + temporary_mark.size()) return;
  std::error_code error;
  for (std::filesystem::directory_iterator entry(path.parent_path(), error);
       !error && entry != std::filesystem::directory_iterator(); entry.increment(error)) {
    if (!is_temporary_name(entry->path().filename().native(), prefix)) continue;
    const int found = open(entry->path().c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (found < 0) continue;
    struct stat status, named;
    if (fstat(found, &status) == 0 && S_ISREG(status.st_mode) && flock(found, LOCK_EX | LOCK_NB) == 0 &&
        lstat(entry->path().c_str(), &named) == 0 && named.st_dev == status.st_dev && named.st_ino == status.st_ino)
      unlink(entry->path().c_str());
    close(found);
  }
}

/// A new file beside `path`, locked until it is closed. Between our creating and our locking, a clean-up may have
/// locked it and removed it; then another name is tried. Where the file system has no locks, nothing is cleaned up.
std::pair<std::string, open_file> create_temporary_beside(const std::filesystem::path& path) {
  constexpr int attempts = 100;
  const std::string prefix = temporary_prefix(path);
  for (int attempt = 0; attempt < attempts; ++attempt) {
    unsigned long long random = 0;
    checked(getentropy(&random, sizeof random));
    std::string name = std::filesystem::path(path).replace_filename(prefix + printf_text("%016llx", random));
    open_file file(name, O_RDWR | O_CREAT | O_EXCL);
    const bool taken = flock(file.descriptor(), LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    if (!taken && file.is_at(name)) return {std::move(name), std::move(file)};
  }
  fail(EEXIST);
}

/// As far as we may: only a privileged process can give a file away, and some file systems have no permissions.
void copy_access_rights(const struct stat& from, int descriptor) {
  if (fchown(descriptor, from.st_uid, from.st_gid) != 0) std::ignore = fchown(descriptor, -1, from.st_gid);
  fchmod(descriptor, from.st_mode & ACCESSPERMS);
}

/// Makes a rename last. It has already happened, so a failure here cannot be acted upon.
void flush_folder_of(std::filesystem::path path) {
  const int folder = open(path.replace_filename(".").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder < 0) return;
  fsync(folder);
  close(folder);
}

}  // namespace

std::string native_path(std::string_view path) {
  std::string result(path);
  std::ranges::replace(result, '\\', '/');
  return result;
}

bool path_exists(std::string_view path) { return access(native_path(path).c_str(), F_OK) == 0; }

open_file::open_file(std::string_view path, int flags)
    : descriptor_(checked(TEMP_FAILURE_RETRY(open(native_path(path).c_str(), flags | O_CLOEXEC, DEFFILEMODE)))) {}

open_file::~open_file() {
  if (descriptor_ >= 0) close(descriptor_);
}

std::string open_file::contents() const {
  struct stat status;
  checked(fstat(descriptor_, &status));
  if (!S_ISREG(status.st_mode)) fail(S_ISDIR(status.st_mode) ? EISDIR : EINVAL);

  std::string bytes(status.st_size, '\0');
  size_t done = 0;
  while (done < bytes.size()) {
    const auto count = checked(TEMP_FAILURE_RETRY(pread(descriptor_, &bytes[done], bytes.size() - done, done)));
    if (count == 0) bytes.resize(done);
    done += count;
  }
  return bytes;
}

void open_file::write(std::string_view bytes) const {
  while (!bytes.empty()) {
    bytes.remove_prefix(checked(TEMP_FAILURE_RETRY(::write(descriptor_, bytes.data(), bytes.size()))));
  }
}

void open_file::lock(file_lock kind) const {
  checked(flock(descriptor_, (kind == file_lock::shared ? LOCK_SH : LOCK_EX) | LOCK_NB));
}

bool open_file::is_at(std::string_view path) const {
  struct stat ours, there;
  return fstat(descriptor_, &ours) == 0 && stat(native_path(path).c_str(), &there) == 0 &&
         ours.st_dev == there.st_dev && ours.st_ino == there.st_ino;
}

std::string read_file(std::string_view path) {
  return open_file(path, O_RDONLY | O_NONBLOCK).contents();  // opening a pipe must not wait for a writer
}

replacement_file::replacement_file(std::string_view path) : target_(native_path(path)) {
  if (target_.empty()) fail(ENOENT);
  struct stat old;
  const bool exists = stat(target_.c_str(), &old) == 0;
  if (exists && !S_ISREG(old.st_mode)) {
    file_ = open_file(target_, O_WRONLY);
    return;
  }
  // A rename would not mind a write-protected file, nor would an administrator's access check.
  if (exists && ((old.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)) fail(EACCES);
  if (exists) checked(faccessat(AT_FDCWD, target_.c_str(), W_OK, AT_EACCESS));

  target_ = link_target(target_);
  remove_leftovers(target_);
  std::tie(temporary_, file_) = create_temporary_beside(target_);
  if (exists) copy_access_rights(old, file_.descriptor());
}

replacement_file::~replacement_file() {
  if (!temporary_.empty()) unlink(temporary_.c_str());
}

open_file replacement_file::publish() {
  if (temporary_.empty()) return std::move(file_);
  checked(fsync(file_.descriptor()));
  checked(std::rename(temporary_.c_str(), target_.c_str()));
  return finish();
}

open_file replacement_file::publish_as_new() {
  if (temporary_.empty()) fail(EEXIST);
  checked(fsync(file_.descriptor()));
  if (renameat2(AT_FDCWD, temporary_.c_str(), AT_FDCWD, target_.c_str(), RENAME_NOREPLACE) != 0) {
    if (errno != EINVAL) fail(errno);
    checked(link(temporary_.c_str(), target_.c_str()));  // network file systems lack that kind of rename
    unlink(temporary_.c_str());
  }
  return finish();
}

open_file replacement_file::finish() {
  temporary_.clear();
  flush_folder_of(target_);
  return std::move(file_);
}

}  // namespace tessovex
