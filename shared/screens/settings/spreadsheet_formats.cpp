/*
 * Edits the spreadsheet formats in place in the global settings record: a list of formats, and per
 * format a page of general settings and a page of columns. The pages hold a reference to the
 * format inside the record, so both see each other's changes without copying anything back.
 * Formats and columns are numbered from 1 and kept closed up, with a separate count, so inserting
 * and deleting shift the later ones. The changed() method of each page publishes the record to the
 * shared image.
 */
#include "screens/settings/spreadsheet_formats.hpp"

#include <algorithm>
#include <cctype>
#include <vector>

#include "base/messages/small_dialogs.hpp"
#include "base/text/letter_case.hpp"
#include "base/text/number_conversions.hpp"
#include "base/text/translation.hpp"
#include "base/text/typed_numbers.hpp"
#include "base/user_port.hpp"
#include "settings/column_kinds.hpp"
#include "settings/sharing.hpp"
#include "settings/store.hpp"

namespace sombrelk {
namespace {

// The popup in the general settings finds its first selection from the numeric value of the kind,
// so this order has to follow the values of the enumeration.
constexpr VTO_types all_kinds[] = {VTO_types::undefined, VTO_types::general_cargo, VTO_types::weight_category_1,
                                   VTO_types::weight_category_2, VTO_types::weight_category_3};

excelsheetdata_instellingen_type& formats() { return Ruvoinstellingen.excelsheetdata_instellingen; }
// The reference points to a place and not to a particular format: after a row is inserted or
// deleted above it, another format stands there.
excelsheetdata_type& format_at(int row) { return formats().excelsheetdata_instellingen[row]; }

void publish() { save_settings(settings_changed_code, settings_destination::shared_image); }

// An empty entry counts as no entry, so fields read through this cannot be cleared by typing
// nothing.
std::optional<std::string> typed(table_requests& table, int width) {
  auto text = table.read_cell_value(width);
  if (text && text->empty()) text.reset();
  return text;
}

/// Only the letters A to Z, in capitals.
std::string column_letters(std::string_view text) {
  // Digits, spaces and signs are dropped: "b 2" becomes "B" and "aa" becomes "AA". A text without
  // such letters gives an empty result, which the caller stores.
  std::string letters;
  for (const char c : to_upper(text))
    if (c >= 'A' && c <= 'Z') letters += c;
  return letters;
}

void set_kind(excelsheetdata_type& format, VTO_types kind) {
  // The old kind has to be kept before the assignment, because apply_kind_columns compares it with
  // the new one to decide whether the columns are rebuilt.
  const auto previous = format.van_toepassing_op;
  format.van_toepassing_op = kind;
  apply_kind_columns(format, previous);
}

/// The folder without the separators and the colon at its end.
std::string default_folder(std::string name) {
  while (!name.empty() && name.back() == '\\') name.pop_back();
  // The colon goes after the separators, so "C:\" first becomes "C:" and then "C", while
  // "C:\lists\" keeps its drive and becomes "C:\lists".
  if (!name.empty() && name.back() == ':') name.pop_back();
  return name;
}

}  // namespace

std::string column_type_label(std::string_view key, VTO_types data) { return column_kind_label(data, key); }

void apply_kind_columns(excelsheetdata_type& format, VTO_types previous) {
  // Choosing the same kind again leaves the user's own columns as they are.
  if (format.van_toepassing_op == previous) return;
  const auto kinds = column_kinds(format.van_toepassing_op);
  // The count and the kinds are replaced, but the column letters already in those places stay.
  // Places beyond the new count are not cleared.
  format.aantal_kolommen = static_cast<std::int32_t>(kinds.size());
  for (size_t i = 0; i < kinds.size(); ++i)
    format.kolommen[static_cast<std::int64_t>(i) + 1].kolom_soort = std::string(kinds[i].key);
}

// The list of formats.

std::vector<std::string> spreadsheet_formats_list::title_lines() const { return {translate("Defined Excel formats")}; }

int spreadsheet_formats_list::row_count() const { return formats().aantal_excelsheetdata_instellingen; }

std::optional<table_cell> spreadsheet_formats_list::heading(int column) const {
  if (column != 1) return std::nullopt;
  return table_cell{.text = translate("Excel format"), .width = 80};
}

table_cell spreadsheet_formats_list::cell(int row, int) const {
  return {.text = format_at(row).naam, .width = 80, .input = cell_input::value};
}

std::string spreadsheet_formats_list::hint(int, int) const {
  return translate("Here you can define a name for this Excel format.");
}

void spreadsheet_formats_list::alter(int row, int, table_requests& table) {
  // This reads the cell directly and not through typed(), so an empty name is accepted; an entry
  // without a result keeps the old name.
  if (const auto text = table.read_cell_value(80)) format_at(row).naam = *text;
  table.redraw();
}

void spreadsheet_formats_list::enter(int row, int, table_requests& table) {
  auto& format = format_at(row);
  // Both pages are local and refer to the same format, so a kind chosen on the first page changes
  // the rows of the second. The window must be closed before open_tabs returns.
  spreadsheet_format_general general(format);
  spreadsheet_format_columns columns(format);
  table.open_tabs(translate("Settings Excel format: ") + format.naam,
                  {{translate("General settings"), &general}, {translate("Column settings"), &columns}});
  table.redraw();
}

bool spreadsheet_formats_list::insert_row(int row, bool after) {
  auto& list = formats();
  const int n = list.aantal_excelsheetdata_instellingen;
  // The shift below writes to place n + 1, so the list has to have room before anything moves.
  if (n >= most_spreadsheet_formats) {
    report_maximum_reached(translate("Excel formats"), most_spreadsheet_formats);
    return false;
  }
  // In an empty list there is no row to insert beside, so the new format gets place 1 whatever
  // `row` is.
  const int place = n == 0 ? 1 : after ? row + 1 : row;
  // The shift runs from the end, otherwise a format would be overwritten before it was moved. With
  // 3 formats and an insertion after row 1, place is 2: 3 goes to 4, then 2 to 3.
  for (int i = n; i >= place; --i) list.excelsheetdata_instellingen[i + 1] = list.excelsheetdata_instellingen[i];
  excelsheetdata_type fresh;
  fresh.naam = translate("New Excel format");
  fresh.sheetnaam = translate("Sheet1");
  fresh.van_toepassing_op = kind_;
  // The previous kind passed here has to differ from `kind_`, or apply_kind_columns returns at
  // once and the new format starts without columns.
  apply_kind_columns(fresh, VTO_types{5});
  list.excelsheetdata_instellingen[place] = fresh;
  list.aantal_excelsheetdata_instellingen = n + 1;
  return true;
}

bool spreadsheet_formats_list::delete_row(int row) {
  auto& list = formats();
  const int n = list.aantal_excelsheetdata_instellingen;
  if (row < 1 || row > n) return false;
  for (int i = row; i < n; ++i) list.excelsheetdata_instellingen[i] = list.excelsheetdata_instellingen[i + 1];
  // After the shift the last format stands twice. With 4 formats and row 2 deleted, 3 goes to 2
  // and 4 to 3, and place 4 is emptied before the count becomes 3.
  list.excelsheetdata_instellingen[n] = {};
  list.aantal_excelsheetdata_instellingen = n - 1;
  return true;
}

bool spreadsheet_formats_list::copy_row(int row) {
  // This is a full copy, so it keeps its contents when the row is later changed or deleted. It
  // lasts as long as this list object.
  copied_ = format_at(row);
  return true;
}

void spreadsheet_formats_list::paste_row(int row) {
  // Pasting replaces the format in the row and adds none. Without an earlier copy the question is
  // not asked.
  if (copied_ && Y_question(translate("Are you sure that you want to overwrite the current Excel format?")))
    format_at(row) = *copied_;
}

void spreadsheet_formats_list::changed() { publish(); }

// The general settings of one format.

std::vector<std::string> spreadsheet_format_general::title_lines() const { return {translate("General settings")}; }

table_cell spreadsheet_format_general::cell(int row, int column) const {
  constexpr const char* labels[] = {
      "Sheet name",         "Applicable to",      "Start reading on row",       "Start minimized",
      "Save after reading", "Quit after reading", "Default location Excel file"};
  if (column == 1) return {.text = translate(labels[row - 1]), .width = 30};
  std::string text;
  switch (row) {
    case 1:
      text = format_.sheetnaam;
      break;
    case 2:
      text = applicability_label(format_.van_toepassing_op);
      break;
    case 3:
      text = integer_to_text(format_.start_inlezen_op_rij);
      break;
    case 4:
      text = yes_no_text(format_.geminimaliseerd_starten);
      break;
    case 5:
      text = yes_no_text(format_.na_inlezen_opslaan);
      break;
    case 6:
      text = yes_no_text(format_.afsluiten_na_inlezen);
      break;
    default:
      text = format_.default_locatie_file;
  }
  // These are the rows that set_text passes on with edit_by_action; the others it sets itself. A
  // new row has to be added in both places, and in enter.
  const bool typed_in = row == 1 || row == 3 || row == 7;
  return {.text = text, .width = 50, .input = typed_in ? cell_input::value : cell_input::choice};
}

void spreadsheet_format_general::enter(int row, int column, table_requests& table) {
  if (column != 2) return;
  switch (row) {
    case 1:
      if (const auto text = typed(table, 80)) format_.sheetnaam = *text;
      break;
    case 2: {
      std::vector<std::string> lines;
      for (const auto kind : all_kinds) lines.push_back(applicability_label(kind));
      // The remainder keeps the first selection inside the list for a value outside it: with 5
      // kinds a stored 7 selects position 2.
      if (const auto picked = Y_popup_choice(translate("Applicable to"), lines,
                                             static_cast<size_t>(format_.van_toepassing_op) % std::size(all_kinds)))
        set_kind(format_, all_kinds[*picked]);
      break;
    }
    case 3:
      // A text that is no whole number leaves the row as it was, and a negative one is raised: -4
      // is stored as 0.
      if (const auto text = typed(table, 5))
        if (const auto first_row = typed_whole_number(*text)) format_.start_inlezen_op_rij = std::max(*first_row, 0);
      break;
    case 4:
      format_.geminimaliseerd_starten = !format_.geminimaliseerd_starten;
      break;
    case 5:
      format_.na_inlezen_opslaan = !format_.na_inlezen_opslaan;
      break;
    case 6:
      format_.afsluiten_na_inlezen = !format_.afsluiten_na_inlezen;
      break;
    default:
      if (const auto text = typed(table, 255)) format_.default_locatie_file = default_folder(*text);
  }
  table.redraw();
}

entry_answer spreadsheet_format_general::set_text(int row, int column, std::string_view text, table_requests& table) {
  if (column != 2) return entry_answer::refused;
  // The word is compared in the user's language and without regard to case. Any other text, an
  // empty one included, turns the switch off.
  const bool yes = equal_ignoring_case(text, translate("Yes"));
  switch (row) {
    case 2:
      // A text that matches no label changes nothing, but the paste still counts as taken.
      for (const auto kind : all_kinds)
        if (equal_ignoring_case(text, applicability_label(kind))) set_kind(format_, kind);
      break;
    case 4:
      format_.geminimaliseerd_starten = yes;
      break;
    case 5:
      format_.na_inlezen_opslaan = yes;
      break;
    case 6:
      format_.afsluiten_na_inlezen = yes;
      break;
    default:
      return entry_answer::edit_by_action;
  }
  table.redraw();
  return entry_answer::taken;
}

void spreadsheet_format_general::changed() { publish(); }

// The columns of one format.

std::vector<std::string> spreadsheet_format_columns::title_lines() const { return {translate("Column settings")}; }

std::optional<table_cell> spreadsheet_format_columns::heading(int column) const {
  if (column == 1) return table_cell{.text = translate("Column"), .width = 10};
  if (column == 2) return table_cell{.text = translate("Type column"), .width = 40};
  return std::nullopt;
}

table_cell spreadsheet_format_columns::cell(int row, int column) const {
  const auto& entry = format_.kolommen[row];
  if (column == 1) return {.text = entry.kolom_tekst, .width = 10, .input = cell_input::value};
  return {.text = column_type_label(entry.kolom_soort, format_.van_toepassing_op),
          .width = 40,
          .input = cell_input::choice};
}

std::string spreadsheet_format_columns::hint(int, int column) const {
  return column == 1 ? translate("The column letters of the to be read Excel sheet")
                     : translate(
                           "The type of data which is presented in this column, ex. weight, lcg, tcg, vcg, "
                           "name, etc...");
}

void spreadsheet_format_columns::enter(int row, int column, table_requests& table) {
  auto& entry = format_.kolommen[row];
  if (column == 1) {
    if (const auto text = typed(table, 5)) entry.kolom_tekst = column_letters(*text);
  } else if (format_.van_toepassing_op != VTO_types::undefined) {
    std::vector<std::string> labels;
    std::vector<std::string_view> keys;
    size_t preselected = 0;
    for (const auto& kind : column_kinds(format_.van_toepassing_op)) {
      bool used = false;
      // A kind in use by another column is left out of the choice; the row's own kind is skipped
      // in the test, so it stays available.
      for (int other = 1; other <= format_.aantal_kolommen; ++other)
        used = used || (other != row && equal_ignoring_case(format_.kolommen[other].kolom_soort, kind.key));
      if (used) continue;
      // The size before the label is added is the position it will get in the shortened list. If
      // the kinds are a, b and c, a is in use elsewhere and this row has c, the list is b, c and
      // the selection 1.
      if (equal_ignoring_case(entry.kolom_soort, kind.key)) preselected = labels.size();
      labels.push_back(translate(kind.label));
      // Keys and labels are filled together, after the test for use, so the picked position is
      // valid in both.
      keys.push_back(kind.key);
    }
    if (labels.empty()) {
      // The popup serves as a message here: its single line is no kind, so the answer is ignored.
      Y_popup_choice(translate("Type of data in this column"),
                     std::vector<std::string>{translate("All columns are already in use")}, 0);
    } else if (const auto picked = Y_popup_choice(translate("Type of data in this column"), labels, preselected)) {
      entry.kolom_soort = std::string(keys[*picked]);
    }
  }
  table.redraw();
}

entry_answer spreadsheet_format_columns::set_text(int row, int column, std::string_view text, table_requests& table) {
  // Pasted letters go through enter, where column_letters filters them.
  if (column == 1) return entry_answer::edit_by_action;
  if (const auto key = column_kind_key(format_.van_toepassing_op, text)) format_.kolommen[row].kolom_soort = *key;
  table.redraw();
  return entry_answer::taken;
}

bool spreadsheet_format_columns::insert_row(int row, bool after) {
  const int n = format_.aantal_kolommen;
  if (n >= most_spreadsheet_columns) {
    report_maximum_reached(translate("columns"), most_spreadsheet_columns);
    return false;
  }
  const int place = n == 0 ? 1 : after ? row + 1 : row;
  // Columns move from the end, as the formats do, and the room for place n + 1 is checked above.
  for (int i = n; i >= place; --i) format_.kolommen[i + 1] = format_.kolommen[i];
  // The new column has neither letters nor a kind until the user fills them in, unlike the columns
  // that come with a kind.
  format_.kolommen[place] = {};
  format_.aantal_kolommen = n + 1;
  return true;
}

bool spreadsheet_format_columns::delete_row(int row) {
  const int n = format_.aantal_kolommen;
  // This also covers a format without columns, where n is 0 and each row is refused.
  if (row < 1 || row > n) return false;
  for (int i = row; i < n; ++i) format_.kolommen[i] = format_.kolommen[i + 1];
  format_.kolommen[n] = {};
  format_.aantal_kolommen = n - 1;
  return true;
}

void spreadsheet_format_columns::changed() { publish(); }

}  // namespace sombrelk
