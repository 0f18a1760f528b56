#include <algorithm>
#include <cctype>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/text/code_pages.hpp"
#include "output/pictures/detail/emf.hpp"
#include "output/xlsx/detail/package.hpp"
#include "output/xlsx/detail/rtf_tokens.hpp"
#include "output/xlsx/detail/xml_lines.hpp"

namespace sombrelk {
namespace {

enum class script : std::uint8_t { none, super, sub };

struct run {
  script kind = script::none;
  std::u16string text;
};

/// The text of one cell as the RTF gave it.
struct segment {
  std::vector<run> runs;
  bool had_group = false;   ///< a group of printed text, perhaps empty, stood in it
  bool after_cell = false;  ///< it follows a table cell's end rather than a tab
  bool in_table = false;    ///< it is a table cell, empty or not
  bool empty() const {
    return std::ranges::all_of(runs, [](const run& r) { return r.text.empty(); });
  }
};

struct group_frame {
  script kind = script::none;
  bool skipped = false;  ///< a destination whose text is no cell text
  bool fresh = true;     ///< nothing has been read in it yet
  bool picture = false;  ///< a "\pict" group: its text is the hexadecimal metafile
};

constexpr int worksheet_depth_of_row = 2;
/// Readers keep a row's height in whole pixels of 96 an inch, of 0.75 point or 9525 EMU, and round others down.
constexpr std::int32_t row_height_step_emu = 9525;
constexpr int hundredths_of_point_per_step = 75;

bool is_destination(std::string_view word) {
  return word == "shp" || word == "sp" || word == "sn" || word == "sv" || word == "shprslt" || word == "info" ||
         word == "fonttbl" || word == "colortbl" || word == "stylesheet" || word == "shpinst";
}

std::string trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t");
  return std::string(text.substr(first, last - first + 1));
}

/// The column in A1 notation: 1 "A" to 26 "Z", then "AA".
std::string column_letters(int column) {
  std::string letters;
  for (; column > 0; column = (column - 1) / 26)
    letters.insert(letters.begin(), static_cast<char>('A' + (column - 1) % 26));
  return letters;
}

enum class cell_kind { decimal_number, whole_number, text };

/// A number as SpreadsheetML reads one: a sign, digits with a point and a fraction, an exponent.
cell_kind kind_of(std::string_view text) {
  std::size_t at = 0;
  const auto digits = [&] {
    const std::size_t start = at;
    while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at]))) ++at;
    return at - start;
  };
  if (at < text.size() && (text[at] == '-' || text[at] == '+')) ++at;
  std::size_t mantissa = digits();
  bool point = false;
  if (at < text.size() && text[at] == '.') {
    ++at;
    point = true;
    mantissa += digits();
  }
  if (mantissa == 0) return cell_kind::text;
  if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
    ++at;
    if (at < text.size() && (text[at] == '-' || text[at] == '+')) ++at;
    if (digits() == 0) return cell_kind::text;
  }
  if (at != text.size()) return cell_kind::text;
  return point ? cell_kind::decimal_number : cell_kind::whole_number;
}

class sheet_converter {
 public:
  explicit sheet_converter(const sheet_row_marks& marks) : marks_(marks) {}

  sheet_contents convert(std::string_view rtf) {
    rtf_tokenizer tokens(rtf);
    frames_.push_back({});
    paragraph_.push_back({});
    for (;;) {
      position_ = tokens.position();
      const auto token = tokens.next();
      if (!token) break;
      take(*token);
    }
    position_ = rtf.size();
    end_paragraph();
    sheet_contents contents;
    for (std::size_t picture = 0; picture < pictures_.size(); ++picture) keep_within_its_rows(picture);
    const std::string rows = sheet_rows();
    contents.sheet_data = rows.empty() ? "  <sheetData/>\r\n" : "  <sheetData>\r\n" + rows + "  </sheetData>\r\n";
    for (plaatje_info_type& picture : pictures_) place_bottom(picture);
    contents.pictures = std::move(pictures_);
    contents.titles = titles_;
    return contents;
  }

 private:
  /// Lines at the depth of a worksheet, without a declaration.
  struct body_lines {
    std::string text_;
    void line(int depth, std::string_view text) {
      text_.append(static_cast<std::size_t>(2 * depth), ' ').append(text).append("\r\n");
    }
    void append(const body_lines& more) { text_ += more.text_; }
    const std::string& text() const { return text_; }
  };

