/*
 * Opens files by portable names, and measures, cuts and locks the streams that result. Once a
 * stream is open, the work goes through its descriptor and not its name, so it stays with the same
 * file even if that is renamed.
 */
#include "platform/files/file_access.hpp"

#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

namespace sombrelk::platform {

std::filesystem::path native_path(std::string_view name) {
  std::string path(name);
  std::ranges::replace(path, '\\', '/');
  return path;
}

std::string system_name(std::string_view name) {
  return name.find('\0') == std::string_view::npos ? native_path(name).string() : "";
}

std::FILE* open_file(std::string_view name, std::string_view mode) {
  std::FILE* file = std::fopen(system_name(name).c_str(), (std::string(mode) + 'e').c_str());
  struct stat status {};
  if (file && fstat(fileno(file), &status) == 0 && S_ISDIR(status.st_mode)) {
    std::fclose(file);
    // Set after fclose, which may change errno itself.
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

std::optional<std::int64_t> file_write_time(std::FILE* file) {
  struct stat status {};
  if (fstat(fileno(file), &status) != 0) return std::nullopt;
  constexpr std::int64_t nanoseconds_per_second = 1'000'000'000;
  // 2 s and 5 ns give 2000000005; 64 bits last until the year 2262.
  return std::int64_t{status.st_mtim.tv_sec} * nanoseconds_per_second + status.st_mtim.tv_nsec;
}

bool truncate_file(std::FILE* file) { return ftruncate(fileno(file), 0) == 0; }

bool lock_file(std::FILE* file, lock_kind kind) {
  // The lock belongs to this opening of the file, so a second stream on it in the same process
  // competes for it too.
  return uninterrupted([&] { return flock(fileno(file), kind == lock_kind::shared ? LOCK_SH : LOCK_EX); }) == 0;
}

}  // namespace sombrelk::platform
