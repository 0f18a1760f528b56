#pragma once

// The table of the ship's mooring chains: one row a chain, with its table file, whether it acts, where it is fixed to
// the ship and where its anchor lies. Its commands set the water depth, place the anchor by distance and angle, show
// a chain table and evaluate the forces at a position that the user gives.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "hull/solvers/external_forces.hpp"
#include "screens/table/table_model.hpp"
#include "stability/moorings/force_set.hpp"

namespace sombrelk {

/// The horizontal distance from point 1 to point 2 and its angle from the x axis, in degrees from -180 to 180.
struct distance_and_angle {
  double distance = 0;
  double angle = 0;
};
distance_and_angle horizontal_offset(const EK_kracht_type& force);

/// Where a test evaluation puts the ship.
struct test_position {
  double heel = 0;  ///< degrees
  double trim_angle = 0;
  double yaw = 0;
  double draught = 0;
  double x = 0;
  double y = 0;
};

/// The forces and moments on a ship at `position`, and where each active force is fixed, in world axes.
struct test_evaluation {
  external_load load;
  std::vector<std::pair<std::int32_t, vector_type0>> points;  ///< by force number
};
test_evaluation evaluate_external_forces(const test_position& position);

class external_forces_table final : public table_screen_model {
 public:
  std::string help_topic() const override { return "loading_settings_mooring_forces"; }
  std::vector<std::string> title_lines() const override;
  int row_count() const override { return external_force_set().aantal; }
  int column_count() const override { return 8; }
  std::optional<table_cell> heading(int column) const override;
  table_cell cell(int row, int column) const override;
  void enter(int row, int column, table_requests& table) override;
  void alter(int row, int column, table_requests& table) override;
  entry_answer set_text(int row, int column, std::string_view text, table_requests& table) override;
  bool rows_editable() const override { return true; }
  std::string row_name() const override;
  bool insert_row(int row, bool after) override;
  bool delete_row(int row) override;
  bool rows_copyable() const override { return true; }
  bool copy_row(int row) override;
  void paste_row(int row) override;
  std::vector<table_command> commands() const override;
  void command(std::string_view key, int row, int column, table_requests& table) override;

 private:
  std::optional<EK_kracht_type> copied_;
};

}  // namespace sombrelk
