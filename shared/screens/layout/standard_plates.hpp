#pragma once

// The table of the standard plates: per plate the plane it lies in, its length, breadth and thickness, and the
// direction of its thickness from the moulded line, among those that the plane's orientation allows.

#include <string>
#include <vector>

#include "layout/structure/structural_data.hpp"
#include "screens/table/table_model.hpp"

namespace sombrelk {

class poseidon_plates_table final : public table_screen_model {
 public:
  /// `direction_header` heads the thickness direction's column and titles its choice; it is translated.
  poseidon_plates_table(poseidon_specification_type& data, std::string heading, std::string direction_header);

  static constexpr int columns = 6;

  std::vector<std::string> title_lines() const override { return {heading_}; }
  int row_count() const override { return data_.plate_count; }
  int column_count() const override { return columns; }
  std::optional<table_cell> heading(int column) const override;
  bool skipped_column(int column) const override { return column == 2; }
  bool fixed_column(int column) const override { return column == 1 || column == 2; }
  table_cell cell(int row, int column) const override;
  std::string hint(int row, int column) const override;
  void enter(int row, int column, table_requests& table) override;
  entry_answer set_text(int row, int column, std::string_view text, table_requests& table) override;
  bool rows_editable() const override { return true; }
  bool undoable() const override { return true; }
  bool insert_row(int row, bool after) override;
  bool delete_row(int row) override;

 private:
  bool valid(int row, int column) const;

  poseidon_specification_type& data_;
  std::string heading_;
  std::string direction_header_;
};

/// The directions that a plate's thickness may take from the moulded line of its plane: in or out on the shell
/// and the main deck, fore or aft on a transverse plane, left or right on a longitudinal one, below or top on a
/// horizontal one; none on an angled, missing or null plane.
std::vector<moulded_line_type> plate_thickness_directions(const GUID_type& plane);

}  // namespace sombrelk
