#pragma once

// The settings menus: tables of two columns, an option's label and its value, one row an option. A menu describes
// its rows once; this table shows them, refuses what may not be edited, reads numbers strictly and clamps them, toggles
// switches and takes pasted texts. Every accepted change is in the settings record at once.

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "screens/table/table_model.hpp"

namespace sombrelk {

/// A list of option codes, such as those left out of a menu.
using option_codes = std::set<std::int32_t>;

/// True when the code is not in `niet_wijzigbare_opties`.
bool option_is_editable(std::int32_t code);

/// When `code` is in `locked`, tells the user (with `show_message`) that it is not editable and answers false;
/// otherwise answers what `editor` answers.
bool edit_unless_not_editable(const std::function<bool(bool show_message, std::int32_t code)>& editor,
                              bool show_message, const option_codes& locked, std::int32_t code);

/// Answers `condition`; when it is false and `show_message`, says that the option `other_option` must change first.
bool report_option_needs_other_option(std::string_view other_option, bool show_message, bool condition);

/// Bounds of a number row. `upper_first` applies the upper bound before the lower one, which matters only when the
/// lower is above the upper.
struct number_bounds {
  std::optional<double> lower;
  std::optional<double> upper;
  bool upper_first = false;
  double clamp(double value) const;
};

/// A switch: "Yes" or "No", toggled by Enter.
struct switch_option {
  bool* field;
};

/// Shown as a whole number, rounded with halves away from zero.
inline constexpr int whole_number = -1;

/// A number, read as the user typed it (`typed_numbers.hpp`): an integer field takes a whole number, a float a real;
/// a text that is neither is refused and the field keeps its value.
struct number_option {
  std::variant<float*, std::int32_t*> field;
  int decimals = 3;  ///< shown after the point, or `whole_number`; integers always show whole
  number_bounds bounds;
  bool store_magnitude = false;  ///< the absolute value of an entry is stored
  bool not_negative = false;     ///< a measure without bounds that cannot be negative: a negative entry is refused
};

/// A text, edited in the cell.
struct text_option {
  std::string* field;
};

/// A row whose value and action the menu gives itself.
struct custom_option {
  std::function<std::string()> shown;
  std::function<void(table_requests&)> enter;
  /// A text pasted into the value; none: the row takes it as an edit, through `enter`.
  std::function<entry_answer(std::string_view)> paste;
};

struct option_row {
  std::int32_t code = 0;
  std::string label;  ///< translated
  std::variant<switch_option, number_option, text_option, custom_option> value;
  /// While this answers false the row cannot be edited, and the refusal names `needs_option`.
  std::function<bool()> condition;
  std::string needs_option;
  std::function<std::string()> explanation;
  /// After the row's value changed through the menu.
  std::function<void()> after_change;
  bool redraw_after_change = false;
  bool developer_only = false;
  bool emphasised_value = false;
};

struct option_table_options {
  std::string title;  ///< translated
  std::string help_topic;
  option_codes hidden;  ///< rows that are left out
  int edit_width = 20;  ///< characters of the field in which a value is typed
  std::function<bool()> may_leave;
};

class option_table : public table_screen_model {
 public:
  option_table(option_table_options options, std::vector<option_row> rows);

  /// The codes of the rows that are shown, in their order.
  std::vector<std::int32_t> visible_codes() const;
  const option_row& row(int row) const { return *visible_.at(static_cast<size_t>(row) - 1); }

  std::string help_topic() const override { return options_.help_topic; }
  std::vector<std::string> title_lines() const override { return {options_.title}; }
  std::string title_note() const override { return note ? note() : std::string(); }
  int row_count() const override { return static_cast<int>(visible_.size()); }
  int column_count() const override { return 2; }
  table_cell cell(int row, int column) const override;
  std::string hint(int row, int column) const override;
  void enter(int row, int column, table_requests& table) override;
  entry_answer set_text(int row, int column, std::string_view text, table_requests& table) override;
  bool may_leave() override { return !options_.may_leave || options_.may_leave(); }
  void changed() override;

  /// The note under the title, when the menu has one that depends on the values.
  std::function<std::string()> note;

 private:
  /// Whether `row` may be edited now; with `tell`, says why not.
  bool editable(const option_row& row, bool tell) const;
  void edit(const option_row& row, table_requests& table);

  option_table_options options_;
  std::vector<option_row> rows_;
  std::vector<const option_row*> visible_;
};

/// The value of a number row as its format shows it.
std::string number_text(const number_option& option);

}  // namespace sombrelk
