#pragma once

// The cross-flooding arrangement of a damage case, one row a damaged compartment: in a time calculation whether the
// compartment fills through the arrangement and its S x F, otherwise the space it is connected with through a
// critical point and where that point lies. A compartment's name opens the screen of its intermediate stages.

#include <string>

#include "screens/table/table_model.hpp"
#include "stability/damage/damage_case.hpp"

namespace sombrelk {

/// The name of the compartment `guid`, or of the one that holds the subcompartment `guid` when `or_owner`; empty when
/// there is neither.
std::string compartment_name(const GUID_type& guid, bool or_owner);

class complex_cross_flooding_screen final : public table_screen_model {
 public:
  /// `unconnected` and `sea` are the words shown for no connection and for the sea.
  complex_cross_flooding_screen(DAM_damage_case_type& damage, std::string unconnected, std::string sea)
      : damage_(damage), unconnected_(std::move(unconnected)), sea_(std::move(sea)) {}

  std::string help_topic() const override { return "flooding.html#complex_specify_intermediate_stages"; }
  std::vector<std::string> title_lines() const override;
  int row_count() const override { return static_cast<int>(damage_.damaged_compartments.size()); }
  int column_count() const override { return time_calculation() ? 3 : 6; }
  std::optional<table_cell> heading(int column) const override;
  table_cell cell(int row, int column) const override;
  std::string hint(int row, int column) const override;
  void enter(int row, int column, table_requests& table) override;
  entry_answer set_text(int row, int column, std::string_view text, table_requests& table) override;

  /// Why the compartment of `row` is connected as it is.
  std::string connection_sentence(int row) const;

 private:
  bool time_calculation() const;
  DAM_damaged_compartment_type& compartment(int row) const {
    return damage_.damaged_compartments.at(static_cast<size_t>(row) - 1);
  }
  /// The other damaged compartments that still exist, by their row.
  std::vector<int> other_rows(int row) const;
  void connect_with_popup(int row, table_requests& table);

  DAM_damage_case_type& damage_;
  std::string unconnected_;
  std::string sea_;
};

}  // namespace sombrelk
