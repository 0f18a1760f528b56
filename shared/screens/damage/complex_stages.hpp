#pragma once

// How the intermediate stages of flooding of one damage case are calculated: the calculation-type screen, and the
// stages of one damaged compartment. Both edit the case in place.

#include "screens/table/table_model.hpp"
#include "stability/damage/damage_case.hpp"

namespace sombrelk {

inline constexpr std::int32_t most_intermediate_stages = 12;

/// Makes the stage lists of every damaged compartment and of the case at least as long as its number of stages.
void complex_grow_stage_lists(DAM_damage_case_type& damage);

/// Makes them exactly as long, so that the file keeps the number that the user left.
void complex_trim_stage_lists(DAM_damage_case_type& damage);

class complex_calculation_type_screen final : public table_screen_model {
 public:
  explicit complex_calculation_type_screen(DAM_damage_case_type& damage) : damage_(damage) {}

  std::string help_topic() const override { return "flooding.html#complex_specify_calculation_type"; }
  std::vector<std::string> title_lines() const override;
  int row_count() const override { return time_calculation() ? 4 : 2; }
  int column_count() const override { return 2; }
  bool skipped_column(int column) const override { return column == 1; }
  table_cell cell(int row, int column) const override;
  void enter(int row, int column, table_requests& table) override;
  entry_answer set_text(int row, int column, std::string_view text, table_requests& table) override;
  /// The stage lists lose the stages that the user took away.
  void left() override { complex_trim_stage_lists(damage_); }

 private:
  bool time_calculation() const;
  /// Sets the calculation type as the popup does.
  void set_time_calculation(bool time, table_requests& table);

  DAM_damage_case_type& damage_;
};

class complex_intermediate_stages_screen final : public table_screen_model {
 public:
  /// The stages of damaged compartment `compartment` (from 0), under the heading `name`.
  complex_intermediate_stages_screen(DAM_damage_case_type& damage, size_t compartment, std::string name)
      : damage_(damage), compartment_(compartment), name_(std::move(name)) {}

  std::string help_topic() const override { return "flooding.html#complex_specify_intermediate_stages"; }
  std::vector<std::string> title_lines() const override { return {name_}; }
  int row_count() const override { return damage_.number_of_intermediate_stages; }
  int column_count() const override { return 4; }
  bool skipped_column(int column) const override { return column == 1; }
  std::optional<table_cell> heading(int column) const override;
  table_cell cell(int row, int column) const override;
  void enter(int row, int column, table_requests& table) override;
  entry_answer set_text(int row, int column, std::string_view text, table_requests& table) override;

 private:
  DAM_compartment_flooding_stage_type& stage(int row) const;
  DAM_general_flooding_stage_type& general(int row) const;

  DAM_damage_case_type& damage_;
  size_t compartment_;
  std::string name_;
};

}  // namespace sombrelk
