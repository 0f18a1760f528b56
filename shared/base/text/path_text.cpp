/*
 * Cuts a path into folder, name and extension by its separators and dots alone; the three parts
 * joined again give the path without its closing separators.
 */
#include "base/text/path_text.hpp"

#include "compat/program/environment.hpp"

namespace sombrelk {
namespace {

constexpr auto none = std::string_view::npos;
constexpr std::string_view separators = "/\\";

/// The length of the drive part, "C:".
size_t drive_length(std::string_view path) { return path.size() >= 2 && path[1] == ':' ? 2 : 0; }

}  // namespace

file_name_parts split_file_name(std::string_view path) {
  const auto drive = path.substr(0, drive_length(path));
  auto rest = path.substr(drive.size());
  while (rest.size() > 1 && separators.find(rest.back()) != none) rest.remove_suffix(1);

  const size_t separator = rest.find_last_of(separators);
  // Keeps the separator, so that a root stays a folder: "C:/" gives the folder "C:/" and an empty
  // name.
  const auto folder = rest.substr(0, separator == none ? 0 : separator + 1);
  const auto component = rest.substr(folder.size());
  const size_t dot = component.rfind('.');
  // A dot at 0 opens the component, so ".profile" is wholly name. Without a dot, substr runs to
  // the end and the extension is empty.
  const auto name = dot == 0 ? component : component.substr(0, dot);
  return {std::string(drive).append(folder), std::string(name), std::string(component.substr(name.size()))};
}

std::string full_path_name(std::string_view path) { return fullPath(path); }

void ensure_trailing_backslash(std::string& path) {
  if (!path.empty() && path.back() != ':' && separators.find(path.back()) == none) path += '/';
}

}  // namespace sombrelk
