#pragma once

// The frames of the ship: where their spacing changes, the spacing of each stretch, and the first and last frame.
// A menu of four rows opens the three tables that edit them.

#include <string>

#include "screens/table/table_model.hpp"

namespace sombrelk {

/// A whole frame number as such ("12"), any other with three decimals ("12.500").
std::string frame_number_text(double frame);

/// The frames where the spacing changes rise by at least 0.0002.
bool check_frame_changes(bool show);
/// Every spacing, of the stretches in use, is at least 0.0002 m; one that was never given fails too.
bool check_frame_spacings(bool show);
/// The foremost frame is not aft of the aftmost.
bool check_frame_limits(bool show);

class frame_spacing_menu final : public table_screen_model {
 public:
  std::vector<std::string> title_lines() const override;
  int row_count() const override { return 4; }
  int column_count() const override { return 2; }
  table_cell cell(int row, int column) const override;
  void enter(int row, int column, table_requests& table) override;
  void changed() override;
};

class frame_change_table final : public table_screen_model {
 public:
  explicit frame_change_table(bool check_on_leave) : check_on_leave_(check_on_leave) {}
  std::vector<std::string> title_lines() const override;
  int row_count() const override;
  int column_count() const override { return 1; }
  std::optional<table_cell> heading(int column) const override;
  table_cell cell(int row, int column) const override;
  void enter(int row, int column, table_requests& table) override;
  entry_answer set_text(int, int, std::string_view, table_requests&) override { return entry_answer::edit_by_action; }
  bool rows_editable() const override { return true; }
  bool insert_row(int row, bool after) override;
  bool delete_row(int row) override;
  bool may_leave() override { return !check_on_leave_ || check_frame_changes(true); }
  void changed() override;

 private:
  bool check_on_leave_;
};

class frame_spacing_table final : public table_screen_model {
 public:
  explicit frame_spacing_table(bool check_on_leave) : check_on_leave_(check_on_leave) {}
  std::vector<std::string> title_lines() const override;
  int row_count() const override;
  int column_count() const override { return 2; }
  std::optional<table_cell> heading(int column) const override;
  table_cell cell(int row, int column) const override;
  void enter(int row, int column, table_requests& table) override;
  entry_answer set_text(int, int column, std::string_view, table_requests&) override {
    return column == 2 ? entry_answer::edit_by_action : entry_answer::refused;
  }
  bool may_leave() override { return !check_on_leave_ || check_frame_spacings(true); }
  void changed() override;

 private:
  bool check_on_leave_;
};

class frame_limits_table final : public table_screen_model {
 public:
  explicit frame_limits_table(bool check_on_leave) : check_on_leave_(check_on_leave) {}
  std::vector<std::string> title_lines() const override;
  int row_count() const override { return 3; }
  int column_count() const override { return 2; }
  table_cell cell(int row, int column) const override;
  void enter(int row, int column, table_requests& table) override;
  entry_answer set_text(int, int column, std::string_view, table_requests&) override {
    return column == 2 ? entry_answer::edit_by_action : entry_answer::refused;
  }
  bool may_leave() override { return !check_on_leave_ || check_frame_limits(true); }
  void changed() override;

 private:
  bool check_on_leave_;
};

}  // namespace sombrelk
