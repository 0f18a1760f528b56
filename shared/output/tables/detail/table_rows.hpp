#pragma once

// Tabular output, row by row: each row goes to all outputs of the job, as an RTF table row or as text at tab stops on
// the page and in the ASCII copy, and as TAB-separated fields in the tab-separated copy.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace sombrelk {

/// 0 left, 1 centre, 2 right, 3 decimal (justified in RTF cells).
enum class column_alignment : std::uint8_t { left, centre, right, decimal };

struct info_per_column_type {
  column_alignment alignment = column_alignment::left;
  bool hidden = false;
  int start = 0;  ///< left edge, characters from the left margin
  int end = 0;    ///< right edge, characters
  int decimals = 0;
  bool merged = false;  ///< covered by the merged range of a column to its left
};

enum class border_style : std::uint8_t { none, single, thick };

struct PST_border_type {
  border_style style = border_style::single;
  int width = 10;  ///< twips
};

/// The sides of a cell in the order left, right, bottom, top.
using cell_borders = std::array<std::optional<PST_border_type>, 4>;

/// Bits of a cell's style.
enum cell_style_bits : int { cell_bold = 1, cell_italic = 2, cell_underline = 4, cell_caption = 8 | 16, cell_rtf = 32 };

struct PST_cell_type {
  std::string text;  ///< may hold inline tags such as "<bold>"
  bool present = false;
  int style = 0;
  int colour = 0;     ///< 0: unchanged
  int font_size = 0;  ///< characters per line of a caption cell; 0: the table's
  cell_borders borders;
};

struct PST_line_type {
  bool positions = false;  ///< first and last are character positions, not column numbers
  int first = 0;           ///< 0 together with last 0: the whole table
  int last = 0;
  int thickness = 1;  ///< tenths of a millimetre
  bool at_top = false;
  std::uint8_t style = 0;
};

struct PST_merge_type {
  int first = 0, last = 0;
  column_alignment alignment = column_alignment::left;
};

struct PST_row_type {
  std::vector<PST_line_type> lines;
  std::vector<PST_merge_type> merges;
};

/// One row of a table with its cells, one per column.
struct PST_table_row {
  PST_row_type row;
  std::vector<PST_cell_type> cells;
};

struct PST_table_type {
  std::vector<info_per_column_type> default_layout;  ///< columns from 1, at index 0
  std::vector<info_per_column_type> layout;          ///< the working copy that merges change
  int font_size = 80;
  bool rtf_table_mode = false;
  cell_borders default_borders;
  bool default_borders_on = false;
  std::vector<PST_table_row> rows;  ///< printed in order by `PST_print_table`
  int header_rows = 0;              ///< the first rows, printed again at the top of every page that follows
};

/// Called by `PST_print_table` when the next row does not fit on the page, with the numbers (from 1) of the rows
/// printed on it. It ends that page and begins the next, printing what the report puts at the top of a page.
using PST_page_break = std::function<void(std::span<const int> rows)>;

/// Prints the table's rows in order. Where a row does not fit below the last, on sheets of a printed job, the page
/// breaks: through `page_break`, or with a plain page end and begin when that is empty. The header rows follow at
/// the top of the new page.
void PST_print_table(PST_table_type& table, const PST_page_break& page_break);

/// Sets the tab stops of the visible columns; unless `keep_size`, the table's font size first.
void PST_set_tab_layout(PST_table_type& table, bool keep_size = false);
/// Prints one row; `cells` has one cell per column.
void PST_print_row(PST_table_type& table, const PST_row_type& row, const std::vector<PST_cell_type>& cells);
/// Prints a text with its inline tags applied, and ends the line when asked.
void PST_print_tagged_text(std::string_view text, bool line_end);
/// A text with tags as it is measured: the tags dropped, a sign as one character of its own.
std::string PST_measured_text(std::string_view text);
/// The width in characters of a text with tags.
int PST_tagged_text_width(std::string_view text);

}  // namespace sombrelk
