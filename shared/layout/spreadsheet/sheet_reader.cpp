/*
 * Reads chosen columns of one sheet into arrays indexed by row and hands the cells out again as
 * row records. The owner defines the columns and sets the path before read_sheet, and calls
 * get_row after it. Reading goes down each column until a run of empty cells, fills the shorter
 * columns to the common last row, then reports what could not be read. Both reading passes go
 * through read_cell, which keeps text, numbers and error together.
 */
#include "layout/spreadsheet/sheet_reader.hpp"

#include <algorithm>
#include <limits>

#include "base/files/file_names.hpp"
#include "base/files/file_operations.hpp"
#include "base/text/number_conversions.hpp"
#include "base/text/translation.hpp"
#include "base/user_port.hpp"

namespace sombrelk {
namespace {

/// A column is read until this many cells one after the other are empty.
constexpr std::int32_t empty_cells_that_end_a_column = 15;

/// The text of a cell without the line end that the program appends; shorter texts have nothing else.
std::string_view without_line_end(std::string_view text) {
  // "12" with its line end has four characters and gives "12"; a bare line end gives an empty
  // text, so a blank cell counts as empty.
  return text.size() > 2 ? text.substr(0, text.size() - 2) : std::string_view();
}

void store(ESD_kolom_type& column, std::unique_ptr<ESD_cel_type> cell) {
  const auto row = static_cast<std::size_t>(cell->row);
  // The row itself is the index, so slot 0 stays unused and rows not read hold null.
  if (column.cells.size() <= row) column.cells.resize(row + 1);
  column.cells[row] = std::move(cell);
}

}  // namespace

const ESD_cel_type* ESD_kolom_type::cell_at(std::int32_t row) const {
  if (row < 0 || static_cast<std::size_t>(row) >= cells.size()) return nullptr;
  return cells[static_cast<std::size_t>(row)].get();
}

std::int32_t column_letters_to_number(std::string_view letters) {
  std::int64_t number = 0;
  for (char c : letters) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c < 'A' || c > 'Z') continue;
    // There is no zero digit: "AB" is 1 * 26 + 2 = 28. Capping at each step keeps long letter
    // strings from overflowing the product.
    number = std::min<std::int64_t>(number * 26 + (c - 'A' + 1), std::numeric_limits<std::int32_t>::max());
  }
  return static_cast<std::int32_t>(number);
}

void ExcelSheetData::define_sheet(std::span<const sheet_column> definitions, std::int32_t first, bool minimised,
                                  bool save, bool quit, std::string_view sheet) {
  sheet_name = sheet;
  first_row = first;
  start_minimised = minimised;
  save_on_close = save;
  quit_on_close = quit;
  for (const sheet_column& definition : definitions) add_column(definition.letters, definition.name);
}

void ExcelSheetData::add_column(std::string_view letters, std::string_view name) {
  if (letters.empty()) return;
  auto column = std::make_unique<ESD_kolom_type>();
  column->letters = letters;
  column->name = name;
  column->number = column_letters_to_number(letters);
  columns.push_back(std::move(column));
  columns_defined = true;
}

std::int32_t ExcelSheetData::start_row() const { return std::max(first_row, 1); }

bool ExcelSheetData::read_cell(std::int32_t row, std::size_t c, bool raw_text) {
  ESD_kolom_type& column = *columns[c];
  auto cell = std::make_unique<ESD_cel_type>();
  cell->row = row;
  cell->column_index = static_cast<std::int32_t>(c + 1);
  const std::optional<std::string> data = ExcelDDE_request_cell_at(row, column.number, conversation);
  // Fetched before the next request, because the link only remembers its last call.
  cell->error = ExcelDDE_last_error();
  cell->column = &column;
  bool filled = false;
  if (data) {
    cell->ok = true;
    // Judged without the line end even for raw text; otherwise blank cells would count as filled
    // and the column would not end.
    filled = !without_line_end(*data).empty();
    cell->text = raw_text ? *data : std::string(without_line_end(*data));
    cell->value = text_to_real(cell->text);
    cell->integer_value = text_to_integer(cell->text);
  }
  store(column, std::move(cell));
  return filled;
}

