#pragma once

// The table of a synchronisation of the physical planes with a remote system: one row for each local plane, remote
// plane or pair of the two, with the dates of both sides, whether they are equal, the status and whether the row is
// to be synchronised, which the user may change. Its menu applies the chosen rows, declares equal new planes on both
// sides the same ("resolve Buddies") and sets what the test of equality considers.

#include <optional>
#include <string>
#include <vector>

#include "layout/exchange/plane_synchronisation.hpp"
#include "screens/table/table_model.hpp"

namespace sombrelk {

/// Which time stamp of a plane `plane_time_text` shows.
enum class plane_time { modification, synchronisation };

/// The date and the hours and minutes of the plane's time stamp, "-" for no plane or an unset stamp.
std::string plane_time_text(const FV_physical_plane_class* plane, plane_time which);

class plane_synchronisation_table final : public table_screen_model {
 public:
  /// Works on `state`, which outlives the table; the refresh callback of the state is called whenever the table
  /// changed the layout model.
  explicit plane_synchronisation_table(exchange_state& state);

  /// Also the name under which the table keeps its column layout.
  std::string help_topic() const override { return "layout_GUI_exchangeremote"; }
  std::vector<std::string> title_lines() const override { return {}; }
  int row_count() const override { return static_cast<int>(state_.table.size()); }
  int column_count() const override { return 8; }
  std::optional<table_cell> heading(int column) const override;
  table_cell cell(int row, int column) const override;
  /// Who the buddy of the row is.
  std::string hint(int row, int column) const override;
  /// On the "Synchronize" column, the row's choice flips.
  void enter(int row, int column, table_requests& table) override;
  /// "Yes" or "No", in any case, on the "Synchronize" column; any other text is refused.
  entry_answer set_text(int row, int column, std::string_view text, table_requests& table) override;
  /// The choices are undone and redone, and cells copied out; nothing is pasted in.
  bool undoable() const override { return true; }
  bool cells_copyable() const override { return true; }
  bool cells_pastable() const override { return false; }
  std::vector<table_command> commands() const override;
  void command(std::string_view key, int row, int column, table_requests& table) override;
  bool command_enabled(std::string_view key, int row) const override;
  std::optional<bool> command_checked(std::string_view key) const override;

 private:
  exchangevlakken_type& row_at(int row) const { return *state_.table[static_cast<std::size_t>(row - 1)]; }
  void resolve_buddies();

  exchange_state& state_;
  bool buddies_left_ = false;
};

/// The characters that a numeric cell of the layout's tables takes: the digits, "+", "-" and ".".
std::string number_cell_characters();
/// The same with "O", "o", "I" and "i".
std::string number_cell_characters_with_O_I();

}  // namespace sombrelk
