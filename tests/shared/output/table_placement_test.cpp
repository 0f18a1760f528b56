#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "output/formatting/detail/formatting.hpp"
#include "output/tables/detail/table_rows.hpp"
#include "tests/shared/output/print_fixture.hpp"

namespace sombrelk {
namespace {

/// A printer of nominal letters that keeps the pages it is given.
class recording_printer final : public printer_port {
 public:
  class device final : public page_device {
   public:
    explicit device(std::vector<recorded_page>& pages) : pages_(pages) {}
    int dpi_x() const override { return letters_.dpi_x(); }
    int dpi_y() const override { return letters_.dpi_y(); }
    int page_width() const override { return letters_.page_width(); }
    int page_height() const override { return letters_.page_height(); }
    font_measures measure(const page_font& font) const override { return letters_.measure(font); }
    int text_width(const page_font& font, std::string_view text) const override {
      return letters_.text_width(font, text);
    }
    void print_page(const recorded_page& page) override { pages_.push_back(page); }

   private:
    nominal_page_device letters_{nominal_printer_dpi};
    std::vector<recorded_page>& pages_;
  };

  std::unique_ptr<page_device> open_printer(const std::string&) override { return std::make_unique<device>(pages); }
  std::vector<recorded_page> pages;
};

/// A report of hydrostatics: a table whose columns are aligned left, right, on the decimal point and centred.
const std::vector<std::vector<std::string>> table_rows{
    {"Quantity", "Area [m.rad]", "Value", "Criteria"},
    {"Area 0-30", "0.0991", "0.055", "max GZ >= 30"},
    {"Area 0-40", "0.1530", "12.345", "GZ at 30"},
    {"Heel", "7.5", "123", "ok"},
    {"Range", "1", "-1.5", "GZ > 0.200 m"},
};

PST_table_type hydrostatics_table() {
  PST_table_type table{
      .default_layout = {{.alignment = column_alignment::left, .start = 0, .end = 18},
                         {.alignment = column_alignment::right, .start = 18, .end = 32},
                         {.alignment = column_alignment::decimal, .start = 32, .end = 46, .decimals = 3},
                         {.alignment = column_alignment::centre, .start = 46, .end = 66}}};
  for (const auto& row : table_rows) {
    PST_table_row printed;
    for (const auto& text : row) printed.cells.push_back({.text = text, .present = true});
    table.rows.push_back(printed);
  }
  return table;
}

class TablePlacement : public PrintJob {
 protected:
  TablePlacement() {
    previous_ = install_printer_port(&printer);
    Y_output_settings().output_choice = 1;
    Y_output_settings().current_printer_name = "recorder";
  }
  ~TablePlacement() override { install_printer_port(previous_); }

  /// Prints the report to the destination, and keeps the measures of the printer's page.
  void print_report(printer_uitvoer_type destination, const std::string& name, const std::function<void()>& more = {}) {
    send_to(destination, name);
    print_page([&] {
      PST_table_type table = hydrostatics_table();
      PST_print_table(table, {});
      if (more) more();
      if (destination != printer_uitvoer_type::printer_sheets) return;
      character_width = PRS_job().character_width;
      left_margin = PRS_job().left_margin;
    });
  }

  /// The texts of each line of the printed page, by their height on it, in the order of their places.
  std::vector<std::vector<drawn_text>> page_lines() const {
    std::map<int, std::vector<drawn_text>> lines;
    for (const drawing& item : printer.pages.at(0).drawings)
      if (const auto* text = std::get_if<drawn_text>(&item); text && !text->text.empty())
        lines[text->y].push_back(*text);
    std::vector<std::vector<drawn_text>> result;
    for (auto& [y, texts] : lines) {
      std::ranges::sort(texts, {}, &drawn_text::x);
      result.push_back(texts);
    }
    return result;
  }

  recording_printer printer;
  int character_width = 0;
  int left_margin = 0;

