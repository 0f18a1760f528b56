#pragma once

// A table for the tests of a screen's rows: it answers the screen's requests from a script and counts them.

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "screens/table/table_model.hpp"

namespace sombrelk {

class scripted_table final : public table_requests {
 public:
  std::deque<std::optional<std::string>> values;  ///< typed into the cell field, in turn; then cancelled
  std::vector<int> asked_widths;
  int redraws = 0;
  int rebuilds = 0;
  bool choice_mode = false;
  bool left = false;

  std::optional<std::string> read_cell_value(int width) override {
    asked_widths.push_back(width);
    if (values.empty()) return std::nullopt;
    auto value = values.front();
    values.pop_front();
    return value;
  }
  void redraw() override { ++redraws; }
  void rebuild() override { ++rebuilds; }
  bool popup_choice_mode() const override { return choice_mode; }
  void leave() override { left = true; }
  /// Records the screens opened over this one; `on_open` may work them.
  void open(table_screen_model& screen) override {
    opened.push_back(&screen);
    if (on_open) on_open(screen);
  }

  void open_tabs(std::string_view title, const std::vector<tab_page>& pages) override {
    tab_titles.emplace_back(title);
    for (const auto& page : pages) open(*page.screen);
  }

  std::vector<table_screen_model*> opened;
  std::vector<std::string> tab_titles;
  std::function<void(table_screen_model&)> on_open;

  /// Enter on the cell with `typed` in its field.
  void type(table_screen_model& screen, int row, int column, std::string typed) {
    values.push_back(std::move(typed));
    screen.enter(row, column, *this);
  }
};

/// The texts of one column, from the first row to the last.
inline std::vector<std::string> column_texts(const table_screen_model& screen, int column) {
  std::vector<std::string> texts;
  for (int row = 1; row <= screen.row_count(); ++row) texts.push_back(screen.cell(row, column).text);
  return texts;
}

}  // namespace sombrelk
