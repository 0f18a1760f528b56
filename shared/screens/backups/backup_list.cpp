#include "screens/backups/backup_list.hpp"

#include <algorithm>
#include <utility>

#include "base/files/file_operations.hpp"
#include "base/files/safe_save.hpp"
#include "base/project/project_name.hpp"
#include "base/text/translation.hpp"
#include "base/time/date_texts.hpp"
#include "base/time/time_stamps.hpp"
#include "base/user_port.hpp"
#include "compat/files/elements.hpp"
#include "ui/popup/popup_dialog.hpp"

namespace sombrelk {
namespace {

constexpr size_t longest_shown_stem = 40;
constexpr int description_width = 60;
constexpr int description_height = 22;

/// Whether to save the present data before a restore, which would overwrite them. None when cancelled.
std::optional<int> ask_how_to_restore() {
  using kind = popup_menu_data_type;
  auto lines = ywin_new_array_1_to_n(8);
  const auto set = [&](int line, kind data_type, std::string text) {
    lines[line].data_type = data_type;
    lines[line].text = std::move(text);
  };
  set(1, kind::popup_text,
      translate("If this backup is restored, all present data in this module will (consequently) be overwritten."));
  set(2, kind::popup_text, "");
  set(3, kind::popup_groupbox, translate("What do you prefer?"));
  set(4, kind::popup_radio, translate("Quit."));
  lines[4].group_start = true;
  set(5, kind::popup_radio, translate("First save the present data in a new backup, than continue to Restore."));
  lines[5].checked = true;
  set(6, kind::popup_radio, translate("Just restore this backup."));
  lines[6].closes_group_box = true;
  set(7, kind::popup_text, "");
  bool cancelled = false;
  Y_popup_menu(translate("The present data have not been saved in one of the backups"), lines, true, true, cancelled);
  if (cancelled) return std::nullopt;
  for (int choice = 0; choice < 3; ++choice)
    if (lines[4 + choice].checked) return choice;
  return std::nullopt;
}

}  // namespace

backup_list_screen::backup_list_screen(std::string project, std::vector<backup_file_group> groups)
    : set_(std::move(project), groups), groups_(std::move(groups)) {
  fill_rows();
}

void backup_list_screen::fill_rows() {
  rows_.clear();
  for (const auto& file : list_backup_files(set_.stem)) {
    if (rows_.size() == most_listed_backups) break;
    std::error_code failure;
    const auto written = std::filesystem::last_write_time(file, failure);
    rows_.push_back({.file = file, .written = written});
  }
  std::ranges::stable_sort(rows_, std::ranges::greater(), &backup_row::written);
}

std::vector<std::string> backup_list_screen::title_lines() const {
  const std::string& stem = set_.stem;
  const auto shown = stem.size() > longest_shown_stem ? "..." + stem.substr(stem.size() - longest_shown_stem) : stem;
  return {translate("Available backups"), translate("Files ") + shown};
}

std::optional<table_cell> backup_list_screen::heading(int column) const {
  constexpr const char* headings[] = {"Extension", "Date", "Time", "First line of description", "Duplicate"};
  constexpr int widths[] = {9, 12, 9, 41, 9};
  if (column < 1 || column > 5) return std::nullopt;
  return table_cell{.text = translate(headings[column - 1]),
                    .width = widths[column - 1],
                    .alignment = column == 5 ? cell_alignment::right : cell_alignment::left};
}

void backup_list_screen::read_row(backup_row& row) const {
  if (!row.first_line.empty()) return;
  try {
    const auto header = read_backup_header(row.file);
    row.backup_time = utc_to_local_time_stamp(header.time);
    row.first_line = first_line_of_text(std::string(header.description));
    row.maintained = header.kind == backup_kind::automatic;
  } catch (const recoverable_error&) {
    row.first_line = translate("Backup is suddenly lost!");
  }
}

bool backup_list_screen::is_duplicate(const backup_row& row) const {
  try {
    if (!file_exists(row.file)) return false;
    const auto backup = decode_backup(load_file(row.file));
    if (backup.files.size() != set_.entries.size()) return false;
    for (size_t i = 0; i < set_.entries.size(); ++i) {
      const auto current = set_.project + std::string(set_.entries[i].extension);
      if (!file_exists(current)) return false;
      // A file that was missing then has no contents; the records are matched by their place.
      if (load_file(current) != backup.files[i].contents) return false;
    }
    return true;
  } catch (const recoverable_error&) {
    return false;
  }
}

table_cell backup_list_screen::cell(int number, int column) const {
  auto& shown = rows_.at(static_cast<size_t>(number) - 1);
  read_row(shown);
  if (!shown.maintained && !shown.duplicate) shown.duplicate = is_duplicate(shown);
  table_cell result = *heading(column);
  result.greyed = shown.maintained;
  result.input = column == 4 && !shown.maintained ? cell_input::value : cell_input::plain;
  const auto moment = time_stamp_to_text(shown.backup_time, month_form::short_name);
  switch (column) {
    case 1:
      result.text = extension_without_dot(shown.file);
      break;
    case 2:
      result.text = moment.date;
      break;
    case 3:
      result.text = moment.time;
      break;
    case 4:
      result.text = shown.first_line;
      break;
    default:
      result.text = !shown.duplicate ? "-" : translate(*shown.duplicate ? "Yes" : "No");
  }
  return result;
}

std::string backup_list_screen::hint(int number, int column) const {
  if (column == 4 && !row(number).maintained)
    return translate("With <Enter> the full description can be read and modified");
  if (column == 5)
    return translate("This column indicates whether or not the backuop is a copy of the actual files of this module");
  return {};
}

bool backup_list_screen::may_be_used(int number) const {
  read_row(rows_.at(static_cast<size_t>(number) - 1));
  if (!row(number).maintained) return true;
  Y_message(translate("This backup is maintained by the program, therefore it cannot be used, modified or removed."),
            message_kind::informative);
  return false;
}

void backup_list_screen::enter(int number, int column, table_requests& table) {
  if (column == 4 && may_be_used(number)) edit_description(number, table);
}

std::vector<table_command> backup_list_screen::commands() const {
  return {{"R", translate("Remove this backup"), translate("Remove", "menu item")},
          {"O", translate("Restore this backup"), translate("restOre", "menu item")}};
}

void backup_list_screen::command(std::string_view key, int number, int, table_requests& table) {
  if (number < 1 || number > row_count() || key.empty()) return;
  if (key == "R" && may_be_used(number)) remove(number, table);
  if (key == "O" && may_be_used(number)) restore(number, table);
}

void backup_list_screen::remove(int number, table_requests& table) {
  const auto& chosen = row(number);
  if (!Y_question(translate("Are you shure to delete this backup (with extension ") +
                  extension_without_dot(chosen.file) + translate(") permanently ?")))
    return;
  remove_file(chosen.file);
  rows_.erase(rows_.begin() + (number - 1));
  table.rebuild();
}

void backup_list_screen::restore(int number, table_requests& table) {
  const bool saved = std::ranges::any_of(rows_, [&](backup_row& other) {
    read_row(other);
    return !other.maintained && is_duplicate(other);
  });
  bool spare_made = false;
  if (!saved) {
    const auto picked = ask_how_to_restore();
    if (!picked || *picked == 0) return;
    if (*picked == 1) {
      // What is not in a backup would be lost, so a restore that cannot save it first stops.
      if (!backup_action(project_name(), backup_job::make_spare, groups_)) return;
      spare_made = true;
    }
  }
  const std::string name = set_.stem + extension_without_dot(row(number).file);
  if (restore_backup(set_, name, restore_mode::choose_types)) restored_ = true;
  for (auto& each : rows_) each.duplicate.reset();
  if (spare_made) fill_rows();
  table.rebuild();
}

void backup_list_screen::edit_description(int number, table_requests& table) {
  auto& chosen = rows_.at(static_cast<size_t>(number) - 1);
  try {
    std::string bytes = load_file(chosen.file);
    ByteSlice rest(bytes);
    auto header = decoded<backup_header_record>(rest);
    const auto description = Y_popup_edit_text(translate("Backup description"), std::string(header.description),
                                               description_width, description_height);
    header.description = description;
    chosen.first_line = first_line_of_text(description);
    // The header is laid down again in its place; the files behind it stay as they are.
    bytes.replace(0, binarySize<backup_header_record>, encoded(header));
    save_file(chosen.file, bytes);
  } catch (const recoverable_error& failure) {
    report_failed_save(chosen.file, failure);
  }
  table.redraw();
}

void backup_list_screen::left() {
  for (auto& each : rows_) each.first_line.clear();
}

}  // namespace sombrelk
