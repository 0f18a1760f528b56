#pragma once

// The list of the user's reference planes: their orientation, name, abbreviation, position and use. Planes are made,
// renamed, moved, sorted and removed here, and every change reaches the layout at once.

#include "layout/planes/reference_plane_edits.hpp"
#include "layout/planes/reference_planes.hpp"
#include "screens/table/table_model.hpp"

namespace sombrelk {

class reference_plane_list_screen final : public table_screen_model {
 public:
  /// `restricted`: only planes made since the measurement window opened may be changed or removed;
  /// `may_remove_existing` lifts that for removal. The rows of `highlighted` are drawn in the highlight colour.
  reference_plane_list_screen(bool restricted, bool may_remove_existing, const RV_reference_plane_class* highlighted);

  std::string help_topic() const override { return "layout_listsandsetup.html#layout_listsandsetup_referentievlakken"; }
  std::vector<std::string> title_lines() const override;
  int row_count() const override { return RV_number_of_user_reference_planes(); }
  int column_count() const override { return 6; }
  std::optional<table_cell> heading(int column) const override;
  table_cell cell(int row, int column) const override;
  std::string hint(int row, int column) const override;
  std::vector<int> status_parts() const override { return {50, -1}; }
  std::vector<std::string> status_texts(int row, int column) const override;

  void enter(int row, int column, table_requests& table) override;
  void alter(int row, int column, table_requests& table) override;
  entry_answer set_text(int row, int column, std::string_view text, table_requests& table) override;

  bool rows_editable() const override { return true; }
  bool cells_copyable() const override { return true; }
  bool undoable() const override { return true; }
  bool insert_row(int row, bool after) override;
  bool delete_row(int row) override;
  std::string row_name() const override;

  std::vector<table_command> commands() const override;
  void command(std::string_view key, int row, int column, table_requests& table) override;
  bool command_enabled(std::string_view key, int row) const override;

  /// Whether the plane may be changed here.
  bool editable(const RV_reference_plane_class& plane) const;
  /// The limits within which typed positions are held; the space subdivision's unless changed.
  reference_plane_limits limits = subdivision_limits();

 private:
  RV_reference_plane_class* plane_at(int row) const;
  void show_uses(RV_reference_plane_class& plane);

  bool restricted_;
  bool may_remove_existing_;
  const RV_reference_plane_class* highlighted_;
};

/// Asks for a new plane and makes it at position `index` of the list, named and abbreviated; null when cancelled.
RV_reference_plane_class* new_reference_plane_at(std::int32_t index);

/// Shows the list, in a window of its own or in the program's table window, until the user leaves it.
void reference_plane_list(bool own_window, bool restricted, bool may_remove_existing,
                          const RV_reference_plane_class* highlighted);

}  // namespace sombrelk
