/*
 * Opens C streams and does through their descriptors what the stream functions do not offer: size,
 * truncation, syncing and locking. A failed call leaves its reason in errno, which last_error
 * wraps.
 */
#include "platform/file_access.hpp"

#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>

namespace sombrelk::platform {

std::error_code last_error() { return {errno, std::generic_category()}; }

std::filesystem::path native_path(std::string_view name) {
  std::string path(name);
  std::ranges::replace(path, '\\', '/');
  return path;
}

std::FILE* open_file(std::string_view name, std::string_view mode) {
  if (name.find('\0') != std::string_view::npos) {  // it would open the file that the first part names
    errno = EINVAL;
    return nullptr;
  }
  // The added e is close-on-exec, so a mode of rb becomes rbe.
  std::FILE* file = std::fopen(native_path(name).c_str(), (std::string(mode) + 'e').c_str());
  struct stat status {};
  // fopen can open a folder for reading, so the kind is checked on the open stream.
  if (file && fstat(fileno(file), &status) == 0 && S_ISDIR(status.st_mode)) {
    std::fclose(file);
    errno = EISDIR;
    return nullptr;
  }
  return file;
}

std::optional<std::int64_t> file_size(std::FILE* file) {
  struct stat status {};
  if (fstat(fileno(file), &status) != 0) return std::nullopt;
  return status.st_size;
}

bool truncate_file(std::FILE* file) { return ftruncate(fileno(file), 0) == 0; }

// Bytes still in the stream's buffer are not covered; they need fflush first.
bool sync_file(std::FILE* file) { return fsync(fileno(file)) == 0; }

bool lock_file(std::FILE* file, lock_kind kind) {
  while (flock(fileno(file), kind == lock_kind::shared ? LOCK_SH : LOCK_EX) != 0)
    if (errno != EINTR) return false;
  return true;
}

}  // namespace sombrelk::platform
