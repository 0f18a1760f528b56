#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <span>
#include <string>
#include <vector>

#include "base/system/developer_mode.hpp"
#include "output/formatting/detail/formatting.hpp"
#include "output/headings/detail/heading_printing.hpp"
#include "output/pictures/detail/picture_placement.hpp"
#include "output/tables/detail/table_rows.hpp"
#include "tests/shared/output/print_fixture.hpp"

// How LibreOffice lays out the RTF files of jobs whose pages hold pictures and tables: on as many pages as the job
// declares, each as full as the job made it and headed as it was; and how it prints their sheets, with each picture
// once. The files of a test are converted together, since every start of LibreOffice takes seconds. A font larger
// than the default is for developers only: those cases run where RUVO_ORGANISATION is "developer".

namespace sombrelk {
namespace {

int occurrences(std::string_view text, std::string_view part) {
  int count = 0;
  for (auto at = text.find(part); at != std::string_view::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

/// Whether one more line fits on the page of the running job.
bool line_fits() {
  const PRS_job_state& job = PRS_job();
  return job.current_y + job.line_height <= job.page_height - job.top_margin - job.bottom_margin;
}

/// Empty lines that cover a height in tenths of a millimetre, as a report leaves them under a picture.
void leave_room(int height) {
  const double pixels = height * PRS_job().dpi_y / 254.0;
  for (int line = 0; line < static_cast<int>(std::ceil(pixels / PRS_job().line_height)); ++line) PRS_print_line("");
}

/// A job's RTF file and what the job put on each of its pages.
struct printed_file {
  std::string name;
  std::vector<int> rows;  ///< the rows (or lines) of each page but the last, in the order of the pages
  int pages() const { return static_cast<int>(rows.size()) + 1; }
};

/// A job's sheet and the pictures that the job placed in it, each of the same size in millimetres.
struct placed_pictures {
  printed_file file;
  int pictures = 0;
  double width = 0, height = 0;
};

PST_table_type stability_table(bool rtf_cells) {
  PST_table_type table{
      .default_layout = {{.alignment = column_alignment::right, .start = 0, .end = 4},
                         {.start = 6, .end = 24},
                         {.alignment = column_alignment::decimal, .start = 24, .end = 40, .decimals = 3}},
      .rtf_table_mode = rtf_cells,
      .header_rows = 1};
  // A header cell with tags, which an RTF cell shows as they stand: in its narrow column over three lines.
  table.rows.push_back({.cells = {{.text = "<bold>No<bold>", .present = true, .style = cell_bold},
                                  {.text = "Heel", .present = true},
                                  {.text = "GZ [m]", .present = true}}});
  for (int row = 1; row <= 240; ++row)
    table.rows.push_back({.cells = {{.text = std::to_string(row), .present = true},
                                    {.text = "heel " + std::to_string(row), .present = true},
                                    {.text = "0.125", .present = true}}});
  return table;
}

struct tank_table_options {
  int rows = 240;
  int font_size = default_characters_per_line;
  bool wraps = false;    ///< every seventh row names its tank over more than one line of its cell
  bool borders = false;  ///< every cell has a single border of 10 twips on each side
};

/// A table of the tanks in RTF cells under one plain header row, of five short columns.
PST_table_type tank_table(const tank_table_options& options) {
  PST_table_type table{.default_layout = {{.alignment = column_alignment::right, .start = 0, .end = 4},
                                          {.start = 6, .end = 20},
                                          {.alignment = column_alignment::right, .start = 20, .end = 30},
                                          {.alignment = column_alignment::right, .start = 30, .end = 40},
                                          {.alignment = column_alignment::right, .start = 40, .end = 50}},
                       .font_size = options.font_size,
                       .rtf_table_mode = true,
                       .header_rows = 1};
  if (options.borders) {
    table.default_borders.fill(PST_border_type{.style = border_style::single, .width = 10});
    table.default_borders_on = true;
  }
  const auto row = [](std::vector<std::string> texts) {
    PST_table_row printed;
    for (auto& text : texts) printed.cells.push_back({.text = std::move(text), .present = true});
    return printed;
  };
  table.rows.push_back(row({"No", "Tank", "Volume", "Weight", "VCG"}));
  for (int tank = 1; tank <= options.rows; ++tank) {
    const std::string name = options.wraps && tank % 7 == 0 ? "Lube oil storage tank starboard aft" : "Lube oil";
    table.rows.push_back(row({std::to_string(tank), name, std::to_string(tank), "12.5", "3.25"}));
  }
  return table;
}

/// A heading of `lines` lines in letters of `points`: a picture of 40 by 20 mm from the first, a title beside it and
/// the ship's name in the last.
void picture_heading(const std::string& bitmap, int lines = 5, int points = 11) {
  auto& store = PRS_global_page_headings();
  store.image_count = 1;
  store.images[1].data = bitmap;
  store.images[1].data_length = static_cast<std::int32_t>(bitmap.size());
  store.heading_count = 1;
  auto& heading = store.headings[1];
  heading.level = 1;
  heading.object_count = 3;
  heading.objects[1].type = PRS_heading_object_type::image;
  heading.objects[1].image = 1;
  heading.objects[1].image_breadth = 40;
  heading.objects[1].image_height = 20;
  heading.objects[1].line = 1;
  heading.objects[2].text = "Stability booklet";
  heading.objects[2].line = 1;
  heading.objects[2].tab_position = 60;
  heading.objects[3].text = "MV Zeeland";
  heading.objects[3].line = lines;
  heading.objects[3].tab_position = 60;
  for (int object = 1; object <= 3; ++object) heading.objects[object].font_size = points;
  store.loaded = true;
}

class OfficePages : public PrintJob {
 protected:
  /// A title on the first page, then a table whose pages break where the job counts them.
  printed_file print_tanks(const std::string& name, PST_table_type table) {
    printed_file file{.name = name};
    send_to(printer_uitvoer_type::rtf_file, name);
    print([&](PRS_print_kind) {
      PRS_begin_page();
      PRS_print_line("Tank contents");
      PST_print_table(table, [&](std::span<const int> rows) {
        file.rows.push_back(static_cast<int>(rows.size()));
        PRS_end_page(false);
        PRS_begin_page();
      });
      PRS_end_page(false);
    });
    return file;
  }

  /// Converts the tables of tanks and checks that every page after the first begins with the header row, and that
  /// each page holds the rows that the job put on it.
  void expect_headed_pages(const std::vector<printed_file>& files) {
    for (const auto& file : files) ASSERT_GE(file.pages(), 4) << file.name;
    if (!convert(files)) GTEST_SKIP() << "LibreOffice or poppler-utils is missing";
    for (const auto& file : files) {
      SCOPED_TRACE(file.name);
      const std::string pdf = pdf_of(file);
      EXPECT_EQ(pages_of(pdf), file.pages());
      for (int page = 1; page <= file.pages(); ++page) {
        const std::string text = page_text(pdf, page);
        const auto first = text.find_first_not_of(" \n\f");
        const auto first_line = first == std::string::npos ? "" : text.substr(first, text.find('\n', first) - first);
        if (page > 1) {
          EXPECT_THAT(first_line, testing::MatchesRegex("No *Tank +Volume +Weight +VCG *"))
              << "page " << page << " begins with the header";
        }
        EXPECT_EQ(occurrences(text, "Volume"), 1) << "page " << page;
        if (page < file.pages()) {
          EXPECT_EQ(occurrences(text, "12.5"), file.rows[static_cast<size_t>(page - 1)] - 1) << "page " << page;
        }
      }
    }
  }

  /// A report in a sheet at a font of `font_size` characters a line: ten lines, a picture of 100 by 50 mm, the empty
  /// lines that cover `room` tenths of a millimetre under it, and a table whose header row is the sheet's print title.
  placed_pictures curve_over_a_table(const std::string& name, int font_size, const std::string& bitmap,
                                     int room = 500) {
    send_to(printer_uitvoer_type::xlsx_file, name);
    PRS_global_page_headings() = {};
    PRS_global_page_headings().loaded = true;
    PST_table_type table = stability_table(false);
    table.font_size = font_size;
    print([&](PRS_print_kind) {
      PRS_begin_page();
      PRS_font_size(font_size);
      for (int line = 1; line <= 10; ++line) PRS_print_line("line " + std::to_string(line));
      GPH_place_picture(bitmap, 0, 500, 0, 0, PRS_job().print_kind);
      leave_room(room);
      PST_print_table(table, [](std::span<const int>) {
        PRS_end_page(false);
        PRS_begin_page();
      });
      PRS_end_page(false);
    });
    return {.file = {.name = name}, .pictures = 1, .width = 100, .height = 50};
  }

  /// The report's sheets, whose picture lies over its empty lines or, on the page, over the table's header too, and a
  /// sheet of the table under a picture heading of `heading_lines` lines on every page.
  std::vector<placed_pictures> sheets_with_pictures(const std::string& name, int font_size, int heading_lines,
                                                    int heading_points) {
    const std::string bitmap = bitmap_of(400, 200);
    std::vector<placed_pictures> sheets{curve_over_a_table("curve_" + name, font_size, bitmap),
                                        curve_over_a_table("close_" + name, font_size, bitmap, 400)};
    picture_heading(bitmap, heading_lines, heading_points);
    const printed_file headed = print_table("headed_" + name, stability_table(false), printer_uitvoer_type::xlsx_file);
    sheets.push_back({.file = headed, .pictures = headed.pages(), .width = 40, .height = 20});
    return sheets;
  }

  /// Converts the sheets and checks that their printed pages draw each of their pictures once, at its size.
  void expect_each_picture_once(const std::vector<placed_pictures>& sheets) {
    std::vector<printed_file> files;
    for (const auto& sheet : sheets) files.push_back(sheet.file);
    if (!convert(files)) GTEST_SKIP() << "LibreOffice or poppler-utils is missing";
    for (const auto& sheet : sheets) {
      SCOPED_TRACE(sheet.file.name);
      const std::string pdf = pdf_of(sheet.file);
      EXPECT_GE(pages_of(pdf), 3) << "the sheet's title row stands atop several pages";
      const auto drawn = drawn_images(pdf);
      EXPECT_EQ(static_cast<int>(drawn.size()), sheet.pictures) << "each picture once";
      for (const auto& [width, height] : drawn) {
        EXPECT_NEAR(width, sheet.width, sheet.width * size_tolerance) << "millimetres wide";
        EXPECT_NEAR(height, sheet.height, sheet.height * size_tolerance) << "millimetres high";
      }
    }
  }

  /// How far a printed picture may differ from its size, as a part of it.
  static constexpr double size_tolerance = 0.02;

  /// Prints a table after the heading of every page, to an RTF file or a sheet.
  printed_file print_table(const std::string& name, PST_table_type table,
                           printer_uitvoer_type destination = printer_uitvoer_type::rtf_file) {
    printed_file file{.name = name};
    send_to(destination, name);
    print([&](PRS_print_kind) {
      PRS_print_page_heading("Stability");
      PST_print_table(table, [&](std::span<const int> rows) {
        file.rows.push_back(static_cast<int>(rows.size()));
        PRS_end_page(false);
        PRS_print_page_heading("Stability");
      });
      PRS_end_page(false);
    });
    return file;
  }

  /// The text of one page of a PDF file, laid out.
  std::string page_text(const std::string& pdf, int page) const {
    return platform::run_process(
               {"pdftotext", "-layout", "-f", std::to_string(page), "-l", std::to_string(page), pdf, "-"})
        .output;
  }

  /// Converts the files to PDF, all in one start of LibreOffice; false when it is not there.
  bool convert(const std::vector<printed_file>& files) {
    if (!have_program("soffice") || !have_program("pdfinfo") || !have_program("pdfimages")) return false;
    std::vector<std::string> command{
        "soffice",  "--headless",  "-env:UserInstallation=file://" + folder.path() + "/lo", "--convert-to", "pdf",
        "--outdir", folder / "pdf"};
    for (const auto& file : files) command.push_back(folder / file.name);
    converted_ = platform::run_process(command).output;
    return true;
  }

  std::string pdf_of(const printed_file& file) {
    const std::string pdf = folder / ("pdf/" + file.name.substr(0, file.name.rfind('.')) + ".pdf");
    EXPECT_TRUE(std::filesystem::exists(pdf)) << converted_;
    return pdf;
  }

  int pages_of(const std::string& pdf) const {
    const auto info = platform::run_process({"pdfinfo", pdf});
    std::smatch pages;
    return std::regex_search(info.output, pages, std::regex("Pages: +([0-9]+)\n")) ? std::stoi(pages[1]) : 0;
  }

 private:
  std::string converted_;
};

TEST_F(OfficePages, PagesWithPicturesAndTablesAreTheJobsPages) {
  const std::string bitmap = bitmap_of(400, 200);

  // A heading with a picture over a table of 240 rows.
  picture_heading(bitmap);
  const printed_file headed = print_table("headed.rtf", stability_table(false));

  // A report of three pages whose first shows a curve of 100 by 50 mm over the lines that it leaves empty.
  PRS_forget_page_headings();
  PRS_global_page_headings() = {};
  PRS_global_page_headings().loaded = true;
  printed_file report{.name = "report.rtf"};
  send_to(printer_uitvoer_type::rtf_file, report.name);
  print([&](PRS_print_kind) {
    for (int page = 1; page <= 3; ++page) {
      PRS_begin_page();
      int lines = 0;
      if (page == 1) {
        PRS_print_line("Righting arm curve");
        GPH_place_picture(bitmap, 0, 500, 0, 0, PRS_job().print_kind);
        leave_room(500);
      }
      for (; line_fits() && (page < 3 || lines < 10); ++lines)
        PRS_print_line("page " + std::to_string(page) + " line " + std::to_string(lines + 1));
      if (page < 3) report.rows.push_back(lines);
      PRS_end_page(false);
    }
  });

  // The table in RTF cells, with its header on every page.
  const printed_file cells = print_table("cells.rtf", stability_table(true));

  for (const auto& file : {headed, report, cells})
    EXPECT_EQ(occurrences(contents_of(folder / file.name), "\\page"), file.pages() - 1) << file.name;
  ASSERT_GE(headed.pages(), 4);
  ASSERT_GE(cells.pages(), 4);
  if (!convert({headed, report, cells})) GTEST_SKIP() << "LibreOffice or poppler-utils is missing";

  const std::string headed_pdf = pdf_of(headed);
  EXPECT_EQ(pages_of(headed_pdf), headed.pages());
  for (int page = 1; page < headed.pages(); ++page) {
    const std::string text = page_text(headed_pdf, page);
    EXPECT_EQ(occurrences(text, "0.125"), headed.rows[static_cast<size_t>(page - 1)] - 1) << "page " << page;
    EXPECT_EQ(occurrences(text, "Stability booklet"), 1) << "page " << page << " is headed";
    EXPECT_EQ(occurrences(text, "MV Zeeland"), 1) << "page " << page;
    EXPECT_EQ(occurrences(text, "GZ [m]"), 1) << "page " << page;
  }
  const auto heading_pictures = drawn_images(headed_pdf);
  EXPECT_EQ(static_cast<int>(heading_pictures.size()), headed.pages());
  for (const auto& [width, height] : heading_pictures) {
    EXPECT_NEAR(width, 40, 0.8);
    EXPECT_NEAR(height, 20, 0.4);
  }

  const std::string report_pdf = pdf_of(report);
  EXPECT_EQ(pages_of(report_pdf), report.pages());
  for (int page = 1; page < report.pages(); ++page)
    EXPECT_EQ(occurrences(page_text(report_pdf, page), "page " + std::to_string(page) + " line "),
              report.rows[static_cast<size_t>(page - 1)])
        << "page " << page;
  const auto curve = drawn_images(report_pdf);
  ASSERT_EQ(curve.size(), 1u);
  EXPECT_NEAR(curve[0].first, 100, 2);
  EXPECT_NEAR(curve[0].second, 50, 1);

  const std::string cells_pdf = pdf_of(cells);
  EXPECT_EQ(pages_of(cells_pdf), cells.pages());
  for (int page = 1; page <= cells.pages(); ++page) {
    const std::string text = page_text(cells_pdf, page);
    const auto first_line = text.substr(0, text.find('\n', text.find_first_not_of(" \n\f")));
    EXPECT_THAT(first_line, testing::HasSubstr("GZ [m]")) << "page " << page << " begins with the header";
    EXPECT_EQ(occurrences(text, "GZ [m]"), 1) << "page " << page;
    if (page < cells.pages()) {
      EXPECT_EQ(occurrences(text, "0.125"), cells.rows[static_cast<size_t>(page - 1)] - 1) << "page " << page;
    }
  }
}

TEST_F(OfficePages, EveryPageOfATableInRtfCellsBeginsWithItsHeaderRow) {
  const printed_file tanks = print_tanks("tanks.rtf", tank_table({}));
  // As many rows as the pages but the last hold: the table ends at the foot of its last page.
  int filling = 0;
  for (const int rows : tanks.rows) filling += rows - 1;
  const printed_file full = print_tanks("full.rtf", tank_table({.rows = filling}));
  EXPECT_EQ(full.pages(), tanks.pages() - 1);
  expect_headed_pages({tanks, full, print_tanks("wrapped.rtf", tank_table({.wraps = true})),
                       print_tanks("small_wrapped.rtf", tank_table({.font_size = 120, .wraps = true})),
                       print_tanks("bordered.rtf", tank_table({.wraps = true, .borders = true}))});
}

TEST_F(OfficePages, EveryPageOfATableInRtfCellsBeginsWithItsHeaderRowAtALargerFont) {
  if (!is_developer_user()) GTEST_SKIP() << "a font larger than the default is a developer's";
  expect_headed_pages({print_tanks("large.rtf", tank_table({.font_size = 60})),
                       print_tanks("large_wrapped.rtf", tank_table({.font_size = 60, .wraps = true})),
                       print_tanks("large_bordered.rtf", tank_table({.font_size = 60, .borders = true}))});
}

TEST_F(OfficePages, ASheetDrawsEachPictureOnceAtItsSize) {
  // The heading's picture lies over its five lines on the page, and the table's header row follows them.
  expect_each_picture_once(sheets_with_pictures("default.xlsx", 80, 5, 11));
}

TEST_F(OfficePages, ASheetDrawsEachPictureOnceAtItsSizeAtALargerFont) {
  if (!is_developer_user()) GTEST_SKIP() << "a font larger than the default is a developer's";
  // Lines higher than the sheet's rows; the heading's picture lies over its four lines.
  expect_each_picture_once(sheets_with_pictures("large.xlsx", 60, 4, 15));
}

}  // namespace
}  // namespace sombrelk
