/*
 * Connects the general print port to the print job and prints the page that identifies the
 * program. A report arrives as a procedure that writes to a report_writer; here that writer passes
 * each call straight on to the PRS_ functions, which work on the current job. The information page
 * uses the same functions directly, in the order in which things appear on paper. Both go through
 * PRS_print_procedure, which is given the page content as a callback. Other code reaches this once
 * install_output_print_port has been called.
 */
#include "output/detail/information_page.hpp"

#include <cmath>
#include <string>

#include "base/files/file_names.hpp"
#include "base/files/file_operations.hpp"
#include "base/files/safe_save.hpp"
#include "base/program/print_port.hpp"
#include "base/program/program_identification.hpp"
#include "base/settings_view.hpp"
#include "output/formatting/detail/formatting.hpp"
#include "output/headings/detail/heading_printing.hpp"
#include "output/pictures/detail/emf.hpp"
#include "output/pictures/detail/picture_placement.hpp"
#include "settings/store.hpp"

namespace sombrelk {
namespace {

constexpr std::string_view logo_file = "ruvo_logo.bmp";
constexpr std::string_view product_full_name = "Ruvo stability and damage stability software";

/// The maker's address block: each line's texts, one a tab field.
const std::vector<std::vector<std::string_view>>& address_block() {
  static const std::vector<std::vector<std::string_view>> lines{{"Tulm"},
                                                                {"Scheepsbouwweg 8"},
                                                                {"3089 JW  Rotterdam", "The Netherlands"},
                                                                {"info@tulm.nl", "+31 10 123 45 67"},
                                                                {"www.tulm.nl"}};
  return lines;
}

// Prints the logo between the 3rd and 30th character columns. A logo that is missing or cannot be
// read as a bitmap is left out, and the rest of the page is printed without it.
void place_logo() {
  const std::string file = locate_file(std::string(logo_file));
  if (!file_exists(file)) return;
  const std::string bytes = load_file_or_nothing(file);
  const auto info = read_bitmap_info(bytes);
  if (!info) return;
  const int left = PRS_characters_to_mm10(3);
  const int right = PRS_characters_to_mm10(30);
  // The height follows from the breadth and the bitmap's proportions: a breadth of 600 with a
  // bitmap of 400 by 100 pixels gives 150.
  GPH_place_picture(bytes, left, mul_div(right - left, info->height, info->width), 0, 0, PRS_job().print_kind);
}

/// Writes a report of the library through the print job.
class job_report final : public report_writer {
 public:
  void title(std::string_view text) override { PRS_print_page_heading(text); }
  void line(std::string_view text) override { PRS_print_line(text); }
  void clear_tabs() override { PRS_reset_paragraph(); }
  void set_tab(report_tab kind, int column) override {
    // Subtracting report_tab::left makes the kinds count from 0, so the value after left becomes
    // tab_kind 1. This relies on both enumerations listing their kinds in the same order.
    PRS_set_tab(static_cast<tab_kind>(static_cast<int>(kind) - static_cast<int>(report_tab::left)), column, false);
  }
  void cell(std::string_view text) override { PRS_print_at_tab(text); }
  void rule(int from, int to, int thickness) override { PRS_line(from, to, thickness, false, PRS_line_style::solid); }
};

class output_print_port final : public print_port {
 public:
  void print_report(const report_procedure& procedure, const report_options& options) override {
    // A report for the preview goes to the preview printer on roll paper, and the settings are restored after it.
    auto& settings = Y_output_settings();
    // These settings are shared by the whole program, so their values are copied before the
    // preview changes them and put back after the job.
    const std::string printer = settings.current_printer_name;
    const auto choice = settings.output_choice;
    const auto destination = Ruvoinstellingen.uitvoermedium.uitvoer_naar_file;
    if (options.to_preview) {
      // Where the user prints to a file, the job would otherwise neither show the preview nor write the file.
      settings.output_choice = static_cast<std::uint8_t>(output_choice::preview);
      settings.current_printer_name = preview_printer;
      Ruvoinstellingen.uitvoermedium.uitvoer_naar_file = printer_uitvoer_type::printer_roll;
    }
    // The callback refers to the procedure by reference, so it has to run before this function
    // returns. Each call gets a new writer and ends its own last page.
    PRS_print_procedure(
        PRS_job_mode::print,
        [&](PRS_print_kind) {
          job_report report;
          procedure(report);
          PRS_end_page(true);
        },
        options.first_page_number, options.chapter_name, options.mail_when_done);
    settings.current_printer_name = printer;
    settings.output_choice = choice;
    Ruvoinstellingen.uitvoermedium.uitvoer_naar_file = destination;
  }
  void print_program_identification() override { PRS_print_program_information_page(); }
};

}  // namespace

// Converts a breadth in characters to tenths of a millimetre, of which an inch has 254. At 254
// dots per inch and a character width of 20 pixels, 30 characters give 7620 * 20 / 254 = 600, or
// 60 mm.
int PRS_characters_to_mm10(int n) {
  const auto& job = PRS_job();
  return mul_div(254 * n, job.character_width, job.dpi_x);
}

void PRS_print_program_information(PRS_print_kind) {
  auto& job = PRS_job();
  PRS_begin_page();
  PRS_print_line("");
  place_logo();
  PRS_print_line("");
  PRS_reset_paragraph();
  PRS_attribute(PRS_attribute_kind::tab_left, 30);
  PRS_bold(true);
  PRS_print_at_tab("Ruvo");
  PRS_print_line("");
  PRS_print_at_tab(product_full_name);
  PRS_print_line("");
  PRS_bold(false);
  for (int i = 0; i < 4; ++i) PRS_print_line("");
  // The position is moved up directly in the job, so the address block starts five line heights
  // above where the empty lines ended.
  job.current_y -= 5 * job.line_height;

  PRS_reset_paragraph();
  // The two tabs serve the two fields an address line can have; a line with a third text would
  // need another tab here.
  PRS_attribute(PRS_attribute_kind::tab_left, 3);
  PRS_attribute(PRS_attribute_kind::tab_left, 30);
  for (const auto& line : address_block()) {
    for (const auto text : line) PRS_print_at_tab(text);
    PRS_print_line("");
  }
  PRS_print_line("");
  PRS_print_line("");
  PRS_print_at_tab("Ruvo revision number: " + std::string(build_revision));
  PRS_print_line("");
  PRS_print_at_tab("Date of compilation of this Ruvo version: " + std::string(build_date));
  PRS_print_line("");
  const std::string project = current_settings_view().project_description();
  PRS_print_at_tab("Project: " + (project.empty() ? std::string("unknown") : project));
  PRS_print_line("");
  // The frame's margin and corners scale with the page: a width of 4800 pixels gives 120, so the
  // frame runs from 120 to 4680. Its bottom is fixed at 18 line heights and does not follow the
  // text, so adding lines above means changing that number too.
  const int m = job.page_width / 40;
  PRS_draw(drawn_rounded_rectangle{.left = m,
                                   .top = m,
                                   .right = job.page_width - m,
                                   .bottom = static_cast<int>(std::lround(18 * job.line_height)),
                                   .corner_width = m,
                                   .corner_height = m});
  PRS_end_page(true);
}

void PRS_print_program_information_page() {
  PRS_print_procedure(PRS_job_mode::print, PRS_print_program_information, 0, "", false);
}

void install_output_print_port() {
  // The port is static because its address is handed over and has to stay valid after this
  // function returns.
  static output_print_port port;
  install_print_port(&port);
}

}  // namespace sombrelk