  /// A row of the sheet that holds cells: the columns of its line, and the cells' elements.
  struct sheet_row {
    int spans = 1;
    body_lines cells;
  };

  group_frame& frame() { return frames_.back(); }
  segment& current() { return paragraph_.back(); }

  void take(const rtf_token& token) {
    using enum rtf_token::kind;
    if (token.type == group_start) {
      note_content();
      group_frame inner = frame();
      inner.fresh = true;
      frames_.push_back(inner);
      return;
    }
    if (token.type == group_end) {
      if (frame().fresh && !frame().skipped) current().had_group = true;
      if (frame().picture) end_picture();
      if (frames_.size() > 1) frames_.pop_back();
      return;
    }
    if (frame().fresh) {
      frame().fresh = false;
      // A picture stands in a shape of its paragraph, whose other words carry no cell text.
      if (token.type == control_word && token.word == "pict") {
        frame().skipped = frame().picture = true;
        hex_.clear();
      } else if (frames_.size() > 1 && !frame().skipped) {
        if (token.type == control_symbol && token.word == "*") frame().skipped = true;
        if (token.type == control_word && is_destination(token.word)) frame().skipped = true;
        if (!frame().skipped) current().had_group = true;
      }
    }
    if (token.type == text) return add_text(token.word.front());
    if (token.type == control_symbol) {
      if (token.word == "\\" || token.word == "{" || token.word == "}") add_text(token.word.front());
      return;
    }
    take_word(token.word, token.parameter);
  }

  void note_content() {
    if (frame().fresh && frames_.size() > 1) {
      frame().fresh = false;
      if (!frame().skipped) current().had_group = true;
    }
  }

  void take_word(std::string_view word, std::optional<std::int32_t> parameter) {
    if (frame().picture) return;
    // A break in a group of its own stands in a paragraph of its own, after a table row.
    if ((word == "page" || word == "pagebb") && frames_.size() > 1) page_break_ = true;
    if (word == "par" || word == "row") return end_paragraph();
    if (word == "pard") tab_stops_ = 0;
    if (word == "tx") ++tab_stops_;
    if (frame().skipped) return;
    if (word == "intbl") current().in_table = true;
    if (word == "tab" || word == "cell") {
      paragraph_.push_back({.after_cell = word == "cell"});
      return;
    }
    if (word == "super") frame().kind = script::super;
    if (word == "sub") frame().kind = script::sub;
    if (word == "nosupersub") frame().kind = script::none;
    if (word == "u" && parameter) {
      const int code = *parameter < 0 ? *parameter + 65536 : *parameter;
      add_unit(static_cast<char16_t>(code));
      skip_characters_ = 1;
    }
  }

  void add_text(char byte) {
    if (frame().picture) {
      if (std::isxdigit(static_cast<unsigned char>(byte))) hex_ += byte;
      return;
    }
    if (skip_characters_ > 0) {
      --skip_characters_;
      return;
    }
    if (frame().skipped || frames_.size() < 2) return;
    const std::u16string wide = ansi_to_text(std::string(1, byte));
    for (const char16_t unit : wide) add_unit(unit);
  }

  void add_unit(char16_t unit) {
    if (frame().skipped || frames_.size() < 2) return;
    auto& runs = current().runs;
    if (runs.empty() || runs.back().kind != frame().kind) runs.push_back({frame().kind, {}});
    runs.back().text += unit;
  }

  void end_paragraph() {
    if (!paragraph_.empty() && paragraph_.back().after_cell && paragraph_.back().empty() &&
        !paragraph_.back().had_group && paragraph_.size() > 1)
      paragraph_.pop_back();
    // A header row printed again on a later page is no row of the sheet, which has its print titles for that.
    const bool repeated = std::ranges::any_of(marks_.repeated, [&](const rtf_span& s) { return s.holds(position_); });
    const bool title = marks_.titles && marks_.titles->holds(position_);
    // A paragraph that holds only a page break is no line of the page, and no row.
    const bool only_a_break = page_break_ && paragraph_.size() == 1 && paragraph_[0].empty();
    int column = 0;
    for (std::size_t i = 0; i < paragraph_.size() && !repeated && !only_a_break; ++i) {
      const segment& cell = paragraph_[i];
      if (i == 0 && !cell.had_group && !cell.in_table) continue;
      write_cell(++column, cell);
    }
    if (title && column > 0) {
      if (!titles_) titles_ = title_rows{row_number_, row_number_};
      titles_->last = row_number_;
    }
    if (any_cell_ && !repeated && !only_a_break) ++row_number_;
    page_break_ = false;
    paragraph_.assign(1, {});
    skip_characters_ = 0;
  }

