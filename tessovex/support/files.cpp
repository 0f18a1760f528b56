#include "tessovex/support/files.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <tuple>

#include "tessovex/support/console.hpp"

namespace tessovex {
namespace {

[[noreturn]] void fail(int error) { throw std::system_error(error, std::generic_category()); }

template <class Result>
Result checked(Result result) {
  if (result < 0) fail(errno);
  return result;
}

/// Follows symbolic links, also to a file that does not exist yet.
std::filesystem::path link_target(std::filesystem::path path) {
  constexpr int most_links = 40;
  for (int links = 0; std::filesystem::is_symlink(path); ++links) {
    if (links == most_links) fail(ELOOP);
    path = path.parent_path() / std::filesystem::read_symlink(path);
  }
  return path;
}

std::string temporary_name_beside(std::filesystem::path path) {
  unsigned long long random = 0;
  checked(getentropy(&random, sizeof random));
  return path.replace_filename(printf_text(".tessovex-%016llx", random));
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
  // A rename would not mind a write-protected file.
  if (exists) checked(faccessat(AT_FDCWD, target_.c_str(), W_OK, AT_EACCESS));

  target_ = link_target(target_);
  temporary_ = temporary_name_beside(target_);
  file_ = open_file(temporary_, O_RDWR | O_CREAT | O_EXCL);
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
