#pragma once

// The XLSX writer: turns a job's RTF stream into a one-sheet spreadsheet package (Office Open XML, SpreadsheetML) and
// stores it under the output file name of the settings.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "output/job/detail/print_job.hpp"

namespace sombrelk {

/// A cell of a picture's anchor: rows and columns from 0, offsets in EMU.
struct from_to_type {
  std::int32_t row = 0, row_offset = 0, column = 0, column_offset = 0;
};

/// A picture that the conversion found in the RTF stream.
struct plaatje_info_type {
  from_to_type from, to;
  std::int32_t id = 0;
  std::int32_t top = 0, right = 0, bottom = 0, left = 0;  ///< EMU
  std::string description;
  std::string name;
  std::string emf;  ///< the metafile's bytes
};

/// The default row height and column width of the sheet, in EMU.
inline constexpr std::int32_t row_height_emu = 161925;
inline constexpr std::int32_t column_width_emu = 816173;

/// Whole rows (or columns) and the rest of a distance in EMU from the top-left corner of the sheet. An exact multiple
/// leaves one whole unit as the rest.
void bepaal_celpositie(std::int32_t& value, std::int32_t& count, bool column, std::int32_t start);

/// What the text of a table says of its rows: where its header rows were printed first, and where they were printed
/// again at the top of later pages. A sheet keeps the first as its print titles and leaves out the others.
struct sheet_row_marks {
  std::optional<rtf_span> titles;
  std::vector<rtf_span> repeated;
  /// The lines that the pictures lie over on their pages: the rows within which each ends.
  std::vector<rtf_picture_lines> pictures;
};

/// The first and last sheet row (from 1) that the print titles hold.
struct title_rows {
  int first = 0, last = 0;
};

/// The sheet data and pictures of an RTF stream, from its body start to `end`.
struct sheet_contents {
  std::string sheet_data;  ///< the `sheetData` element, indented for the worksheet
  std::vector<plaatje_info_type> pictures;
  std::optional<title_rows> titles;
};
sheet_contents convert_rtf_to_sheet(std::string_view rtf, const sheet_row_marks& marks = {});

/// The drawing part, one anchored picture for each.
std::string drawing_part(const std::vector<plaatje_info_type>& pictures);

/// The parts of the package, by their names in the package, in the order in which they are stored.
struct package_part {
  std::string name;
  std::string bytes;
};
std::vector<package_part> xlsx_package_parts(std::string_view rtf_body, const sheet_row_marks& marks = {});

/// Writes the package of the running job's RTF stream to the output file. The file is replaced only by a whole package;
/// a failure is shown to the user and gives false.
bool genereer_xlsx();

/// Writes the package of an RTF body to `file`, wholly or not at all. Throws `recoverable_error`.
void write_xlsx_package(const std::string& file, std::string_view rtf_body, const sheet_row_marks& marks = {});

}  // namespace sombrelk