 private:
  printer_port* previous_ = nullptr;
};

/// Each text of a line of the page begins where the one before it has ended, or further on.
void expect_apart(const std::vector<std::vector<drawn_text>>& lines, int character_width) {
  for (const auto& line : lines) {
    for (std::size_t at = 1; at < line.size(); ++at) {
      const int end_before = line[at - 1].x + character_count(line[at - 1].text) * character_width;
      EXPECT_GE(line[at].x, end_before) << "\"" << line[at].text << "\" over \"" << line[at - 1].text << "\"";
    }
  }
}

/// The column at which each text starts in a line of the ASCII copy, looked for from left to right.
std::vector<int> ascii_starts(const std::string& line, const std::vector<std::string>& texts) {
  std::vector<int> starts;
  std::size_t from = 0;
  for (const auto& text : texts) {
    const auto at = line.find(text, from);
    if (at == std::string::npos) return starts;
    starts.push_back(static_cast<int>(at));
    from = at + text.size();
  }
  return starts;
}

/// The tab stops of the table as the RTF declares them: kind and column.
std::vector<std::pair<std::string, int>> rtf_stops(const std::string& rtf) {
  std::vector<std::pair<std::string, int>> stops;
  const std::regex stop(R"(\\pard (?:(\\tq[a-z]+)?\\tx(\d+) )+)");
  std::smatch paragraph;
  if (!std::regex_search(rtf, paragraph, stop)) return stops;
  const std::string definitions = paragraph.str();
  const std::regex each(R"((\\tq[a-z]+)?\\tx(\d+))");
  for (auto it = std::sregex_iterator(definitions.begin(), definitions.end(), each); it != std::sregex_iterator();
       ++it) {
    const int twips = std::stoi((*it)[2]);
    stops.emplace_back((*it)[1].str(), static_cast<int>(std::lround(twips * 80.0 / 10465)));
  }
  return stops;
}

/// Where a reader of the RTF starts a text at a stop of that kind: a right stop ends it there, a decimal stop has its
/// point there (a number without one ends there), a centred stop has its middle there.
double rtf_start(const std::pair<std::string, int>& stop, const std::string& text) {
  const double length = static_cast<double>(text.size());
  if (stop.first == "\\tqr") return stop.second - length;
  if (stop.first == "\\tqc") return stop.second - length / 2;
  if (stop.first == "\\tqdec") {
    const auto point = text.find('.');
    return stop.second - static_cast<double>(point == std::string::npos ? text.size() : point);
  }
  return stop.second;
}

TEST_F(TablePlacement, PageAsciiCopyAndRtfPlaceEveryCellAlike) {
  print_report(printer_uitvoer_type::printer_sheets, "");
  print_report(printer_uitvoer_type::ascii_file, "table.txt");
  const std::string ascii = contents_of(output_file());
  print_report(printer_uitvoer_type::rtf_file, "table.rtf");
  const std::string rtf = contents_of(output_file());

  const auto stops = rtf_stops(rtf);
  ASSERT_EQ(stops.size(), 4u) << rtf;
  EXPECT_EQ(stops[1].first, "\\tqr");
  EXPECT_EQ(stops[2].first, "\\tqdec");
  EXPECT_EQ(stops[3].first, "\\tqc");
  const auto page = page_lines();
  ASSERT_EQ(page.size(), table_rows.size());
  ASSERT_GT(character_width, 0);
  std::vector<std::string> ascii_lines;
  for (std::size_t at = 0, end; (end = ascii.find("\r\n", at)) != std::string::npos; at = end + 2)
    ascii_lines.push_back(ascii.substr(at, end - at));
  ASSERT_EQ(ascii_lines.size(), table_rows.size());

  for (std::size_t row = 0; row < table_rows.size(); ++row) {
    const auto& texts = table_rows[row];
    std::string cells;
    for (const auto& text : texts) cells += "\\tab {" + text + "}";
    EXPECT_THAT(rtf, testing::HasSubstr(cells + "\r\n\\par ")) << "each cell at its own stop in the RTF";
    const auto in_ascii = ascii_starts(ascii_lines[row], texts);
    ASSERT_EQ(in_ascii.size(), texts.size()) << ascii_lines[row];
    ASSERT_EQ(page[row].size(), texts.size());
    for (std::size_t cell = 0; cell < texts.size(); ++cell) {
      const drawn_text& drawn = page[row][cell];
      EXPECT_EQ(drawn.text, texts[cell]);
      EXPECT_EQ(drawn.x - left_margin, in_ascii[cell] * character_width)
          << texts[cell] << ": the page as the ASCII copy";
      EXPECT_EQ(in_ascii[cell], rtf_start(stops[cell], texts[cell])) << texts[cell] << ": the ASCII copy as the RTF";
    }
  }
  expect_apart(page, character_width);
  // The right column ends at its edge, the decimal column has its points one above the other.
  EXPECT_EQ(ascii_lines[1].find("0.0991") + 6, 32u);
  EXPECT_EQ(ascii_lines[1].find("0.055") + 1, ascii_lines[2].find("12.345") + 2);
}

TEST_F(TablePlacement, AFieldAfterATextThatRunsPastItsStopFollowsItOnThePageAsInTheAsciiCopy) {
  const auto overrun = [] {
    PRS_reset_paragraph();
    PRS_set_tab(tab_kind::left, 14, false);
    PRS_set_tab(tab_kind::right, 24, false);
    PRS_print_text("Displacement [t]");
    PRS_print_at_tab("12345.678");
    PRS_print_at_tab("1.0");
    PRS_print_line("");
  };
  print_report(printer_uitvoer_type::printer_sheets, "", overrun);
  print_report(printer_uitvoer_type::ascii_file, "overrun.txt", overrun);
  const std::string ascii = contents_of(output_file());
  EXPECT_THAT(ascii, testing::HasSubstr("Displacement [t]12345.6781.0\r\n"));

  const auto lines = page_lines();
  expect_apart(lines, character_width);
  const auto& last = lines.back();
  ASSERT_EQ(last.size(), 3u);
  EXPECT_EQ(last[1].x - left_margin, 16 * character_width);
  EXPECT_EQ(last[2].x - left_margin, 25 * character_width);
}

TEST_F(TablePlacement, TheTabSeparatedCopyHasAColumnForEveryFieldAndEveryCell) {
  std::string tabbed;
  print_report(printer_uitvoer_type::ascii_file, "tabbed.txt", [&] {
    // A text, then a field: two cells, as in the sheet.
    PRS_reset_paragraph();
    PRS_set_tab(tab_kind::decimal, 30, false);
    PRS_print_text("Area 0-30");
    PRS_print_at_tab("0.055");
    PRS_print_line("");
    // A row whose second cell is empty keeps its last cell in the last column.
    PST_table_type table = hydrostatics_table();
    PST_set_tab_layout(table);
    PST_print_row(
        table, {},
        {{.text = "GM", .present = true}, {}, {.text = "1.25", .present = true}, {.text = "ok", .present = true}});
    tabbed = PRS_store_text(PRS_job().tabbed, 0);
  });
  EXPECT_THAT(tabbed, testing::HasSubstr("Quantity\tArea [m.rad]\tValue\tCriteria\r\n"));
  EXPECT_THAT(tabbed, testing::HasSubstr("\r\nArea 0-30\t0.055\r\n"));
  EXPECT_THAT(tabbed, testing::HasSubstr("\r\nGM\t\t1.25\tok\r\n"));
  const std::string ascii = contents_of(output_file());
  EXPECT_THAT(ascii, testing::HasSubstr("\r\nGM" + std::string(40, ' ') + "1.25" + std::string(9, ' ') + "ok\r\n"));
}

TEST_F(TablePlacement, EveryLineOfTheTabSeparatedCopyKeepsItsFieldsInTheColumnsOfItsStops) {
  // The same three fields after a number, after nothing and after an empty text, at stops right of the margin; then
  // as a table with a numbered column, in tab stops and in RTF cells, with that column filled, empty and absent.
  PST_table_type table{
      .default_layout = {{.alignment = column_alignment::right, .start = 0, .end = 4},
                         {.start = 6, .end = 24},
                         {.alignment = column_alignment::decimal, .start = 24, .end = 40, .decimals = 3},
                         {.start = 42, .end = 46}}};
  const auto row = [](std::string number, bool present) {
    return std::vector<PST_cell_type>{{.text = std::move(number), .present = present},
                                      {.text = "Displacement", .present = true},
                                      {.text = "12345.678", .present = true},
                                      {.text = "t", .present = true}};
  };
  std::string tabbed;
  print_report(printer_uitvoer_type::ascii_file, "tabbed.txt", [&] {
    for (const auto* before : {"1", "", "-"}) {
      PRS_reset_paragraph();
      PRS_set_tab(tab_kind::left, 6, false);
      PRS_set_tab(tab_kind::decimal, 36, false);
      PRS_set_tab(tab_kind::left, 42, false);
      if (std::string_view(before) != "-") PRS_print_text(before);
      PRS_print_at_tab("Displacement");
      PRS_print_at_tab("12345.678");
      PRS_print_at_tab("t");
      PRS_print_line("");
    }
    for (const bool rtf_cells : {false, true}) {
      table.rtf_table_mode = rtf_cells;
      PST_set_tab_layout(table);
      PST_print_row(table, {}, row("1", true));
      PST_print_row(table, {}, row("", true));
      PST_print_row(table, {}, row("", false));
    }
    tabbed = PRS_store_text(PRS_job().tabbed, 0);
  });
  const std::string numbered = "1\tDisplacement\t12345.678\tt\r\n";
  const std::string unnumbered = "\tDisplacement\t12345.678\tt\r\n";
  const std::string table_lines = numbered + unnumbered + unnumbered;
  EXPECT_THAT(tabbed, testing::EndsWith(numbered + unnumbered + unnumbered + table_lines + table_lines));
}

}  // namespace
}  // namespace sombrelk