  void write_cell(int column, const segment& cell) {
    any_cell_ = true;
    const auto [row, fresh] = rows_.try_emplace(row_number_);
    if (fresh) row->second.spans = std::max(1, tab_stops_);
    body_lines& cells = row->second.cells;
    const std::string reference = column_letters(column) + std::to_string(row_number_);
    const bool scripted = std::ranges::any_of(cell.runs, [](const run& r) { return r.kind != script::none; });
    std::u16string whole;
    for (const run& r : cell.runs) whole += r.text;
    const std::string text = wide_to_utf8(whole);
    const cell_kind kind = scripted ? cell_kind::text : kind_of(trimmed(text));
    const int depth = worksheet_depth_of_row + 1;
    if (kind == cell_kind::text) {
      cells.line(depth, "<c r=\"" + reference + "\" t=\"inlineStr\">");
      cells.line(depth + 1, "<is>");
      if (!scripted) {
        cells.line(depth + 2, "<t>" + xml_text_escaped(text) + "</t>");
      } else {
        for (const run& r : cell.runs) write_run(cells, depth + 2, r);
      }
      cells.line(depth + 1, "</is>");
    } else {
      cells.line(depth, "<c r=\"" + reference + "\"" + (kind == cell_kind::decimal_number ? " s=\"1\"" : "") + ">");
      cells.line(depth + 1, "<v>" + trimmed(text) + "</v>");
    }
    cells.line(depth, "</c>");
  }

  static void write_run(body_lines& cells, int depth, const run& r) {
    const std::string text = r.kind == script::none ? trimmed(wide_to_utf8(r.text)) : wide_to_utf8(r.text);
    if (text.empty()) return;
    cells.line(depth, "<r>");
    if (r.kind != script::none) {
      cells.line(depth + 1, "<rPr>");
      cells.line(depth + 2,
                 std::string("<vertAlign val=\"") + (r.kind == script::super ? "superscript" : "subscript") + "\"/>");
      cells.line(depth + 2, "<sz val=\"10\"/>");
      cells.line(depth + 2, "<rFont val=\"Arial\"/>");
      cells.line(depth + 1, "</rPr>");
    }
    cells.line(depth + 1, "<t>" + xml_text_escaped(text) + "</t>");
    cells.line(depth, "</r>");
  }

  void end_picture() {
    std::string bytes;
    for (std::size_t at = 0; at + 1 < hex_.size(); at += 2)
      bytes += static_cast<char>(std::stoi(hex_.substr(at, 2), nullptr, 16));
    hex_.clear();
    const auto header = read_emf_header(bytes);
    if (!header) return;  // what cannot be read is not linked
    constexpr std::int32_t emu_per_hundredth_mm = 360;
    plaatje_info_type picture{.id = static_cast<std::int32_t>(pictures_.size()) + 1,
                              .top = header->frame.top * emu_per_hundredth_mm,
                              .right = header->frame.right * emu_per_hundredth_mm,
                              .bottom = header->frame.bottom * emu_per_hundredth_mm,
                              .left = header->frame.left * emu_per_hundredth_mm,
                              .emf = std::move(bytes)};
    picture.description = std::to_string(picture.id);
    picture.name = "picture" + picture.description;
    // As on the printed page: at the top of the row of its line, over the rows below, which keep their places.
    const int row = row_number_ - 1;
    picture.from = {.row = row};
    std::int32_t width = picture.right - picture.left;
    bepaal_celpositie(width, picture.to.column, true, width);
    picture.to.column_offset = width;
    // Its bottom is placed once the heights of the rows are known.
    const auto lines = std::ranges::find_if(marks_.pictures,
                                            [&](const rtf_picture_lines& mark) { return mark.span.holds(position_); });
    picture_rows_.push_back(lines == marks_.pictures.end() ? std::nullopt : std::optional(lines->lines));
    pictures_.push_back(std::move(picture));
  }

  /// A picture ends within the rows of the lines that it lies over on its page, and above the print titles when it
  /// begins above them: a reader draws what reaches into a title again under that title on every page.
  void keep_within_its_rows(std::size_t index) {
    const plaatje_info_type& picture = pictures_[index];
    std::optional<int> rows = picture_rows_[index];
    if (titles_ && picture.from.row + 1 < titles_->first) {
      const int above_titles = titles_->first - 1 - picture.from.row;
      rows = std::min(rows.value_or(above_titles), above_titles);
    }
    if (rows) keep_within_rows(picture.from.row, picture.bottom - picture.top, *rows);
  }

