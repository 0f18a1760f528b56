#pragma once

// The table of the stiffener groups on web plates: one row a group, with its plate (a transverse physical plane),
// the first and last stiffener on it, their number and spacing, the moulded-line sides, the side of the ship and the
// profile. The list is edited in place in the structural data that the opener hands over.

#include <string>
#include <vector>

#include "layout/structure/structural_data.hpp"
#include "screens/table/table_model.hpp"

namespace sombrelk {

class poseidon_web_plate_stiffeners_table final : public table_screen_model {
 public:
  /// Inserted rows are copies of `new_row`.
  poseidon_web_plate_stiffeners_table(poseidon_specification_type& data, std::string heading,
                                      poseidon_web_plate_stiffeners_type new_row = {});

  static constexpr int columns = 13;

  std::vector<std::string> title_lines() const override { return {heading_}; }
  int row_count() const override { return data_.web_plate_stiffener_count; }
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
  poseidon_web_plate_stiffeners_type& group(int row) const { return data_.web_plate_stiffeners[row]; }

  poseidon_specification_type& data_;
  std::string heading_;
  poseidon_web_plate_stiffeners_type new_row_;
};

/// The transverse physical plane whose abbreviation the text is; the null GUID for any other text.
GUID_type web_plate_by_abbreviation(std::string_view text);

}  // namespace sombrelk
