#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <span>
#include <string>
#include <vector>

#include "output/formatting/detail/formatting.hpp"
#include "output/headings/detail/heading_printing.hpp"
#include "output/pictures/detail/picture_placement.hpp"
#include "output/tables/detail/table_rows.hpp"
#include "tests/shared/output/print_fixture.hpp"

// How LibreOffice lays out the RTF files of jobs whose pages hold pictures and tables: on as many pages as the job
// declares, each as full as the job made it and headed as it was. The files are converted together, since every
// start of LibreOffice takes seconds.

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

/// A heading of five lines: a picture of 40 by 20 mm over the first four, a title beside it and the ship's name in
/// the last.
void picture_heading(const std::string& bitmap) {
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
  heading.objects[3].line = 5;
  heading.objects[3].tab_position = 60;
  store.loaded = true;
}

class OfficePages : public PrintJob {
 protected:
  /// Prints a table after the heading of every page.
  printed_file print_table(const std::string& name, PST_table_type table) {
    printed_file file{.name = name};
    send_to(printer_uitvoer_type::rtf_file, name);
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

}  // namespace
}  // namespace sombrelk