  /// Raises the `rows` rows from `first` (from 0) as far as a picture `height` EMU high needs to end within them.
  void keep_within_rows(int first, std::int32_t height, int rows) {
    if (rows < 1 || height <= 0 || static_cast<std::int64_t>(rows) * row_height_emu > height) return;
    const auto steps = static_cast<std::int32_t>(height / (static_cast<std::int64_t>(rows) * row_height_step_emu) + 1);
    for (int row = first; row < first + rows; ++row) {
      std::int32_t& raised = row_heights_.try_emplace(row, row_height_emu).first->second;
      raised = std::max(raised, steps * row_height_step_emu);
    }
  }

  std::int32_t row_height(int row) const {
    const auto raised = row_heights_.find(row);
    return raised == row_heights_.end() ? row_height_emu : raised->second;
  }

  /// The row (from 0) in which the picture ends, and how far into it, over the heights of the rows from its top, so
  /// that the anchor is as high as the picture; an exact number of rows leaves a whole row as the rest.
  void place_bottom(plaatje_info_type& picture) const {
    std::int32_t rest = picture.bottom - picture.top;
    int row = picture.from.row;
    for (; rest - row_height(row) > 0; ++row) rest -= row_height(row);
    picture.to.row = row;
    picture.to.row_offset = rest;
  }

  /// The rows of the sheet in order: those with cells, and the empty ones that are higher than the rest.
  std::string sheet_rows() const {
    std::map<int, const sheet_row*> numbers;
    for (const auto& [number, row] : rows_) numbers[number] = &row;
    for (const auto& [row, height] : row_heights_) numbers.try_emplace(row + 1, nullptr);
    body_lines lines;
    for (const auto& [number, row] : numbers) {
      std::string tag = "<row r=\"" + std::to_string(number) + "\"";
      if (row) tag += " spans=\"1:" + std::to_string(row->spans) + "\"";
      if (const auto raised = row_heights_.find(number - 1); raised != row_heights_.end()) {
        const std::int32_t hundredths = raised->second / row_height_step_emu * hundredths_of_point_per_step;
        tag += " ht=\"" + std::to_string(hundredths / 100) + (hundredths % 100 < 10 ? ".0" : ".") +
               std::to_string(hundredths % 100) + "\" customHeight=\"1\"";
      }
      if (!row) {
        lines.line(worksheet_depth_of_row, tag + "/>");
        continue;
      }
      lines.line(worksheet_depth_of_row, tag + ">");
      lines.append(row->cells);
      lines.line(worksheet_depth_of_row, "</row>");
    }
    return lines.text();
  }

  const sheet_row_marks& marks_;
  std::size_t position_ = 0;  ///< the offset of the token being taken
  std::optional<title_rows> titles_;
  std::vector<group_frame> frames_;
  std::vector<segment> paragraph_;
  std::map<int, sheet_row> rows_;            ///< by their numbers from 1
  std::map<int, std::int32_t> row_heights_;  ///< EMU, of the rows (from 0) that pictures raised
  std::vector<plaatje_info_type> pictures_;
  std::vector<std::optional<int>> picture_rows_;  ///< of each picture, the lines of its page where they are known
  std::string hex_;
  int row_number_ = 1;
  int tab_stops_ = 0;
  int skip_characters_ = 0;
  bool any_cell_ = false;
  bool page_break_ = false;  ///< the paragraph holds a page break in a group of its own
};

}  // namespace

void bepaal_celpositie(std::int32_t& value, std::int32_t& count, bool column, std::int32_t start) {
  const std::int32_t unit = column ? column_width_emu : row_height_emu;
  count = 0;
  value = start;
  while (value - unit > 0) {
    value -= unit;
    ++count;
  }
}

std::string xml_text_escaped(std::string_view text) {
  std::string result;
  for (const char c : text) {
    switch (c) {
      case '"':
        result += "&quot;";
        break;
      case '&':
        result += "&amp;";
        break;
      case '\'':
        result += "&apos;";
        break;
      case '<':
        result += "&lt;";
        break;
      case '>':
        result += "&gt;";
        break;
      default:
        result += c;
    }
  }
  return result;
}

sheet_contents convert_rtf_to_sheet(std::string_view rtf, const sheet_row_marks& marks) {
  return sheet_converter(marks).convert(rtf);
}

}  // namespace sombrelk
