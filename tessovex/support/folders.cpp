/*
 * Creates a folder path from the top down, one level at a time, optionally retrying while that
 * fails. Both separators are accepted, since the path is normalised before it is split.
 */
#include "tessovex/support/folders.hpp"

#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <string>
#include <thread>

#include "tessovex/support/files.hpp"
#include "tessovex/support/text.hpp"

namespace tessovex {
namespace {

constexpr size_t longest_path = 260;

bool make_folder(const std::string& path) {
  // EEXIST counts as success because another process may make the folder between the check and
  // mkdir.
  return path_exists(path) || mkdir(path.c_str(), ACCESSPERMS) == 0 || errno == EEXIST;
}

}  // namespace

std::string_view folder_part(std::string_view path) {
  const size_t separator = path.find_last_of("/\\");
  return path.substr(0, separator == path.npos ? 0 : separator);
}

bool make_folders(std::string_view path) {
  if (path.empty()) return false;
  if (path_exists(path)) return true;
  if (utf8_to_utf16(path).size() > longest_path) return false;

  std::string folder = native_path(path);
  // The closing slash lets the loop below find the last folder too: "a/b" becomes "a/b/" and gives
  // "a", then "a/b".
  if (!folder.ends_with('/')) folder += '/';
  // For "//server/share/x" the search starts after "//server", so the first folder to be made is
  // "//server/share".
  size_t end = folder.starts_with("//") ? folder.find('/', 2) : 0;
  if (end >= folder.size() - 1) return false;

  while ((end = folder.find('/', end + 1)) != folder.npos) {
    if (!make_folder(folder.substr(0, end))) return false;
  }
  return true;
}

bool make_folders_with_retries(std::string_view path, int retries) {
  while (!make_folders(path)) {
    if (retries-- <= 0) return false;
    std::this_thread::sleep_for(std::chrono::seconds(1));
  }
  return true;
}

}  // namespace tessovex
