#pragma once

// The formats by which lists are read from a workbook: the list of formats, and for one format its general settings
// and its columns, each a page of one window.

#include <optional>
#include <string>

#include "screens/table/table_model.hpp"
#include "settings/record.hpp"

namespace sombrelk {

inline constexpr std::int32_t most_spreadsheet_formats = 20;
inline constexpr std::int32_t most_spreadsheet_columns = 100;

/// The label of the column kind `key` among the kinds of `data`; empty when there is none.
std::string column_type_label(std::string_view key, VTO_types data);

/// When the format's kind is no longer `previous`, gives it one column for each kind of column of its new kind.
void apply_kind_columns(excelsheetdata_type& format, VTO_types previous);

class spreadsheet_formats_list final : public table_screen_model {
 public:
  /// New formats apply to `kind`.
  explicit spreadsheet_formats_list(VTO_types kind) : kind_(kind) {}

  std::vector<std::string> title_lines() const override;
  int row_count() const override;
  int column_count() const override { return 1; }
  std::optional<table_cell> heading(int column) const override;
  table_cell cell(int row, int column) const override;
  std::string hint(int, int) const override;
  void alter(int row, int column, table_requests& table) override;
  /// Opens the format's window.
  void enter(int row, int column, table_requests& table) override;
  entry_answer set_text(int, int, std::string_view, table_requests&) override { return entry_answer::edit_by_action; }
  bool rows_editable() const override { return true; }
  bool insert_row(int row, bool after) override;
  bool delete_row(int row) override;
  bool rows_copyable() const override { return true; }
  bool copy_row(int row) override;
  void paste_row(int row) override;
  void changed() override;

 private:
  VTO_types kind_;
  std::optional<excelsheetdata_type> copied_;
};

class spreadsheet_format_general final : public table_screen_model {
 public:
  explicit spreadsheet_format_general(excelsheetdata_type& format) : format_(format) {}
  std::vector<std::string> title_lines() const override;
  int row_count() const override { return 7; }
  int column_count() const override { return 2; }
  table_cell cell(int row, int column) const override;
  void enter(int row, int column, table_requests& table) override;
  entry_answer set_text(int row, int column, std::string_view text, table_requests& table) override;
  void changed() override;

 private:
  excelsheetdata_type& format_;
};

class spreadsheet_format_columns final : public table_screen_model {
 public:
  explicit spreadsheet_format_columns(excelsheetdata_type& format) : format_(format) {}
  std::vector<std::string> title_lines() const override;
  int row_count() const override { return format_.aantal_kolommen; }
  int column_count() const override { return 2; }
  std::optional<table_cell> heading(int column) const override;
  table_cell cell(int row, int column) const override;
  std::string hint(int row, int column) const override;
  void enter(int row, int column, table_requests& table) override;
  entry_answer set_text(int row, int column, std::string_view text, table_requests& table) override;
  bool rows_editable() const override { return true; }
  bool insert_row(int row, bool after) override;
  bool delete_row(int row) override;
  void changed() override;

 private:
  excelsheetdata_type& format_;
};

}  // namespace sombrelk
