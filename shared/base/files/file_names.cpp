#include "base/files/file_names.hpp"

#include <algorithm>
#include <filesystem>

#include "base/files/file_operations.hpp"
#include "base/program/program_location.hpp"
#include "base/project/project_name.hpp"
#include "base/text/letter_case.hpp"
#include "base/text/path_text.hpp"
#include "base/text/text_editing.hpp"
#include "compat/files/file_stream.hpp"
#include "compat/program/environment.hpp"

namespace sombrelk {
namespace {

namespace fs = std::filesystem;

/// Sorted, so that nothing depends on the order in which a file system happens to list them.
std::vector<fs::directory_entry> entries_of(const fs::path& folder) {
  std::vector<fs::directory_entry> entries;
  std::error_code error;
  for (fs::directory_iterator next(folder.empty() ? "." : folder, error); next != fs::directory_iterator();
       next.increment(error))
    entries.push_back(*next);
  std::sort(entries.begin(), entries.end());
  return entries;
}

fs::path real_spelling(const fs::path& folder, const fs::path& component) {
  if (path_exists((folder / component).string())) return component;
  const auto wanted = to_upper(component.string());
  for (const auto& entry : entries_of(folder))
    if (to_upper(entry.path().filename().string()) == wanted) return entry.path().filename();
  return component;
}

}  // namespace

path_parts split_path(std::string_view path) {
  path = strip_text(path);
  const auto name_start = path.find_last_of("\\/:") + 1;  // 0 when there is none
  return {std::string(path.substr(0, name_start)), std::string(path.substr(name_start))};
}

std::string expand_file_name(std::string_view name) {
  name = strip_text(name);
  return name.starts_with('&') ? project_folder().append(name.substr(1)) : std::string(name);
}

std::string locate_file(const std::string& name) {
  for (const auto& candidate : {expand_file_name('&' + name), program_folder() + name})
    if (file_exists(candidate)) return candidate;
  return search_path(name);
}

std::string search_path(const std::string& name) {
  auto folders = listed_folders(environmentValue("PATH"));
  folders.insert(folders.begin(), {program_folder(), "."});
  for (const auto& folder : folders)
    if (const std::string candidate = folder / platform::native_path(name); file_exists(candidate))
      return full_path_name(candidate);
  return full_path_name(name);
}

std::vector<std::string> listed_folders(std::string_view list) {
  std::vector<std::string> folders;
  while (!list.empty()) {
    const auto length = std::min(list.find(':'), list.size());
    if (length > 0) folders.emplace_back(list.substr(0, length));
    list.remove_prefix(std::min(length + 1, list.size()));
  }
  return folders;
}

std::vector<std::string> files_in_folder(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : entries_of(platform::native_path(folder)))
    if (std::error_code ignored; !entry.is_directory(ignored)) names.push_back(entry.path().filename());
  return names;
}

std::string find_file_ignoring_case(const std::string& name) {
  if (path_exists(name)) return name;
  fs::path found;
  for (const auto& component : platform::native_path(name)) found /= real_spelling(found, component);
  return found;
}

}  // namespace sombrelk
