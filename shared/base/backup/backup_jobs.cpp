/*
 * Carries out the backup jobs of one project. `backup_action` builds a `backup_set` from the
 * project path and the file groups, and passes it to the function for the job. Making a backup
 * runs through `make_backup`, which captures the project's files as they are on disk at that
 * moment. Restoring runs through `open_for_restoring`, which reads the backup whole, and then
 * `put_back`, which replaces or removes the project's files. A refresh combines both: it sets the
 * current files aside in a backup of their own, restores the old backups one after another, and
 * finally brings the current files back.
 */
#include "base/backup/backup_jobs.hpp"

#include <algorithm>
#include <optional>
#include <vector>

#include "base/files/file_dialogs.hpp"
#include "base/files/file_operations.hpp"
#include "base/files/safe_save.hpp"
#include "base/text/translation.hpp"
#include "base/time/time_stamps.hpp"
#include "base/user_port.hpp"

namespace sombrelk {
namespace {

using file_list = std::vector<backup_entry_record>;

// Number 0 gives a name ending in ".000". Numbered backups start at 1, so the two kinds do not
// take each other's names.
std::string automatic_backup_name(const backup_set& set) { return backup_name(set, 0); }

bool is_automatic(const backup_header_record& header) { return header.kind == backup_kind::automatic; }

// Making.

backup_header_record new_header(const backup_set& set, backup_kind kind, const std::string& description) {
  const bool time_is_preset = set.preset && !time_stamp_is_unset(set.preset->time);
  return {.kind = kind, .time = time_is_preset ? set.preset->time : now_utc_time_stamp(), .description = description};
}

/// Takes the kind, the time and the description from `header`.
bool make_backup(const backup_set& set, const std::string& name, const backup_header_record& header) {
  // The file count stays 0 here, because `encode_backup` fills it in. The module name and project
  // come from the set even when `header` was read from an older backup.
  backup_contents backup{{.kind = header.kind,
                          .module_name = set.module_name,
                          .time = header.time,
                          .project = set.project,
                          .description = header.description}};
  // Covers both reading the project's files and writing the backup, so either failure ends in a
  // report and false.
  try {
    backup.files = capture_files(set);
    save_file(name, encode_backup(backup));
    return true;
  } catch (const recoverable_error& failure) {
    // In full, since the file at fault may be one of the project's.
    report_failed_save(name, recoverable_error(failure.what()));
    return false;
  }
}

bool make_automatic_backup(const backup_set& set) {
  return make_backup(set, automatic_backup_name(set),
                     new_header(set, backup_kind::automatic, translate("Automatic backup for \"quit without save\"")));
}

bool make_described_backup(const backup_set& set, const std::string& proposal) {
  constexpr int editor_width = 60;
  constexpr int editor_height = 22;
  // A preset replaces the dialog altogether, even if its description is empty.
  const auto description =
      set.preset ? set.preset->description
                 : Y_popup_edit_text(translate("Backup description"), proposal, editor_width, editor_height);
  return make_backup(set, next_backup_name(set), new_header(set, backup_kind::ordinary, description));
}

bool make_numbered_backup(const backup_set& set) {
  if (!make_described_backup(set, "")) return false;
  if (!set.preset) Y_message(translate("A backup has been made."), message_kind::informative);
  return true;
}

// Restoring.

void report_unreadable(const std::string& name) {
  Y_message(translate("Backup file ") + name + translate(" does not exist or cannot be read"),
            message_kind::informative);
}

// A missing backup and a damaged one give the user the same message; the caller only learns that
// there is nothing to restore.
std::optional<backup_contents> load_or_report(const backup_set& set, const std::string& name) {
  try {
    return load_backup(set, name);
  } catch (const recoverable_error&) {
    report_unreadable(name);
    return std::nullopt;
  }
}

// Writes into an object that the caller of `backup_action` owns. `open_for_restoring` calls this
// as soon as the backup is read, thus before any question to the user and before any project file
// changes.
void pass_description_on(const backup_set& set, const backup_header_record& header) {
  if (set.first_group_preset) set.first_group_preset->description = first_line_of_text(header.description);
}

std::optional<backup_contents> open_for_restoring(const backup_set& set, const std::string& name) {
  auto backup = load_or_report(set, name);
  if (backup) pass_description_on(set, backup->header);
  return backup;
}

// Works in three steps: write all replacements, commit them, then remove the files that the backup
// records as missing. A failure while writing comes before the first commit, so no project file
// has been replaced by then.
bool put_back(const backup_set& set, const file_list& files) {
  std::vector<std::pair<std::string, file_replacement>> prepared;
  // Kept outside the `try` so that the handler can name the file that was being written or
  // committed.
  std::string target;
  try {
    for (const auto& file : files) {
      if (!file.exists) continue;
      target = set.project + file.extension;
      prepared.emplace_back(target, file_replacement(target)).second.write(file.contents);
    }
    for (auto& [name, replacement] : prepared) {
      target = name;
      replacement.commit();
    }
  } catch (const recoverable_error& failure) {
    report_failed_save(target, failure);
    return false;
  }
  // A file that existed has been dealt with by its commit; one that did not is removed here.
  // `all_of` stops at the first removal that fails, so later files are then left alone.
  const auto settled = [&](const auto& file) { return file.exists || remove_file(set.project + file.extension); };
  // `all_of` is true for an empty list, hence the separate test. An empty list arrives when the
  // user cancels the choice of types or unticks all of them, and must not count as a restore.
  return !files.empty() && std::ranges::all_of(files, settled);
}

bool confirm_import(const std::string& name, const backup_header_record& header) {
  return Y_question(translate("You have chosen to replace the current data with those from backup ") + name +
                    translate(", from which the first line of the decsription reads: \"") +
                    first_line_of_text(header.description) + "\" " + translate(". Are you sure ?"));
}

file_list files_of_chosen_types(file_list files, std::string_view title) {
  std::vector<std::string> types;
  for (const auto& file : files)
    if (std::ranges::count(types, file.type_name) == 0) types.push_back(file.type_name);
  // With one type or none there is nothing to choose, so the user is not asked.
  if (types.size() <= 1) return files;

  // The ticks stand in the same order as `types`, all set at first. With types "Ship" and "Route"
  // and ticks true and false, a "Route" file is found at place 1, where the tick is false, and is
  // dropped from the list.
  const auto ticks = Y_popup_ticks(title, types, std::vector(types.size(), true));
  if (!ticks) return {};
  std::erase_if(files,
                [&](const auto& file) { return !ticks->at(std::ranges::find(types, file.type_name) - types.begin()); });
  return files;
}

bool quit_without_save(const backup_set& set) {
  const auto backup = open_for_restoring(set, automatic_backup_name(set));
  // The order matters: the question is asked only once a backup with files has been read, and the
  // files change only after a yes.
  return backup && !backup->files.empty() &&
         Y_question(translate("Are you sure to undo all data changes since the start of this module?")) &&
         put_back(set, backup->files);
}

bool confirm_recovery() {
  return Y_question(translate("This module was not closed down properly the last time.") +
                    translate(" Do you want to work with the last automatically saved backup?") + "\r\n" +
                    translate("When restoring this automatic backup, the data is restored to the beginning of the "
                              "last time this module was used.") +
                    translate(" In the other case, the current files will be used."));
}

bool recover_after_crash(const backup_set& set) {
  const auto name = automatic_backup_name(set);
  // `end_run` deletes the automatic backup, so one that is still there marks a run that did not
  // get that far.
  if (!file_exists(name)) return false;
  const auto backup = open_for_restoring(set, name);
  // Anything but an automatic backup with files in it is passed over without a question.
  if (!backup || backup->header.version < 1 || !is_automatic(backup->header) || backup->files.empty()) return false;
  if (!confirm_recovery() || !put_back(set, backup->files)) return false;
  // Comes last, because until the files are back the backup may be the only copy of the earlier
  // data. After a refusal or a failed restore it stays.
  remove_file(name);
  return true;
}

void discard_automatic_backup(const backup_set& set) {
  const auto name = automatic_backup_name(set);
  try {
    // Reading the header is enough to learn the kind. A file under this name that is not an
    // automatic backup is kept.
    if (file_exists(name) && is_automatic(read_backup_header(name))) remove_file(name);
  } catch (const recoverable_error&) {
    report_unreadable(name);
  }
}

// Starting anew and importing.

bool start_new_project(const backup_set& set) {
  if (!Y_question(translate("Are you sure that you want too start a new project? All not backuped data will be lost.")))
    return false;
  // Becomes true with the first file removed. A file that cannot be removed does not stop the
  // loop, so true does not mean that all are gone.
  bool removed = false;
  for (const auto& file : set.entries) {
    const auto name = set.project + std::string(file.extension);
    if (file_exists(name) && remove_file(name)) removed = true;
  }
  return removed;
}

bool import_other_project(const backup_set& set) {
  // For a module named "module" the pattern is "*.module.*", which fits names such as
  // "ship.module.001".
  const std::vector<file_filter> filters{{set.module_name + translate(" backups"), "*." + set.module_name + ".*"}};
  std::string name;
  if (!choose_file_dialog(translate("Chose other project"), file_dialog_kind::open_shared, filters, name)) return false;
  // The picked name serves only for reading. The files are written under this set's own project
  // path.
  return restore_backup(set, name, restore_mode::import);
}

// Refreshing.

/// An old backup may hold files that the set no longer lists, and restoring it touches those too.
backup_set with_every_file_of(const std::vector<std::string>& backups, backup_set set) {
  for (const auto& name : backups) {
    try {
      // The loaded backup lives as long as the loop, since the range refers to a member of it.
      // Added entries are seen by later checks, so an extension found in several backups is added
      // once.
      for (const auto& file : load_backup(set, name).files)
        if (std::ranges::count(set.entries, file.extension, &backup_entry_record::extension) == 0)
          set.entries.push_back({.extension = file.extension, .type_name = file.type_name, .code = file.code});
    } catch (const recoverable_error&) {
      continue;  // it will not be restored either, and is reported when its turn comes
    }
  }
  return set;
}

void refresh_backup(const backup_set& set, const std::string& name, const backup_callback& routine, bool may_resave) {
  const auto backup = load_or_report(set, name);
  // The automatic backup is in the list too, but is neither restored nor shown to the routine.
  if (!backup || is_automatic(backup->header)) return;
  pass_description_on(set, backup->header);
  if (!put_back(set, backup->files)) return;
  // One flag serves the whole backup. Each call receives what the call before left in it, and the
  // value after the last file decides.
  bool resave = false;
  for (const auto& file : backup->files)
    if (file.exists) routine(file.extension, first_line_of_text(backup->header.description), file.code, resave);
  // Captures the files again, as the routine left them, and overwrites the backup under its old
  // name. Passing the old header on keeps its kind, time and full description.
  if (may_resave && resave) make_backup(set, name, backup->header);
}

bool refresh_all_backups(const backup_set& set, const backup_callback& routine, bool may_resave) {
  const auto current_files = set.stem + "$$$";
  // One that an interrupted refresh left behind may be the only copy of the data, so it becomes a numbered backup.
  if (!rename_file(current_files, next_backup_name(set))) return false;
  // Must stand between the rename and the making of the new backup. The file ending in "$$$" also
  // begins with the stem, so a later listing would include it and refresh the current files as if
  // they were an old backup.
  const auto backups = list_backup_files(set.stem);
  if (backups.empty()) return false;
  if (!make_backup(with_every_file_of(backups, set), current_files, new_header(set, backup_kind::ordinary, "")))
    return false;

  // The set-aside backup is deleted only after all its files are back. If the restore fails it
  // stays on disk, and the next refresh gives it a number.
  const auto bring_back_current_files = [&] {
    return restore_backup(set, current_files, restore_mode::everything) && remove_file(current_files);
  };
  try {
    // A backup that cannot be read or restored is reported and skipped; the others still get their
    // turn.
    for (const auto& name : backups) refresh_backup(set, name, routine, may_resave);
  } catch (...) {
    // The routine is the caller's and may throw anything. The current files are put back first,
    // and then the same exception goes on, so the result here is not used.
    bring_back_current_files();
    throw;
  }
  return bring_back_current_files();
}

}  // namespace

// Leaves the flag false, so a refresh with this routine writes no backup again, even under
// `refresh_and_resave`.
void no_conversion_backup_callback(const std::string&, const std::string&, std::int32_t, bool& resave) {
  resave = false;
}

bool restore_backup(const backup_set& set, const std::string& name, restore_mode mode) {
  auto backup = open_for_restoring(set, name);
  if (!backup) return false;
  // Asks nothing and accepts the automatic backup as well, which undoing a run depends on.
  if (mode == restore_mode::everything) return put_back(set, backup->files);

  if (is_automatic(backup->header)) {
    Y_message(translate("This is no usual backup, and can therefore not be imported."), message_kind::error);
    return false;
  }
  if (mode == restore_mode::import && !confirm_import(name, backup->header)) return false;
  const auto title = translate(mode == restore_mode::import ? "Import which data types?" : "Restore which data types?");
  // The files are moved out of the backup, so its list must not be used after this.
  return put_back(set, files_of_chosen_types(std::move(backup->files), title));
}

bool backup_action(const std::string& project, backup_job job, std::span<const backup_file_group> groups,
                   const backup_callback& routine) {
  const backup_set set(project, groups);
  switch (job) {
    case backup_job::start_run:
      return make_automatic_backup(set);
    case backup_job::quit_without_save:
      return quit_without_save(set);
    case backup_job::undo_run:
      return restore_backup(set, automatic_backup_name(set), restore_mode::everything);
    case backup_job::recover_after_crash:
      return recover_after_crash(set);
    case backup_job::make_numbered:
      return make_numbered_backup(set);
    case backup_job::make_spare:
      return make_described_backup(set, translate("Spare backup, created at Restore"));
    case backup_job::refresh:
    case backup_job::refresh_and_resave:
      return refresh_all_backups(set, routine, job == backup_job::refresh_and_resave);
    case backup_job::new_project:
      return start_new_project(set);
    case backup_job::end_run:
      discard_automatic_backup(set);
      // Nothing was written or restored, so the answer is false even when the automatic backup has
      // been deleted.
      return false;
    case backup_job::import_other:
      return import_other_project(set);
  }
  // Reached only by a value that names no job, such as 6, which the enumeration leaves out.
  fail_assertion("Unknown backup job");
}

}  // namespace sombrelk
