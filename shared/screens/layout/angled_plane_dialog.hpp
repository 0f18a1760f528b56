#pragma once

// An angled plane given by three points on it: the points edited coordinate by coordinate with their distances to the
// plane, the plane fitted through them, a point shifted or projected onto it, or the plane turned into the nearest
// plane along an axis.

#include <array>
#include <string>
#include <string_view>

#include "screens/layout/plane_position_dialogs.hpp"
#include "screens/table/table_model.hpp"

namespace sombrelk {

enum class angled_plane_result { not_processed = -1, unchanged = 0, changed = 1, made_orthogonal = 2 };

class angled_plane_screen final : public table_screen_model {
 public:
  angled_plane_screen(std::string_view title, plane_boundary_record& boundary,
                      RV_reference_plane_equation_type& definition, std::string& name);

  std::string help_topic() const override { return "layout.html#layout_concepts_angledplanes"; }
  std::vector<std::string> title_lines() const override { return {title_}; }
  int row_count() const override { return 4; }
  int column_count() const override { return 5; }
  std::optional<table_cell> heading(int column) const override;
  table_cell cell(int row, int column) const override;
  void enter(int row, int column, table_requests& table) override;
  void alter(int row, int column, table_requests& table) override;
  /// A coordinate takes back its exact value from undo, redo and a paste within its axis; from another axis, or a text
  /// from elsewhere, it takes the absolute position, as if typed.
  entry_answer set_text(int row, int column, std::string_view text, table_requests& table) override;
  bool undoable() const override { return true; }
  bool cells_copyable() const override { return true; }
  std::vector<table_command> commands() const override;
  void command(std::string_view key, int row, int column, table_requests& table) override;
  bool command_enabled(std::string_view key, int row) const override;
  bool may_leave() override;

  angled_plane_result result() const { return result_; }
  const vector_type0& plane() const { return plane_; }
  const vector_type0& point(int row) const { return points_.at(static_cast<std::size_t>(row - 1)); }

  /// Fits the plane through the three points; false, with a message, when they do not give one.
  bool plane_through_three_points();
  /// Each coordinate of the working definitions gets the absolute value of its point; relations stay.
  void store_points_as_boundaries();

 private:
  void edit(int row, int column, bool typed, std::optional<std::string_view> text, table_requests& table);
  void project(int row);
  void shift(int row, int axis);
  void make_orthogonal(table_requests& table);

  std::string title_;
  plane_boundary_record& boundary_;
  RV_reference_plane_equation_type& definition_;
  std::string& name_;
  std::string working_name_;
  mutable plane_boundary_record working_;  ///< its texts resolve the values
  std::array<vector_type0, 3> points_{};
  std::array<vector_type0, 3> start_points_{};
  vector_type0 plane_{};
  vector_type0 start_plane_{};
  bool cancel_enabled_ = false;
  angled_plane_result result_ = angled_plane_result::not_processed;
};

/// Runs the dialog in a window of its own until the user leaves it.
angled_plane_result angled_plane_dialog(std::string_view title, plane_boundary_record& boundary,
                                        RV_reference_plane_equation_type& definition, std::string& name);

}  // namespace sombrelk
