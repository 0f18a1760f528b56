/*
 * Swaps the files of a set by renames that a text record makes repeatable. `commit` flushes the
 * new contents, writes the record, renames the files, and then cleans up or undoes the renames in
 * reverse. Two flags in each member tell the undoing which renames were done. `finish_file_set`
 * has only the record to go by, so it judges from the files that exist. Writer and parser share
 * one line format and have to change together.
 */
#include "base/files/file_set.hpp"

#include <fmt/format.h>

#include <filesystem>
#include <random>
#include <set>
#include <string_view>
#include <vector>

#include "compat/errors.hpp"
#include "platform/files/file_system.hpp"

namespace sombrelk {
namespace {

namespace fs = std::filesystem;

// A record with another first line yields no entries, so `finish_file_set` deletes it and touches
// no other file.
constexpr std::string_view record_title = "file set 1";
constexpr std::string_view record_end = "end";

// Call it directly after the platform call that failed, as another call in between could replace
// the last error.
[[noreturn]] void fail(const std::string& action, const std::string& name) {
  throw io_error(fmt::format("Cannot {} `{}'", action, name), platform::last_error());
}

/// Also a link, which is what goes when a linked file is removed.
bool is_there(const std::string& name) {
  std::error_code error;
  return fs::exists(fs::symlink_status(platform::native_path(name), error));
}

std::string folder_of(const std::string& name) { return fs::path(name).parent_path(); }

// Links stay unresolved, so a removal takes the link itself. The name is absolute because the
// process that finishes the set may run in another folder.
std::string absolute_name(const std::string& name) {
  std::error_code error;
  const fs::path path = fs::absolute(platform::native_path(name), error);
  if (error) throw io_error(fmt::format("Cannot save file `{}'", name), error);
  return path;
}

// For "/d/a" and "0000BEEF" this gives "/d/.a.0000BEEF.old". It is in the target's own folder, so
// a rename is enough to set the file aside.
std::string old_name_of(const std::string& target, const std::string& unique) {
  const fs::path path(target);
  return path.parent_path() / ("." + path.filename().string() + "." + unique + ".old");
}

void sync_folders(const std::set<std::string>& folders) {
  for (const std::string& folder : folders)
    if (!platform::sync_path(folder)) fail("flush the folder", folder);
}

// "a b" becomes " 3:a b". The length tells where the name stops, so blanks and colons in it need
// no escaping.
void add_name(std::string& line, std::string_view name) { line += fmt::format(" {}:{}", name.size(), name); }

struct record_entry {
  bool replaced = false;
  std::string target;
  std::string new_name;
  std::string old_name;
};

struct parsed_record {
  std::vector<record_entry> entries;
  bool complete = false;
};

/// Reads the names behind the word of a line, as `add_name` wrote them. False when they are not all there.
bool take_name(std::string_view& rest, std::string& name) {
  if (!rest.starts_with(' ')) return false;
  rest.remove_prefix(1);
  const std::size_t colon = rest.find(':');
  // At most nine digits may precede the colon, which keeps the length below 1,000,000,000 and the
  // sum below from overflowing.
  if (colon == 0 || colon == std::string_view::npos || colon > 9) return false;
  std::size_t length = 0;
  for (const char digit : rest.substr(0, colon)) {
    if (digit < '0' || digit > '9') return false;
    length = length * 10 + static_cast<std::size_t>(digit - '0');
  }
  rest.remove_prefix(colon + 1);
  // A length beyond the rest of the line means that the line was cut short.
  if (length == 0 || length > rest.size()) return false;
  name = rest.substr(0, length);
  rest.remove_prefix(length);
  return true;
}

// Stops at the first defect and returns the entries before it with `complete` still false; their
// new files can then be removed.
parsed_record parse_record(std::string_view bytes) {
  parsed_record record;
  const auto next_line = [&](std::string_view& line) {
    const std::size_t end = bytes.find('\n');
    // A last line without its line break does not count, so a record cut off within "end" is
    // incomplete.
    if (end == std::string_view::npos) return false;
    line = bytes.substr(0, end);
    bytes.remove_prefix(end + 1);
    return true;
  };
  std::string_view line;
  if (!next_line(line) || line != record_title) return record;
  while (next_line(line)) {
    if (line == record_end) {
      // Bytes behind the end line also make the record incomplete.
      record.complete = bytes.empty();
      return record;
    }
    record_entry entry;
    std::string_view rest = line;
    if (rest.starts_with("replace")) {
      rest.remove_prefix(7);
      entry.replaced = true;
      if (!take_name(rest, entry.target) || !take_name(rest, entry.new_name)) return record;
    } else if (rest.starts_with("remove")) {
      rest.remove_prefix(6);
      if (!take_name(rest, entry.target)) return record;
    } else {
      return record;
    }
    if (!take_name(rest, entry.old_name) || !rest.empty()) return record;
    record.entries.push_back(std::move(entry));
  }
  return record;
}

}  // namespace

file_set_replacement::file_set_replacement(std::string record_name) : record_(std::move(record_name)) {
  std::random_device source;
  unique_ = fmt::format("{:08X}", source());
}

file_set_replacement::~file_set_replacement() = default;

file_replacement& file_set_replacement::replace(const std::string& name) {
  member& added = members_.emplace_back();
  try {
    // If this throws, the member has to go again: without a replacement, `commit` would take it
    // for a removal.
    added.replacement.emplace(name);
  } catch (...) {
    members_.pop_back();
    throw;
  }
  added.target = added.replacement->target_name();
  added.new_name = added.replacement->temporary_name();
  added.old_name = old_name_of(added.target, unique_);
  // The reference points into a deque, where members added later do not move it.
  return *added.replacement;
}

void file_set_replacement::remove(const std::string& name) {
  member& added = members_.emplace_back();
  added.target = absolute_name(name);
  added.old_name = old_name_of(added.target, unique_);
}

void file_set_replacement::commit() {
  if (members_.empty()) return;
  // A single file needs just one rename or deletion, so there is no half-done state to record.
  if (members_.size() == 1) return commit_one(members_.front());
  require(!record_.empty(), "A set of files has a commit record");
  // Every new file is on the disk before the record says that the set is to be replaced.
  for (member& file : members_) {
    if (!file.replacement) continue;
    file.replacement->flush();
    // Done before the rename, so that the new file already has the old one's rights when it
    // appears under the target name.
    platform::copy_access_rights(file.target, file.new_name);
  }
  // Outside the `try`, because no target has moved yet and there is nothing to undo.
  write_record();
  try {
    put_in_place();
  } catch (const recoverable_error&) {
    if (!undo()) keep_new_files();
    throw;
  }
  clean_up();
}

void file_set_replacement::commit_one(member& only) {
  if (only.replacement) return only.replacement->commit();
  if (is_there(only.target) && !platform::delete_file(only.target)) fail("remove file", only.target);
}

void file_set_replacement::write_record() {
  std::string text = std::string(record_title) + "\n";
  for (const member& file : members_) {
    // Removing "/d/a" gives the line "remove 4:/d/a 18:/d/.a.0000BEEF.old".
    std::string line = file.replacement ? "replace" : "remove";
    add_name(line, file.target);
    if (file.replacement) add_name(line, file.new_name);
    add_name(line, file.old_name);
    text += line + "\n";
  }
  text += std::string(record_end) + "\n";

  file_replacement record(record_);
  record.write(text);
  record.flush();
  // Renamed here and not by `commit` of the replacement, which ignores a failed flush of the
  // folder. Here that result decides whether the set may go on.
  if (!platform::move_file(record.temporary_, record.target_)) fail("save file", record.target_);
  // The temporary name is gone; clearing it keeps the destructor from deleting anything under it.
  record.temporary_.clear();
  record.lock_ = {};
  if (!platform::sync_path(folder_of(record.target_))) {
    // No file has moved yet. A record that cannot be taken back has the set completed later, from the new files.
    const std::string folder = folder_of(record.target_);
    // Taken before the deletion below, which could replace the last error.
    const auto reason = platform::last_error();
    if (!platform::delete_file(record_)) keep_new_files();
    throw io_error(fmt::format("Cannot flush the folder `{}'", folder), reason);
  }
}

void file_set_replacement::put_in_place() {
  std::set<std::string> folders;
  for (member& file : members_) {
    folders.insert(folder_of(file.target));
    if (is_there(file.target)) {
      if (!platform::move_file(file.target, file.old_name)) fail("set aside file", file.target);
      // Each flag is set right after its rename, so a failure at any point leaves `undo` an exact
      // account. A target that did not exist leaves it false.
      file.old_moved = true;
    }
    if (!file.replacement) continue;
    if (!platform::move_file(file.new_name, file.target)) fail("save file", file.target);
    file.new_placed = true;
  }
  // A failure here also throws, and `commit` then takes back all the renames.
  sync_folders(folders);
}

bool file_set_replacement::undo() noexcept {
  // Each step leaves a state from which `finish_file_set` still completes the set, should the next one fail.
  for (auto file = members_.rbegin(); file != members_.rend(); ++file) {
    // The new contents go back first. Moving the old file first would overwrite them, and the
    // record could no longer be completed.
    if (file->new_placed) {
      if (!platform::move_file(file->target, file->new_name)) return false;
      // `keep_new_files` reads this flag if a later step fails: the new file is under its
      // temporary name again and must survive.
      file->new_placed = false;
    }
    if (file->old_moved) {
      if (!platform::move_file(file->old_name, file->target)) return false;
      file->old_moved = false;
    }
  }
  // Deleted only when all targets are restored. The new files are back under their temporary
  // names, where the destructors of the replacements delete them.
  if (!platform::delete_file(record_)) return false;
  platform::sync_path(folder_of(record_));
  return true;
}

// An empty temporary name is what stops the destructor of a replacement from deleting its file.
void file_set_replacement::keep_new_files() noexcept {
  // The record still stands and names them: they are what completes the set.
  for (member& file : members_)
    if (file.replacement && !file.new_placed) file.replacement->temporary_.clear();
}

void file_set_replacement::clean_up() noexcept {
  for (member& file : members_) {
    if (file.replacement) {
      file.replacement->temporary_.clear();
      file.replacement->lock_ = {};
    }
    // The result is ignored, since the set already stands and a leftover old file is no reason to
    // fail.
    if (file.old_moved) platform::delete_file(file.old_name);
  }
  // Without the record the old files would stay for good, so it goes last.
  platform::delete_file(record_);
  platform::sync_path(folder_of(record_));
}

bool finish_file_set(const std::string& record_name) {
  if (!is_there(record_name)) return false;
  const parsed_record record = parse_record(load_file(record_name));
  std::set<std::string> folders;
  for (const record_entry& entry : record.entries) {
    folders.insert(folder_of(entry.target));
    if (!record.complete) {
      // The renames had not begun: what the record names as new is all that goes.
      if (entry.replaced && is_there(entry.new_name) && !platform::delete_file(entry.new_name))
        fail("remove file", entry.new_name);
      continue;
    }
    // A new file that is missing has already been renamed, so its entry is skipped. If the first
    // of two renames was done, only the second is made now, and a run that is itself interrupted
    // can be repeated.
    if (entry.replaced && is_there(entry.new_name)) {
      if (!platform::move_file(entry.new_name, entry.target)) fail("save file", entry.target);
    } else if (!entry.replaced && is_there(entry.target)) {
      if (!platform::delete_file(entry.target)) fail("remove file", entry.target);
    }
  }
  // The renames are flushed before the old contents and the record go, as those are the means of
  // recovery.
  sync_folders(folders);
  for (const record_entry& entry : record.entries)
    if (is_there(entry.old_name)) platform::delete_file(entry.old_name);
  // If this fails, a later call finds no new files left to move and just tries the deletion again.
  if (!platform::delete_file(record_name)) fail("remove file", record_name);
  platform::sync_path(folder_of(record_name));
  return true;
}

}  // namespace sombrelk
