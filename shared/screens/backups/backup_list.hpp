#pragma once

// The list of a project's backups: when each was made, the first line of its description, and whether it holds the
// files as they are now. The user edits descriptions, removes backups and restores one, after saving the present
// data first when no backup holds them.

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "base/backup/backup_jobs.hpp"
#include "compat/program/file_time.hpp"
#include "screens/table/table_model.hpp"

namespace sombrelk {

inline constexpr int most_listed_backups = 1000;

struct backup_row {
  std::string file;
  std::filesystem::file_time_type written;
  FILETIME backup_time;  ///< local time; set once the header is read
  bool maintained = false;
  std::optional<bool> duplicate;  ///< none until determined
  std::string first_line;         ///< empty until read
};

class backup_list_screen final : public table_screen_model {
 public:
  /// The backups of `project`, whose files the groups name.
  backup_list_screen(std::string project, std::vector<backup_file_group> groups);

  std::string help_topic() const override { return "general.html#general_restorebackup"; }
  std::vector<std::string> title_lines() const override;
  int row_count() const override { return static_cast<int>(rows_.size()); }
  int column_count() const override { return 5; }
  std::optional<table_cell> heading(int column) const override;
  bool skipped_column(int column) const override { return column <= 3; }
  table_cell cell(int row, int column) const override;
  std::string hint(int row, int column) const override;
  void enter(int row, int column, table_requests& table) override;
  std::vector<table_command> commands() const override;
  void command(std::string_view key, int row, int column, table_requests& table) override;
  void left() override;

  const backup_row& row(int number) const { return rows_.at(static_cast<size_t>(number) - 1); }
  /// True when the backup of `row` holds the project's files as they are now, byte for byte.
  bool is_duplicate(const backup_row& row) const;
  /// True when a backup was restored.
  bool restored() const { return restored_; }

 private:
  void fill_rows();
  /// Reads the header of a row that has not been read yet.
  void read_row(backup_row& row) const;
  bool may_be_used(int row) const;
  void remove(int row, table_requests& table);
  void restore(int row, table_requests& table);
  void edit_description(int row, table_requests& table);

  backup_set set_;
  std::vector<backup_file_group> groups_;
  mutable std::vector<backup_row> rows_;
  bool restored_ = false;
};

}  // namespace sombrelk
