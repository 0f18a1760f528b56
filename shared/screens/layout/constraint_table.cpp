/*
 * Shows the entries of `layout_constraints` as table rows and writes the user's edits straight
 * back into them. Rows and entries both count from 1, and a cell's text is made afresh from its
 * entry at each call, so no second copy has to be kept in step. A limit counts only where the
 * constraint's type uses it, and that same test decides what a cell shows, what may be edited and
 * whether the workbook import starts. Adding and deleting rows shifts the entries, while a
 * constraint's ID moves with it.
 */
#include "screens/layout/constraint_table.hpp"

#include <algorithm>
#include <array>

#include "base/text/number_conversions.hpp"
#include "base/text/translation.hpp"
#include "base/text/typed_numbers.hpp"
#include "base/user_port.hpp"
#include "layout/constraints/constraint_list.hpp"
#include "layout/spreadsheet/spreadsheet_conversation.hpp"
#include "ui/popup/popup_dialog.hpp"

namespace sombrelk {
namespace {

// The numbers start at 1 and `columns` is indexed by the number less one, so both lists must keep
// the same order.
enum column : int {
  name_column = 1,
  abbreviation_column,
  group_column,
  type_column,
  lower_column,
  upper_column,
  selected_column
};

struct column_layout {
  const char* heading;
  int width;  ///< characters
};
constexpr std::array<column_layout, 7> columns{{{"Name", 30},
                                                {"Abbreviation", 10},
                                                {"Group", 15},
                                                {"Type", 15},
                                                {"Lower limit", 15},
                                                {"Upper limit", 15},
                                                {"Selected", 10}}};

/// A name or abbreviation typed into a cell, characters.
constexpr int longest_entry = 100;
constexpr int limit_width = 15;
constexpr int limit_decimals = 2;

// Does not check `row`: callers first hold it within 1 to `used_rows()`.
randvoorwaarde_type& constraint_at(int row) { return layout_constraints.entries[row]; }

// The clamp keeps a count outside the table from leading any loop or row check past the entries.
int used_rows() { return std::clamp(layout_constraints.count, 0, constraint_table::capacity); }

/// The text right-justified with blanks to `width`.
std::string justified(std::string text, int width) {
  if (static_cast<int>(text.size()) < width) text.insert(0, static_cast<std::size_t>(width) - text.size(), ' ');
  return text;
}

// Indexes `columns` unchecked, so `column` must be 1 to 7. Group and type are marked as choices
// because `alter` opens a popup for them instead of reading text.
table_cell shown(int column, std::string text) {
  const int width = columns[static_cast<std::size_t>(column - 1)].width;
  return {.text = justified(std::move(text), width),
          .width = width,
          .alignment = column == name_column ? cell_alignment::left : cell_alignment::right,
          .input = column == group_column || column == type_column ? cell_input::choice : cell_input::value};
}

// Maximum uses the upper limit alone; minimum and exact use the lower one alone, so an exact
// constraint keeps its value there. Other types, also a type not yet chosen, use both.
bool uses_lower_limit(const randvoorwaarde_type& c) { return c.type != maximum_type; }
bool uses_upper_limit(const randvoorwaarde_type& c) { return c.type != minimum_type && c.type != exact_type; }

std::string limit_text(double limit) { return justified(real_to_text(limit, limit_decimals), limit_width); }

/// "<words>" or, for a constraint with a name, <words> "<name>":, translated.
std::string popup_title(const randvoorwaarde_type& c, const char* words) {
  // A new row's name is a single blank, which counts here as no name.
  const std::string name = c.name;
  if (name.find_first_not_of(' ') == std::string::npos) return translate(words);
  return translate(std::string(words) + " \"" + name + "\":");
}

/// A popup of option lines, the one at `preselected` (from 1; 0 for none) chosen. The line chosen when it closes,
/// confirmed or not: a popup that is cancelled keeps its preselection. 0 when no line is chosen.
int choose_option(std::string_view title, const std::array<const char*, 4>& options, int preselected) {
  auto lines = ywin_new_array_1_to_n(static_cast<int>(options.size()) + 1);
  for (int i = 1; i <= static_cast<int>(options.size()); ++i) {
    auto& line = lines[i];
    line.data_type = popup_menu_data_type::popup_radio;
    line.text = translate(options[static_cast<std::size_t>(i - 1)]);
    // Only the first line starts a group, so the four radio lines form one group.
    line.group_start = i == 1;
    line.checked = i == preselected;
  }
  // The flag is not looked at afterwards: the result comes from the checked line alone.
  bool cancelled = false;
  Y_popup_menu(title, lines, true, true, cancelled);
  for (int i = 1; i <= static_cast<int>(options.size()); ++i)
    if (lines[i].checked) return i;
  return 0;
}

void choose_group(randvoorwaarde_type& c) {
  // A constraint without a group starts on the amount line, so closing the popup without another
  // choice gives it that group.
  const int preselected = c.group == no_constraint_group ? amount_group : c.group;
  const int chosen =
      choose_option(popup_title(c, "constraint group"), {"Amount", "Position", "Area", "Volume"}, preselected);
  // The line number itself is stored as the group, so the order of the options must follow the
  // numbers of the group constants. The types below work the same way.
  if (chosen != 0) c.group = chosen;
}

void choose_type(randvoorwaarde_type& c) {
  const int preselected = c.type == no_constraint_type ? minimum_type : c.type;
  const int chosen =
      choose_option(popup_title(c, "constraint type"), {"Min", "Max", "inLimit", "outLimit"}, preselected);
  if (chosen != 0) c.type = chosen;
}

// Selecting again does not bring back an earlier scaling: `real` restarts at 1.0, which is
// position 0 of the evaluation window's trackbar (ten times the logarithm of 1).
void toggle_selection(randvoorwaarde_type& c, table_requests& table) {
  c.not_selected = !c.not_selected;
  table.redraw();
  c.real = c.not_selected ? fixed_constraint_scaling : 1.0;
}

/// The cell's text as the user leaves it in the cell's field; none when cancelled.
std::optional<std::string> edited(table_requests& table) { return table.read_cell_value(longest_entry); }

std::optional<double> limit_from_workbook(int row, int column, const ExcelDDE_conversation& conversation) {
  const auto text = ExcelDDE_request_cell_at(row, column, conversation);
  if (!text) return std::nullopt;
  return text_to_real(*text);
}

}  // namespace

// Fills both limits of the row, whichever limit cell was entered. Table row 1 reads workbook row
// 2, and a cell that gives no text leaves its limit as it was. `row` must be a used row.
void import_constraints_from_Excel(int row) {
  ExcelDDE_conversation conversation;
  if (!ExcelDDE_open(false, "", translate("layout_randvoorwaarde.xls"), "", conversation)) return;
  if (Y_question(translate("Import data from Excel?"))) {
    randvoorwaarde_type& c = constraint_at(row);
    // Row 1 of the workbook holds the headings.
    if (const auto lower = limit_from_workbook(row + 1, workbook_lower_limit_column, conversation))
      c.lower_limit = *lower;
    if (const auto upper = limit_from_workbook(row + 1, workbook_upper_limit_column, conversation))
      c.upper_limit = *upper;
  }
  // Reached whether the question was answered with yes or no, so a conversation that was opened is
  // closed again.
  ExcelDDE_close(true, false, conversation);
}

std::vector<std::string> constraint_table_screen::title_lines() const { return {translate("Constraint table")}; }

int constraint_table_screen::row_count() const { return used_rows(); }

std::optional<table_cell> constraint_table_screen::heading(int column) const {
  if (column < 1 || column > column_count()) return std::nullopt;
  return shown(column, translate(columns[static_cast<std::size_t>(column - 1)].heading));
}

table_cell constraint_table_screen::cell(int row, int column) const {
  const randvoorwaarde_type& c = constraint_at(row);
  switch (column) {
    case name_column:
      return shown(column, c.name);
    case abbreviation_column:
      return shown(column, c.abbreviation);
    case group_column:
      return shown(column, constraint_group_name(c.group));
    case type_column:
      return shown(column, constraint_type_name(c.type));
    case lower_column:
      return shown(column, uses_lower_limit(c) ? limit_text(c.lower_limit) : "-");
    case upper_column:
      return shown(column, uses_upper_limit(c) ? limit_text(c.upper_limit) : "-");
    default:
      return shown(column, c.not_selected ? translate(" no ") : translate(" yes "));
  }
}

// Text that is no number leaves the limit unchanged. The two limits are compared only when the
// type uses both, so a leftover upper limit does not restrict a minimum constraint; equal limits
// are accepted.
void constraint_table_screen::alter(int row, int column, table_requests& table) {
  if (row < 1 || row > used_rows()) return;
  randvoorwaarde_type& c = constraint_at(row);
  switch (column) {
    case name_column:
      if (const auto text = edited(table)) c.name = *text;
      break;
    case abbreviation_column:
      if (const auto text = edited(table)) c.abbreviation = *text;
      break;
    case group_column:
      choose_group(c);
      break;
    case type_column:
      choose_type(c);
      break;
    case lower_column:
      if (!uses_lower_limit(c)) break;
      if (const auto text = edited(table)) {
        const auto limit = typed_number(*text);
        if (limit && uses_upper_limit(c) && *limit > c.upper_limit)
          refuse_typed_value(*text, translate("a lower limit cannot lie above the upper one"));
        else if (limit)
          c.lower_limit = *limit;
      }
      break;
    case upper_column:
      if (!uses_upper_limit(c)) break;
      if (const auto text = edited(table)) {
        const auto limit = typed_number(*text);
        if (limit && uses_lower_limit(c) && *limit < c.lower_limit)
          refuse_typed_value(*text, translate("an upper limit cannot lie below the lower one"));
        else if (limit)
          c.upper_limit = *limit;
      }
      break;
    default:
      toggle_selection(c, table);
  }
}

// Limit cells go to the workbook import and the other cells to `alter`. A limit cell showing "-"
// does nothing.
void constraint_table_screen::enter(int row, int column, table_requests& table) {
  if (row < 1 || row > used_rows()) return;
  const randvoorwaarde_type& c = constraint_at(row);
  const bool limit_in_use =
      (column == lower_column && uses_lower_limit(c)) || (column == upper_column && uses_upper_limit(c));
  if (column != lower_column && column != upper_column) {
    alter(row, column, table);
  } else if (limit_in_use) {
    import_constraints_from_Excel(row);
    table.redraw();
  }
}

bool constraint_table_screen::insert_row(int row, bool after) {
  const int count = used_rows();
  if (count >= constraint_table::capacity) {
    // The number is written out in the message, so it does not follow a change of `capacity`.
    Y_message(translate("The table holds no more than 100 constraints."), message_kind::informative);
    return false;
  }
  // An empty table takes the new row at 1 whatever `row` is. With 5 rows, inserting after row 3
  // gives place 4, and rows 4 and 5 become 5 and 6.
  const int place = count == 0 ? 1 : std::clamp(after ? row + 1 : row, 1, count + 1);
  // Runs from the last row down, since going up would overwrite entries before they were copied.
  for (int i = count; i >= place; --i) layout_constraints.entries[i + 1] = layout_constraints.entries[i];
  randvoorwaarde_type& made = layout_constraints.entries[place];
  // The slot still holds a copy of the constraint that moved down, so it is cleared before it gets
  // an ID of its own.
  made = {};
  made.ID = take_constraint_ID();
  made.name = " ";
  made.abbreviation = " ";
  layout_constraints.count = count + 1;
  return true;
}

bool constraint_table_screen::delete_row(int row) {
  const int count = used_rows();
  if (row < 1 || row > count) return false;
  // Must come before the shift, after which this row holds the next constraint and the ID would be
  // that one's.
  remove_constraint_references(constraint_at(row).ID);
  // Deleting row 2 of 4 moves rows 3 and 4 to 2 and 3, then clears entry 4. For the last row
  // nothing moves and only the clearing remains.
  for (int i = row; i < count; ++i) layout_constraints.entries[i] = layout_constraints.entries[i + 1];
  layout_constraints.entries[count] = {};
  layout_constraints.count = count - 1;
  return true;
}

}  // namespace sombrelk