bool ExcelSheetData::read_sheet(bool raw_text) {
  if (!columns_defined) return false;
  const path_parts parts = split_path(workbook_path);
  if (!file_exists(workbook_path)) {
    Y_message(translate("The specified Excel file does not exist."), message_kind::informative);
    return false;
  }
  // A failed open has already taken itself off the count, so this return must not close the
  // conversation.
  if (!ExcelDDE_open(start_minimised, sheet_name, parts.name, parts.folder, conversation)) {
    Y_message(translate("Check if the specified Excel sheet name is the same as that of the Excel file."),
              message_kind::informative);
    return false;
  }
  const auto count = static_cast<int>(columns.size());
  // One step for each column in each of the two reading passes.
  progress_window progress(translate("Reading Excel sheet..."), 2 * count);
  last_row = 0;
  for (std::size_t c = 0; c < columns.size(); ++c) {
    progress.step();
    std::int32_t row = start_row();
    for (std::int32_t empty_run = 1;; ++row) {
      // The run is one more than the empty cells so far. With the last data in row 10, row 11
      // gives 2 and row 25 gives 16, which ends the column.
      empty_run = read_cell(row, c, raw_text) ? 1 : empty_run + 1;
      if (empty_run > empty_cells_that_end_a_column || row == std::numeric_limits<std::int32_t>::max()) break;
    }
    last_row = std::max(last_row, row);
  }
  // Each column stopped 15 rows past its last data: stops at 25 and 19 give 25 - 15 = 10. When all
  // are empty from row 1, the stop is 15 and the result 0.
  last_row -= empty_cells_that_end_a_column;
  for (std::size_t c = 0; c < columns.size(); ++c) {
    progress.step();
    for (std::int32_t row = start_row(); row <= last_row; ++row) {
      // A column that stopped at row 19 is read on from row 20 when another reached row 40, so
      // data behind a long gap is still found.
      if (!columns[c]->cell_at(row)) read_cell(row, c, raw_text);
    }
  }
  for (std::size_t c = 0; c < columns.size(); ++c) {
    ESD_kolom_type& column = *columns[c];
    for (std::int32_t row = start_row(); row <= last_row; ++row) {
      if (!column.cell_at(row)) {
        auto empty = std::make_unique<ESD_cel_type>();
        empty->row = row;
        store(column, std::move(empty));
      }
      const ESD_cel_type& cell = *column.cell_at(row);
      // A blank cell has `ok` set and is not reported.
      if (!cell.ok || cell.error != 0) {
        Y_windows_error_message(
            "ExcelDDE: row " + std::to_string(row) + ", col " + std::to_string(c + 1) + " could not be read.",
            cell.error);
      }
    }
  }
  // The cells stay in the columns, so get_row works without the conversation.
  ExcelDDE_close(quit_on_close, save_on_close, conversation);
  return true;
}

std::unique_ptr<ESD_rij_type> ExcelSheetData::get_row(std::int32_t row, bool copy) const {
  auto record = std::make_unique<ESD_rij_type>();
  record->owns_cells = copy;
  bool any = false;
  for (const auto& column : columns) {
    const ESD_cel_type* cell = column->cell_at(row);
    any = any || cell;
    if (copy && cell) {
      // The copy's `column` still points to the reader's column, so that pointer must not be used
      // after the reader is gone.
      record->copies.push_back(std::make_unique<ESD_cel_type>(*cell));
      cell = record->copies.back().get();
    }
    // Null is added as well, which keeps the record's index equal to the column's.
    record->cells.push_back(cell);
  }
  // Blank cells that were read count: with data down to row 10, row 20 still gives a record. Use
  // `last_row` as the bound.
  if (!any) return nullptr;
  return record;
}

}  // namespace sombrelk
