/*
 * Works out which files belong to a project and what its backups are called, and moves data
 * between those files and the backup records. The constructor of `backup_set` turns the groups
 * into entries and builds the stem that all the backup names share. Listing, numbering and loading
 * rely on that stem to tell backups from other files in the folder.
 */
#include "base/backup/backup_set.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <utility>

#include "base/files/file_names.hpp"
#include "base/files/file_operations.hpp"
#include "base/files/safe_save.hpp"
#include "base/program/program_identification.hpp"
#include "base/text/letter_case.hpp"
#include "base/text/number_conversions.hpp"
#include "base/text/path_text.hpp"

namespace sombrelk {
namespace {

constexpr std::size_t most_files = 50;

// Splits at the byte 1 and adds a missing dot: "dat", the byte 1 and ".idx" give ".dat" and
// ".idx". A separator at the very end adds nothing, but two in a row give a lone dot, which fails
// the check.
void add_entries(std::vector<backup_entry_record>& entries, const backup_file_group& group) {
  for (std::string_view rest = group.extensions; !rest.empty();) {
    const auto item = rest.substr(0, rest.find('\1'));
    // The last item has no separator after it, so its size plus one would reach past the end
    // without `min`.
    rest.remove_prefix(std::min(item.size() + 1, rest.size()));
    const auto extension = fmt::format("{}{}", item.starts_with('.') ? "" : ".", item);
    require(extension.size() > 1 && extension.size() <= decltype(backup_entry_record::extension)::stored_capacity);
    entries.push_back({.extension = extension, .type_name = group.type_name, .code = group.code});
  }
}

bool begins_with_ignoring_case(std::string_view text, std::string_view start) {
  return to_upper(text).starts_with(to_upper(start));
}

}  // namespace

backup_set::backup_set(std::string project_files, std::span<const backup_file_group> groups)
    : project(std::move(project_files)), module_name(to_lower(program_name)), stem(project + '.' + module_name + '.') {
  for (const auto& group : groups) {
    add_entries(entries, group);
    // A later group overrides an earlier one, but a group without extensions does not count. The
    // first group's preset below is taken regardless of that.
    if (group.preset && !group.extensions.empty()) preset = group.preset;
  }
  if (!groups.empty()) first_group_preset = groups.front().preset;
  require(entries.size() <= most_files, "Too many files in a backup");
}

std::vector<std::string> list_backup_files(const std::string& stem) {
  const auto path = platform::native_path(stem);
  std::vector<std::string> backups;
  for (const auto& name : files_in_folder(path.parent_path()))
    if (begins_with_ignoring_case(name, path.filename().string())) backups.push_back(path.parent_path() / name);
  return backups;
}

std::string extension_without_dot(std::string_view name) { return split_file_name(name).extension.erase(0, 1); }

// Three digits are a minimum: 7 gives "007" and 1234 gives "1234".
std::string backup_name(const backup_set& set, std::int64_t number) { return fmt::format("{}{:03}", set.stem, number); }

std::string next_backup_name(const backup_set& set) {
  std::int64_t number = 1;
  // With backups 001 and 007 the result is 8. A gap in the numbers is not filled.
  for (const auto& backup : list_backup_files(set.stem))
    number = std::max(number, std::int64_t{text_to_integer(extension_without_dot(backup))} + 1);
  while (path_exists(backup_name(set, number))) ++number;  // very long numbers all read as the same
  return backup_name(set, number);
}

std::vector<backup_entry_record> capture_files(const backup_set& set) {
  auto files = set.entries;
  for (auto& file : files) {
    const auto name = set.project + file.extension;
    file.exists = path_exists(name);
    // A missing file keeps its entry, with `exists` false and no contents, so that a restore knows
    // to remove it.
    if (!file.exists) continue;
    file.contents = load_file(name);
    file.time = get_file_info_utc(name).value_or(file_info()).written;
  }
  return files;
}

backup_contents load_backup(const backup_set& set, const std::string& name) {
  auto backup = decode_backup(load_file(name));
  // For the project "ship" and the module "module", an entry with the extension ".module.002"
  // would be restored over the backup "ship.module.002". The case of letters is ignored, as it is
  // when backups are listed.
  for (const auto& file : backup.files)
    if (begins_with_ignoring_case(set.project + file.extension, set.stem))
      throw recoverable_error("A backup holds another backup");
  return backup;
}

}  // namespace sombrelk
