#pragma once

// Files that belong together, replaced as one. The new contents of each are written beside it and flushed to the
// disk; then a small commit record that lists the set is put in place, and only then is each file renamed into place
// (its old contents kept under a hidden name until all stand). A failure undoes the renames and removes the record, so
// that every file is as it was. A process that is killed before the record stands leaves the old files and a few
// hidden leftovers; one that is killed after it leaves the record, and `finish_file_set` completes the set from it.
//
// The record is text: the line "file set 1", one line for each file, and the line "end". A file that is replaced is
// "replace" with its name, the name of its new contents and the name for its old contents; one that goes is "remove"
// with its name and the name for its old contents. Every name is absolute and written as its length in bytes, a colon
// and the name, with a blank before each.

#include <deque>
#include <optional>
#include <string>

#include "base/files/safe_save.hpp"

namespace sombrelk {

class file_set_replacement {
 public:
  /// `record_name` is where the commit record stands while the set is replaced; a set of one file needs none.
  explicit file_set_replacement(std::string record_name);
  file_set_replacement(const file_set_replacement&) = delete;
  ~file_set_replacement();

  /// The next contents of `name`, to be written through the replacement that comes back, which stays valid as long
  /// as the set. Throws `recoverable_error` as `file_replacement` does.
  file_replacement& replace(const std::string& name);

  /// `name` goes with the commit, if it is there.
  void remove(const std::string& name);

  /// Replaces every file of the set, or none. Throws `recoverable_error` that names the file at fault; then every
  /// file is as it was, unless undoing failed as well: the record then stays for `finish_file_set`.
  void commit();

 private:
  struct member {
    std::string target;
    std::optional<file_replacement> replacement;  ///< none for a file that goes
    std::string new_name;                         ///< the replacement's temporary file
    std::string old_name;                         ///< where the old file waits until the set stands
    bool old_moved = false;
    bool new_placed = false;
  };

  void commit_one(member& only);
  void write_record();
  void put_in_place();
  bool undo() noexcept;
  void keep_new_files() noexcept;
  void clean_up() noexcept;

  std::string record_;
  std::string unique_;  ///< in the names of the old files
  std::deque<member> members_;
};

/// Completes the set that a commit record tells of, when a process was killed while it replaced it, and removes the
/// record. A record that is incomplete, which the commit never leaves, is taken back: the new files that it names go.
/// Answers whether there was a record. Throws `recoverable_error` when the set cannot be completed; the record then
/// stays.
bool finish_file_set(const std::string& record_name);

}  // namespace sombrelk
