#pragma once

// The tables of the structural data's loads and webs: the deck loads, one row a load on a deck or in a compartment;
// and a web group shown as a form of its properties, one row a property.

#include <string>
#include <utility>
#include <vector>

#include "layout/structure/structural_data.hpp"
#include "screens/table/table_model.hpp"

namespace sombrelk {

class poseidon_deckloads_table final : public table_screen_model {
 public:
  /// `message_texts` follow the notes on what the name columns do not offer yet.
  poseidon_deckloads_table(poseidon_specification_type& data, std::string heading,
                           std::vector<std::string> message_texts);

  static constexpr int columns = 11;
  /// Poseidon numbers of loads start here; a smaller one typed is taken above it.
  static constexpr std::int32_t first_number = 1000;

  std::string help_topic() const override { return "layout_poseidon_deckloads"; }
  std::vector<std::string> title_lines() const override { return {heading_}; }
  int row_count() const override { return data_.deckload_count; }
  int column_count() const override { return columns; }
  std::optional<table_cell> heading(int column) const override;
  table_cell cell(int row, int column) const override;
  std::string hint(int row, int column) const override;
  /// Return: the choice of the cell, or its edit where it has none.
  void enter(int row, int column, table_requests& table) override;
  /// The value typed for the cell.
  void alter(int row, int column, table_requests& table) override;
  entry_answer set_text(int row, int column, std::string_view text, table_requests& table) override;
  bool rows_editable() const override { return true; }
  bool undoable() const override { return true; }
  bool insert_row(int row, bool after) override;
  bool delete_row(int row) override;

 private:
  bool valid(int row, int column) const;
  void tell_not_offered(std::string_view what) const;

  poseidon_specification_type& data_;
  std::string heading_;
  std::vector<std::string> message_texts_;
};

/// Which compartments the structural program treats as filled: one row a compartment of the layout.
class poseidon_compartment_loads_table final : public table_screen_model {
 public:
  explicit poseidon_compartment_loads_table(std::string heading) : heading_(std::move(heading)) {}

  std::string help_topic() const override { return "layout_poseidon_comploads"; }
  std::vector<std::string> title_lines() const override { return {heading_}; }
  int row_count() const override;
  int column_count() const override { return 2; }
  std::optional<table_cell> heading(int column) const override;
  bool skipped_column(int column) const override { return column == 1; }
  table_cell cell(int row, int column) const override;
  /// Toggles the flag, or asks for it where the table offers choices in a popup.
  void enter(int row, int column, table_requests& table) override;
  /// "Yes" or "No", in any case.
  entry_answer set_text(int row, int column, std::string_view text, table_requests& table) override;
  bool undoable() const override { return true; }

 private:
  std::string heading_;
};

/// The properties of one web group, as a form: with a constant web height its ten rows, otherwise thirteen.
class poseidon_one_web_table final : public table_screen_model {
 public:
  explicit poseidon_one_web_table(poseidon_web_group_type& group) : group_(group) {}

  static constexpr int columns = 4;

  /// The property that the row shows: 1 to 9 and 20 to 24.
  int property_of(int row) const;

  std::string help_topic() const override { return "layout_poseidon_eenweb"; }
  std::vector<std::string> title_lines() const override;
  int row_count() const override { return group_.constant_web_height ? 10 : 13; }
  int column_count() const override { return columns; }
  bool skipped_column(int column) const override { return column != 2; }
  table_cell cell(int row, int column) const override;
  void enter(int row, int column, table_requests& table) override;
  entry_answer set_text(int row, int column, std::string_view text, table_requests& table) override;
  bool undoable() const override { return true; }

 private:
  poseidon_web_group_type& group_;
};

/// The list that a table of groups edits in place: a count and its places.
struct web_group_list {
  std::int32_t& count;
  StaticArray<poseidon_web_group_type, 1, structural_list_capacity>& groups;
};

/// What the opener of a list of web or girder groups hands over besides the list.
struct web_group_texts {
  std::string heading;
  std::string begin_header;  ///< of the begin boundary's column, also the title of its measurement
  std::string end_header;
  std::string help_word;  ///< after the help texts: "web" or "girder" in the opener's words
};

/// A list of web groups (four columns) or of girder groups (five, with their direction). Return on a name opens the
/// group's form.
class poseidon_web_groups_table final : public table_screen_model {
 public:
  poseidon_web_groups_table(web_group_list list, bool webs, web_group_texts texts);

  std::string help_topic() const override { return "layout_poseidon_webs"; }
  std::vector<std::string> title_lines() const override { return {texts_.heading}; }
  int row_count() const override { return list_.count; }
  int column_count() const override { return webs_ ? 4 : 5; }
  std::optional<table_cell> heading(int column) const override;
  table_cell cell(int row, int column) const override;
  std::string hint(int row, int column) const override;
  /// Return: the form of the group on its name, a measurement on a boundary, else the typed edit.
  void enter(int row, int column, table_requests& table) override;
  void alter(int row, int column, table_requests& table) override;
  entry_answer set_text(int row, int column, std::string_view text, table_requests& table) override;
  bool rows_editable() const override { return true; }
  bool undoable() const override { return true; }
  bool insert_row(int row, bool after) override;
  bool delete_row(int row) override;

 private:
  bool valid(int row, int column) const;
  /// The boundary editor on the begin or end of the group.
  void edit_group_boundary(poseidon_web_group_type& group, bool begin, std::optional<std::string_view> typed);

  web_group_list list_;
  bool webs_;
  web_group_texts texts_;
};

/// Columns 2 to 4 of a plane that a web names: its abbreviation, name and kind; "Shell" and "Tdeck" with their long
/// names for the pseudo-planes.
std::string plane_reference_text(const structural_plane& plane, int column);
/// The plane that a typed text names: "Shell" or "Tdeck" in any case, a physical plane by its abbreviation, a
/// reference plane by its name; the null GUID for none.
GUID_type plane_reference_of_text(std::string_view text);

}  // namespace sombrelk
