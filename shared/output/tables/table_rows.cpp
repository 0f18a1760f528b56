#include "output/tables/detail/table_rows.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "compat/errors.hpp"
#include "output/formatting/detail/formatting.hpp"
#include "output/job/detail/print_job.hpp"

namespace sombrelk {
namespace {

constexpr std::size_t most_tokens = 50;
constexpr int twips_per_inch = 1440;

std::vector<std::string_view> tokens_of(std::string_view text) {
  std::vector<std::string_view> tokens;
  std::size_t at = 0;
  while (at < text.size() && tokens.size() < most_tokens) {
    std::size_t end;
    if (text[at] == '<') {
      end = text.find('>', at);
      end = end == std::string_view::npos ? text.size() : end + 1;
      const auto next_open = text.find('<', at + 1);
      if (next_open != std::string_view::npos && next_open < end) end = next_open;
    } else {
      end = std::min(text.find('<', at), text.size());
    }
    tokens.push_back(text.substr(at, end - at));
    at = end;
  }
  return tokens;
}

bool is_tag(std::string_view token) { return token.size() >= 2 && token.front() == '<' && token.back() == '>'; }

const info_per_column_type& column(const PST_table_type& table, int number) {
  return table.layout[checked_offset(number - 1, table.layout.size())];
}

int tab_position(const info_per_column_type& c) {
  switch (c.alignment) {
    case column_alignment::left:
      return c.start;
    case column_alignment::centre:
      return c.start + (c.end - c.start) / 2;
    case column_alignment::right:
      return c.end;
    case column_alignment::decimal:
      return c.end - c.decimals;
  }
  fail_assertion("A column alignment outside 0 to 3");
}

/// The extent of a horizontal line, in characters.
std::pair<int, int> line_extent(const PST_table_type& table, const PST_line_type& line) {
  if (line.positions && (line.first != 0 || line.last != 0)) return {line.first, line.last};
  const int columns = static_cast<int>(table.layout.size());
  int first = 1, last = columns;
  if (line.first != 0 || line.last != 0) {
    first = std::max(line.first, 1);
    last = std::min(line.last, columns);
  }
  int found_first = 0, found_last = 0;
  for (int c = first; c <= last; ++c) {
    if (column(table, c).hidden) continue;
    if (found_first == 0) found_first = c;
    found_last = c;
  }
  if (found_first == 0) return {0, 0};
  return {column(table, found_first).start, column(table, found_last).end};
}

bool apply_merges(PST_table_type& table, const PST_row_type& row) {
  table.layout = table.default_layout;
  bool applied = false;
  const int columns = static_cast<int>(table.layout.size());
  for (const auto& merge : row.merges) {
    const int first = std::max(merge.first, 1), last = std::min(merge.last, columns);
    bool visible = false;
    for (int c = first; c <= last; ++c) visible |= !table.layout[static_cast<size_t>(c - 1)].hidden;
    if (!visible || first > last) continue;
    applied = true;
    auto& head = table.layout[static_cast<size_t>(first - 1)];
    head.end = table.layout[static_cast<size_t>(last - 1)].end;
    head.alignment = merge.alignment;
    for (int c = first + 1; c <= last; ++c) {
      table.layout[static_cast<size_t>(c - 1)].merged = true;
      table.layout[static_cast<size_t>(c - 1)].alignment = merge.alignment;
    }
  }
  return applied;
}

std::string border_text(const cell_borders& borders) {
  static constexpr std::array<char, 4> sides{'l', 'r', 'b', 't'};
  std::string text;
  for (std::size_t side = 0; side < borders.size(); ++side) {
    if (!borders[side]) continue;
    const auto& border = *borders[side];
    text += std::string("\\clbrdr") + sides[side];
    text += border.style == border_style::single  ? "\\brdrs"
            : border.style == border_style::thick ? "\\brdrth"
                                                  : "\\brdrnone";
    text += "\\brdrw" + std::to_string(border.width);
  }
  return text;
}

const cell_borders& effective_borders(const PST_table_type& table, const PST_cell_type& cell) {
  const bool any = std::ranges::any_of(cell.borders, [](const auto& b) { return b.has_value(); });
  return !any && table.default_borders_on ? table.default_borders : cell.borders;
}

void write_row_definition(const PST_table_type& table, const std::vector<PST_cell_type>& cells) {
  PRS_write_rtf_control("\\trowd{\\pard\\trgaph0\\trrh0\\trleft0");
  for (std::size_t c = 0; c < table.layout.size(); ++c) {
    const auto& layout = table.layout[c];
    if (layout.hidden || layout.merged) continue;
    const std::string borders = c < cells.size() ? border_text(effective_borders(table, cells[c])) : "";
    PRS_write_rtf_control(borders + "\\cellx" + std::to_string(std::max(1, PRS_column_twips(layout.end))));
  }
}

void draw_borders(const cell_borders& borders, int x, int right) {
  auto& job = PRS_job();
  const int top = job.top_margin + static_cast<int>(std::lround(job.current_y)) - 1;
  const int bottom = top + static_cast<int>(std::lround(job.line_height));
  const int left = job.left_margin + x - 2;
  const int far = job.left_margin + right + job.character_width - 2;
  const std::array<drawn_line, 4> sides{drawn_line{left, top, left, bottom}, drawn_line{far, top, far, bottom},
                                        drawn_line{left, bottom, far, bottom}, drawn_line{left, top, far, top}};
  for (std::size_t side = 0; side < borders.size(); ++side) {
    if (!borders[side]) continue;
    drawn_line line = sides[side];
    line.width = std::max(1, mul_div(borders[side]->width, job.dpi_x, twips_per_inch));
    PRS_draw(line);
  }
}

bool is_caption(const PST_cell_type& cell) { return (cell.style & cell_caption) == cell_caption; }

bool is_rtf_cell(const PST_table_type& table, const PST_cell_type& cell) {
  return (table.rtf_table_mode || (cell.style & cell_rtf)) && !is_caption(cell);
}

/// The advance widths of the printable ASCII characters, from the blank to "~", in thousandths of an em, of the face
/// that RTF readers show our font in (Arial, and its bold).
constexpr std::array<std::int16_t, 95> regular_widths{
    278, 278, 355, 556, 556, 889, 667, 191, 333, 333, 389, 584, 278, 333,  278, 278, 556, 556, 556,
    556, 556, 556, 556, 556, 556, 556, 278, 278, 584, 584, 584, 556, 1015, 667, 667, 722, 722, 667,
    611, 778, 722, 278, 500, 667, 556, 833, 722, 778, 667, 778, 722, 667,  611, 722, 667, 944, 667,
    667, 611, 278, 278, 278, 469, 556, 333, 556, 556, 500, 556, 556, 278,  556, 556, 222, 222, 500,
    222, 833, 556, 556, 556, 556, 333, 500, 278, 556, 500, 722, 500, 500,  500, 334, 260, 334, 584};
constexpr std::array<std::int16_t, 95> bold_widths{
    278, 333, 474, 556, 556, 889, 722, 238, 333, 333, 389, 584, 278, 333, 278, 278, 556, 556, 556,
    556, 556, 556, 556, 556, 556, 556, 333, 333, 584, 584, 584, 611, 975, 722, 722, 722, 722, 667,
    611, 778, 722, 278, 556, 722, 611, 833, 722, 778, 667, 778, 722, 667, 611, 722, 667, 944, 667,
    667, 611, 333, 278, 333, 584, 556, 333, 556, 611, 556, 611, 556, 333, 611, 611, 278, 278, 556,
    278, 889, 611, 611, 611, 611, 389, 556, 333, 611, 556, 778, 556, 556, 500, 389, 280, 389, 584};
/// A character outside them counts as a digit.
constexpr int other_width = 556;
constexpr int thousandths_per_em = 1000;
constexpr int twips_per_point = 20;
constexpr int bold_weight = 700;

/// The lines over which a reader of the RTF wraps a cell's text in a cell of `width` twips: at the blanks where the
/// words fit, and within a word that is wider than the cell.
int wrapped_lines(std::string_view text, bool bold, int width, int rtf_font_size) {
  const auto& widths = bold ? bold_widths : regular_widths;
  // A thousandth of an em in twips: the font's size in points, of 20 twips each, over 1000.
  const double twips_per_unit = rtf_font_size / 2.0 * twips_per_point / thousandths_per_em;
  const auto advance = [&](std::string_view character) {
    const auto byte = static_cast<unsigned char>(character.front());
    const int units = character.size() == 1 && byte >= 32 && byte <= 126 ? widths[byte - 32] : other_width;
    return units * twips_per_unit;
  };
  int lines = 1;
  double line = 0;   // twips of the line so far, its last word included
  double blank = 0;  // of the blanks after that word
  bool at_start = true;
  for (std::size_t at = 0; at < text.size();) {
    if (text[at] == ' ') {
      if (!at_start) blank += advance(" ");
      ++at;
      continue;
    }
    std::size_t end = at;
    while (end < text.size() && text[end] != ' ') ++end;
    std::vector<double> characters;
    for (std::size_t c = at; c < end;) {
      std::size_t next = c + 1;
      while (next < end && (static_cast<unsigned char>(text[next]) & 0xC0) == 0x80) ++next;
      characters.push_back(advance(text.substr(c, next - c)));
      c = next;
    }
    double word = 0;
    for (const double w : characters) word += w;
    if (!at_start && line + blank + word > width) {
      ++lines;
      line = 0;
      at_start = true;
    }
    if (at_start && word > width) {
      for (const double w : characters) {
        if (line > 0 && line + w > width) {
          ++lines;
          line = 0;
        }
        line += w;
      }
    } else {
      line += (at_start ? 0 : blank) + word;
    }
    at_start = false;
    blank = 0;
    at = end;
  }
  return lines;
}

/// The lines that a row of RTF cells takes in a reader: those of its highest cell.
int rtf_row_lines(const PST_table_type& table, const std::vector<PST_cell_type>& cells) {
  const auto& job = PRS_job();
  int lines = 1;
  int left = 0;
  for (std::size_t c = 0; c < table.layout.size() && c < cells.size(); ++c) {
    const auto& layout = table.layout[c];
    if (layout.hidden || layout.merged) continue;
    const int right = std::max(1, PRS_column_twips(layout.end));
    const auto& cell = cells[c];
    if (cell.present && is_rtf_cell(table, cell)) {
      const bool bold = (cell.style & cell_bold) || job.working_font.weight >= bold_weight;
      lines = std::max(lines, wrapped_lines(cell.text, bold, right - left, job.rtf_font_size));
    }
    left = right;
  }
  return lines;
}

/// The edges of a row whose borders take room: those that it shares with the rows above and below, or the top of a
/// table's first row, above them.
enum class row_edges : std::uint8_t { shared, table_top };

/// The pixels that the borders of a row of RTF cells add to its height in a reader: the greatest width of a bottom or
/// top border among its cells, which the row shares with the next; or of a top border, over a table's first row. None
/// for a row of tab stops.
double rtf_row_border_room(const PST_table_type& table, const std::vector<PST_cell_type>& cells,
                           row_edges edges = row_edges::shared) {
  if (std::ranges::none_of(cells, [&](const PST_cell_type& cell) { return cell.present && is_rtf_cell(table, cell); }))
    return 0;
  constexpr std::size_t bottom = 2, top = 3;
  int widest = 0;
  for (std::size_t c = 0; c < table.layout.size() && c < cells.size(); ++c) {
    if (table.layout[c].hidden || table.layout[c].merged) continue;
    const cell_borders& borders = effective_borders(table, cells[c]);
    for (const std::size_t side : {bottom, top}) {
      if (side == bottom && edges == row_edges::table_top) continue;
      if (borders[side] && borders[side]->style != border_style::none) widest = std::max(widest, borders[side]->width);
    }
  }
  return static_cast<double>(widest) * PRS_job().dpi_y / twips_per_inch;
}

}  // namespace

std::string PST_measured_text(std::string_view text) {
  std::string measured;
  for (const auto token : tokens_of(text)) {
    if (!is_tag(token))
      measured += token;
    else if (token == "<infi>")
      measured += "\u221E";
    else if (token == "<degr>" || token == "<squr>" || token == "<cubi>")
      measured += "\u00B2";
    else if (token != "<bold>" && token != "<ital>" && token != "<undl>" && token != "<subs>" && token != "<sups>")
      measured += token;
  }
  return measured;
}

int PST_tagged_text_width(std::string_view text) { return character_count(PST_measured_text(text)); }

void PST_print_tagged_text(std::string_view text, bool line_end) {
  const auto tokens = tokens_of(text);
  if (std::ranges::none_of(tokens, is_tag)) return line_end ? PRS_print_line(text) : PRS_print_text(text);
  bool subscript = false, superscript = false;
  for (const auto token : tokens) {
    auto& job = PRS_job();
    if (token == "<bold>") {
      PRS_bold(job.working_font.weight < 700);
    } else if (token == "<ital>") {
      PRS_italic(!job.working_font.italic);
    } else if (token == "<undl>") {
      PRS_underline(!job.working_font.underline, 1);
    } else if (token == "<subs>") {
      subscript = !subscript;
    } else if (token == "<sups>") {
      superscript = !superscript;
    } else if (token == "<infi>") {
      PRS_attribute(PRS_attribute_kind::infinity_sign, 0);
    } else if (token == "<degr>") {
      PRS_attribute(PRS_attribute_kind::degree_sign, 0);
    } else if (token == "<squr>") {
      PRS_attribute(PRS_attribute_kind::squared_sign, 0);
    } else if (token == "<cubi>") {
      PRS_attribute(PRS_attribute_kind::cubed_sign, 0);
    } else if (subscript) {
      PRS_print_scripted(token, true);
    } else if (superscript) {
      PRS_print_scripted(token, false);
    } else {
      PRS_print_text(token);
    }
  }
  if (line_end) PRS_print_line("");
}

void PST_set_tab_layout(PST_table_type& table, bool keep_size) {
  if (table.layout.size() != table.default_layout.size()) table.layout = table.default_layout;
  PRS_reset_paragraph();
  if (!keep_size) PRS_font_size(table.font_size);
  for (const auto& c : table.layout)
    if (!c.hidden && !c.merged) PRS_set_tab(static_cast<tab_kind>(c.alignment), tab_position(c), false);
}

void PST_print_row(PST_table_type& table, const PST_row_type& row, const std::vector<PST_cell_type>& cells) {
  if (table.layout.size() != table.default_layout.size()) table.layout = table.default_layout;
  for (const auto& line : row.lines) {
    const auto [from, to] = line_extent(table, line);
    PRS_line(from, to, line.thickness, !line.at_top, static_cast<PRS_line_style>(line.style));
  }
  const bool merged = apply_merges(table, row);
  if (merged) PST_set_tab_layout(table, true);
  const int row_lines = rtf_row_lines(table, cells);
  const bool rtf_row_of_cells =
      std::ranges::any_of(cells, [&](const PST_cell_type& cell) { return cell.present && is_rtf_cell(table, cell); });

  auto& job = PRS_job();
  job.line_of_fields = true;
  bool definition_written = false;
  bool any_printed = false;
  bool all_captions = true;
  bool rtf_row = false;
  int fields = 0;
  int tabs_due = 0;  // of the columns that an RTF cell has in the tab-separated copy before it
  int skipped_fields = 0;
  for (std::size_t c = 0; c < table.layout.size() && c < cells.size(); ++c) {
    const auto& layout = table.layout[c];
    const auto& cell = cells[c];
    if (layout.hidden) continue;
    if (layout.merged) {
      Y_write_text_rtf_aware("\t", text_output::tabbed, false);
      continue;
    }
    if (fields++ > 0) ++tabs_due;
    if (!cell.present) {
      // A row of RTF cells keeps an absent one empty, so that the cells after it stay under their own columns.
      if (table.rtf_table_mode && rtf_row_of_cells) {
        if (!definition_written) write_row_definition(table, cells);
        definition_written = true;
        PRS_write_rtf_control("\\intbl\\ql");
        PRS_write_rtf_control("\\cell");
      }
      ++skipped_fields;
      continue;
    }
    const bool rtf_cell = is_rtf_cell(table, cell);
    if (rtf_cell && !definition_written) {
      write_row_definition(table, cells);
      definition_written = true;
    }
    any_printed = true;
    all_captions &= is_caption(cell);
    if (cell.colour != 0) PRS_colour(cell.colour);
    if (cell.style & cell_bold) PRS_bold(true);
    if (cell.style & cell_italic) PRS_italic(true);
    if (cell.style & cell_underline) PRS_underline(true, 1);
    if (is_caption(cell)) {
      if (cell.font_size != 0) PRS_font_size(cell.font_size);
      PST_print_tagged_text(cell.text, true);
      PRS_font_size(table.font_size);
      job.line_of_fields = true;  // the rest of the row, on the next line
    } else if (rtf_cell) {
      rtf_row = true;
      // The plain copies keep the columns apart as the tab stops would, an empty column too.
      for (; tabs_due > 0; --tabs_due) Y_write_text_rtf_aware("\t", text_output::tabbed, false);
      job.pending_pad = std::max(layout.start - job.current_column, job.current_column > 0 ? 1 : 0);
      job.current_x = layout.start * job.character_width;
      draw_borders(effective_borders(table, cell), job.current_x, layout.end * job.character_width);
      static constexpr std::array<std::string_view, 4> alignments{"\\intbl\\ql", "\\intbl\\qc", "\\intbl\\qr",
                                                                  "\\intbl\\qj"};
      PRS_write_rtf_control(alignments[static_cast<std::size_t>(layout.alignment)]);
      PRS_print_text(cell.text);
      PRS_write_rtf_control("\\cell");
    } else {
      // An empty column before this one keeps its field, so that this cell finds its own stop.
      for (; skipped_fields > 0; --skipped_fields) PRS_next_tab("", false, false);
      tabs_due = 0;  // the fields write their own
      // The cell is placed by its width, as its stop's alignment asks.
      PRS_next_tab(PST_measured_text(cell.text), false, false);
      PST_print_tagged_text(cell.text, false);
    }
    skipped_fields = 0;
    if (cell.style & cell_underline) PRS_underline(false, 1);
    if (cell.style & cell_italic) PRS_italic(false);
    if (cell.style & cell_bold) PRS_bold(false);
    if (cell.colour != 0) PRS_colour(0);
  }
  if (any_printed && !all_captions) {
    if (rtf_row) {
      PRS_write_rtf_control("\\intbl \\row}");
      if (!job.output_suspended) {
        Y_write_text_rtf_aware("", text_output::ascii, true);
        Y_write_text_rtf_aware("", text_output::tabbed, true);
        PRS_new_line();
        // The row is as high as a reader of the RTF makes it, so that the pages hold as many rows there.
        job.current_y += (row_lines - 1) * job.line_height + rtf_row_border_room(table, cells);
      }
    } else {
      PRS_print_line("");
    }
  }
  job.line_of_fields = false;
  if (merged) {
    table.layout = table.default_layout;
    PST_set_tab_layout(table, true);
  }
}

namespace {

/// Whether a row fits on the page, as high as a reader of the RTF makes it; always on a page that does not break.
bool row_fits(const PST_table_type& table, const std::vector<PST_cell_type>& cells) {
  const PRS_job_state& job = PRS_job();
  if (job.job_mode != PRS_job_mode::print || job.roll_paper) return true;
  const double height = rtf_row_lines(table, cells) * job.line_height + rtf_row_border_room(table, cells);
  return job.current_y + height <= job.page_height - job.top_margin - job.bottom_margin;
}

}  // namespace

void PST_print_table(PST_table_type& table, const PST_page_break& page_break) {
  PRS_job_state& job = PRS_job();
  PST_set_tab_layout(table);
  std::vector<int> on_page;
  const int header_rows = std::clamp(table.header_rows, 0, static_cast<int>(table.rows.size()));
  // The first row of the table on a page has its top border above the borders that the rows share.
  const auto print_row = [&](int index) {
    if (on_page.empty()) job.current_y += rtf_row_border_room(table, table.rows[index].cells, row_edges::table_top);
    PST_print_row(table, table.rows[index].row, table.rows[index].cells);
    on_page.push_back(index + 1);
  };
  for (int index = 0; index < static_cast<int>(table.rows.size()); ++index) {
    if (index >= header_rows && !on_page.empty() && !row_fits(table, table.rows[index].cells)) {
      if (page_break) {
        page_break(on_page);
      } else {
        PRS_end_page(false);
        PRS_begin_page();
      }
      on_page.clear();
      PST_set_tab_layout(table);
      const std::size_t repeat_begin = job.rtf.total_length;
      for (int header = 0; header < header_rows; ++header) print_row(header);
      job.repeated_rows.push_back({repeat_begin, job.rtf.total_length});
    }
    const std::size_t row_begin = job.rtf.total_length;
    print_row(index);
    // The first header rows of a job are the titles of its sheet.
    if (index < header_rows && (index == 0 ? !job.title_rows : job.title_rows->end == row_begin))
      job.title_rows = rtf_span{index == 0 ? row_begin : job.title_rows->begin, job.rtf.total_length};
  }
}

}  // namespace sombrelk
