#pragma once

// A table of one column that edits a counted list of numbers of the settings, such as the heel angles.

#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "screens/table/table_model.hpp"

namespace sombrelk {

struct number_list_options {
  std::int32_t* count;                   ///< of the values in use
  std::span<float> values;               ///< places 1 to capacity, from the first
  int decimals = 2;                      ///< after the point
  bool keep_one = false;                 ///< the last value cannot be deleted
  std::string header;                    ///< translated
  std::string help_keyword;              ///< the manual page is "config.html#config_" and this
  std::string title;                     ///< translated
  std::function<bool(bool show)> check;  ///< of the whole list
  /// Whether a value typed into a row may stay; it tells the user why not.
  std::function<bool(float value)> accept;
};

class number_list : public table_screen_model {
 public:
  explicit number_list(number_list_options options) : options_(std::move(options)) {}

  std::string help_topic() const override { return "config.html#config_" + options_.help_keyword; }
  std::vector<std::string> title_lines() const override { return {options_.title}; }
  int row_count() const override { return *options_.count; }
  int column_count() const override { return 1; }
  std::optional<table_cell> heading(int column) const override;
  table_cell cell(int row, int column) const override;
  void enter(int row, int column, table_requests& table) override;
  entry_answer set_text(int, int, std::string_view, table_requests&) override { return entry_answer::edit_by_action; }
  bool rows_editable() const override { return true; }
  bool insert_row(int row, bool after) override;
  bool delete_row(int row) override;
  bool may_leave() override { return options_.check(true); }
  /// The list is published only while it passes its check.
  void changed() override;

 private:
  float& value(int row) { return options_.values[static_cast<size_t>(row) - 1]; }
  number_list_options options_;
};

/// The heel angles of intact stability, with their check.
number_list heel_angles_table(std::string title);

/// True when the heel angles rise from 0, stay out of 85 to 95 degrees and do not pass 180. With `show` the findings
/// are shown.
bool check_heel_angles(bool show);

}  // namespace sombrelk
