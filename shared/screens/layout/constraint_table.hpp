#pragma once

// The table of the layout's constraints: one row a constraint, with its name, abbreviation, group, type, limits and
// whether it is selected. Rows are inserted and deleted in place; groups and types are chosen in popups, and the
// limits are typed in or read from the workbook "layout_randvoorwaarde.xls". Every change goes straight into the
// layout's constraint list.

#include <optional>
#include <string>
#include <vector>

#include "screens/table/table_model.hpp"

namespace sombrelk {

/// The workbook whose rows give the limits of the constraints, looked for by its name alone. It is laid out as the
/// table: a heading row, then a row for each constraint in the table's order, the lower limit in its fifth column
/// and the upper limit in its sixth.
inline constexpr int workbook_lower_limit_column = 5;
inline constexpr int workbook_upper_limit_column = 6;

class constraint_table_screen final : public table_screen_model {
 public:
  std::vector<std::string> title_lines() const override;
  int row_count() const override;
  int column_count() const override { return 7; }
  std::optional<table_cell> heading(int column) const override;
  table_cell cell(int row, int column) const override;
  /// Edits the cell: a text for the name, the abbreviation and the limits that the type uses, a popup for the group
  /// and the type, and a toggle of the selection.
  void alter(int row, int column, table_requests& table) override;
  /// As `alter`, except that on a limit that the type uses both limits are read from the workbook.
  void enter(int row, int column, table_requests& table) override;
  bool rows_editable() const override { return true; }
  /// A new constraint takes the next free ID, blanks for its texts and no group or type; a full list takes none.
  bool insert_row(int row, bool after) override;
  /// The constraint goes, and the planes and compartments that carried it carry it no longer.
  bool delete_row(int row) override;
};

/// Reads the limits of the constraint at `row` of the list from the workbook, when the user agrees.
void import_constraints_from_Excel(int row);

}  // namespace sombrelk
