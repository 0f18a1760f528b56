#pragma once

// A table read from one sheet of a workbook through a spreadsheet conversation: the caller names the columns by their
// letters, and the reader takes the cells of those columns row by row until each runs empty, keeping every cell as
// text with its readings as numbers.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "layout/spreadsheet/spreadsheet_conversation.hpp"

namespace sombrelk {

struct ESD_kolom_type;

/// One cell; a new one is all zero, empty or none.
struct ESD_cel_type {
  bool ok = false;  ///< the program gave data for it
  std::int32_t row = 0;
  std::int32_t column_index = 0;  ///< of its column among the reader's, from 1
  std::string text;
  double value = 0;                ///< the text read as a real number
  std::int32_t integer_value = 0;  ///< the text read as an integer
  const ESD_kolom_type* column = nullptr;
  std::int32_t error = 0;  ///< why the program gave no data (an errno value); 0 when it did
};

struct ESD_kolom_type {
  std::string letters;  ///< as the caller wrote them, such as "AB"
  std::string name;
  std::int32_t number = 0;  ///< from the letters
  /// The cells read, by their row; none where not read.
  std::vector<std::unique_ptr<ESD_cel_type>> cells;

  const ESD_cel_type* cell_at(std::int32_t row) const;
};

/// The cells of one row, one for each column of the reader or none.
struct ESD_rij_type {
  bool owns_cells = false;  ///< they are copies of the row's own; else they are the reader's
  std::vector<const ESD_cel_type*> cells;
  std::vector<std::unique_ptr<ESD_cel_type>> copies;
};

/// The letters and the name of a column to be read.
struct sheet_column {
  std::string letters;
  std::string name;
};

/// The number of a column from its letters, in upper or lower case, other characters left out: A 1, Z 26, AA 27.
std::int32_t column_letters_to_number(std::string_view letters);

class ExcelSheetData {
 public:
  std::string workbook_path;  ///< the whole path of the workbook, which the owner sets before reading
  std::string sheet_name;
  std::int32_t first_row = 1;  ///< below 1 counts as 1
  bool start_minimised = false;
  bool save_on_close = false;
  bool quit_on_close = false;  ///< when the workbook had to be opened for the reading
  bool columns_defined = false;
  std::int32_t last_row = 0;  ///< the last row with data in any column, once read
  ExcelDDE_conversation conversation;
  std::vector<std::unique_ptr<ESD_kolom_type>> columns;

  /// Sets the sheet, the first row and the switches, and adds the columns in order.
  void define_sheet(std::span<const sheet_column> definitions, std::int32_t first_row, bool start_minimised,
                    bool save_on_close, bool quit_on_close, std::string_view sheet_name);
  /// Adds a column; nothing for empty letters.
  void add_column(std::string_view letters, std::string_view name);
  /// Reads every column from the first row down, until 15 cells one after the other are empty, and each column then
  /// down to the last row that any column reached. Unless `raw_text`, the line end that the program gives each cell
  /// is taken off. False, with a message, when the workbook or the sheet cannot be had; cells that cannot be read are
  /// reported one by one and the reading still succeeds.
  bool read_sheet(bool raw_text);
  /// The cells of a row: copies that the row owns, or the reader's own, which must not outlive it. None when no
  /// column has a cell in the row.
  std::unique_ptr<ESD_rij_type> get_row(std::int32_t row, bool copy) const;

 private:
  std::int32_t start_row() const;
  /// Reads the cell and stores it in its column; true when it holds something.
  bool read_cell(std::int32_t row, std::size_t column, bool raw_text);
};

}  // namespace sombrelk
