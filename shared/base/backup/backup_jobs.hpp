#pragma once

// Making and restoring the backups of a project. Every failure is told to the user. A backup is read and checked
// whole, and all its files are written under temporary names, before the first file of the project changes.

#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "base/backup/backup_set.hpp"

namespace sombrelk {

// The list of a project's backups, which the user also works with, is the screen `backup_list_screen`.
enum class backup_job : std::uint8_t {
  start_run = 0,            ///< make the automatic backup, number 0
  quit_without_save = 1,    ///< restore it, after asking
  undo_run = 2,             ///< restore it without asking
  recover_after_crash = 3,  ///< if an earlier run left it, offer to restore it, and then delete it
  make_numbered = 4,        ///< with a description by the user or from the preset
  make_spare = 5,           ///< the same before a restore, and without a report
  new_project = 7,          ///< after asking, remove the project's files; the backups stay
  refresh = 8,              ///< restore every ordinary backup in turn for the routine to see, then the current files
  refresh_and_resave = 9,   ///< and write again each backup for which the routine asks that
  end_run = 10,             ///< delete the automatic backup
  import_other = 11,        ///< restore a backup of another project that the user picks, after asking
};

/// Sees each file that a refresh has restored. It may convert the file in place, and then sets `resave`.
using backup_callback = std::function<void(const std::string& extension, const std::string& first_description_line,
                                           std::int32_t code, bool& resave)>;

void no_conversion_backup_callback(const std::string&, const std::string&, std::int32_t, bool& resave);

/// `project` is the path of the files without their extensions. True when a backup was written or restored.
bool backup_action(const std::string& project, backup_job job, std::span<const backup_file_group> groups,
                   const backup_callback& routine = no_conversion_backup_callback);

enum class restore_mode {
  everything,
  choose_types,  ///< the user ticks the types of data, if there are several
  import,        ///< the same, after confirming that another project's data replace these
};

/// Makes the project's files what the backup `name` recorded: a file that was missing then is removed. The automatic
/// backup serves only for `everything`. True when files were restored.
bool restore_backup(const backup_set& set, const std::string& name, restore_mode mode);

}  // namespace sombrelk
