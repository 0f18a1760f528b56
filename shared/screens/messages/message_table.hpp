#pragma once

// The table of what the checks reported: one row a message, in the colours of its nature, with the commands to read
// a row's whole text, open its manual page or the log, and choose what is shown and how.

#include <array>
#include <string>
#include <vector>

#include "base/messages/message_table.hpp"
#include "screens/table/table_model.hpp"

namespace sombrelk {

/// The widest the table's columns are together, in characters.
inline constexpr int widest_message_table = 120;

class message_table_screen final : public table_screen_model {
 public:
  /// The rows stay the caller's and must outlive the screen.
  explicit message_table_screen(const std::vector<show_message_type>& rows);

  std::string help_topic() const override { return "operation.html#operation_CER"; }
  std::vector<std::string> title_lines() const override;
  int row_count() const override { return static_cast<int>(visible_.size()); }
  int column_count() const override { return 3; }
  std::optional<table_cell> heading(int column) const override;
  bool skipped_column(int column) const override { return column >= 2; }
  table_cell cell(int row, int column) const override;
  void enter(int row, int column, table_requests& table) override;
  std::vector<table_command> commands() const override;
  void command(std::string_view key, int row, int column, table_requests& table) override;
  /// The manual is offered for a row whose message has a page there.
  bool command_enabled(std::string_view key, int row) const override;

  /// The characters of the three columns, and of the window that holds them.
  int width(int column) const { return widths_.at(static_cast<size_t>(column) - 1); }
  int window_width() const { return widths_[0] + widths_[1] + widths_[2] + 10; }
  int window_height() const;
  /// Whether the row's text is longer than its cells show.
  bool has_more_text(const show_message_type& row) const;
  const show_message_type& row(int number) const { return *visible_.at(static_cast<size_t>(number) - 1); }

  /// What the settings dialog changes; the table is laid out again.
  void show_warnings(bool shown, table_requests& table);
  void set_colours(const CER_message_colours& colours, table_requests& table);

 private:
  void count_visible_rows();
  void edit_settings(table_requests& table);

  const std::vector<show_message_type>& rows_;
  std::vector<const show_message_type*> visible_;
  std::array<int, 3> widths_{};
  bool shows_warnings_ = true;
  CER_message_colours colours_;
};

/// Shows the rows in a table window of their own until the user closes it.
void show_message_table(const std::vector<show_message_type>& rows);

/// From now on the reported messages are shown in the table.
void install_message_table();

}  // namespace sombrelk
