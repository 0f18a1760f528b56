#pragma once

// The table of stiffener groups on longitudinal members: the longitudinal stiffeners with all 22 columns, or the
// transverse ones with 16 (no inner points, number or rotation). A group runs from its first stiffener ("[Strt]")
// to its last ("[End]"); a point on the member's plate is its length and one further coordinate, the breadth or the
// height as the member's interpolation dimension says.

#include <cstdint>
#include <string>
#include <vector>

#include "layout/structure/structural_data.hpp"
#include "screens/table/table_model.hpp"

namespace sombrelk {

/// The list that the table edits in place: a count and its places.
struct member_stiffener_list {
  std::int32_t& count;
  StaticArray<poseidon_member_stiffeners_type, 1, structural_list_capacity>& groups;
};

class poseidon_member_stiffeners_table final : public table_screen_model {
 public:
  /// `all_columns` for the longitudinal stiffeners; inserted rows are copies of `new_row`.
  poseidon_member_stiffeners_table(member_stiffener_list list, bool all_columns, std::string heading,
                                   poseidon_member_stiffeners_type new_row = {});

  static constexpr int all_fields = 22;
  static constexpr int transverse_columns = 16;

  /// The field (1 to 22) that the table's column shows.
  int field_of(int column) const;

  std::vector<std::string> title_lines() const override { return {heading_}; }
  int row_count() const override { return list_.count; }
  int column_count() const override { return all_columns_ ? all_fields : transverse_columns; }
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

  member_stiffener_list list_;
  bool all_columns_;
  std::string heading_;
  poseidon_member_stiffeners_type new_row_;
};

/// Whether the GUID is that of the shell or of the main deck.
bool is_shell_or_main_deck(const GUID_type& guid);
/// On the shell or the main deck the dimension alternates between Transverse and Vertical; elsewhere the member's
/// plane fixes it.
void toggle_interpolation(std::uint8_t& interpolation, const GUID_type& member);

}  // namespace sombrelk
