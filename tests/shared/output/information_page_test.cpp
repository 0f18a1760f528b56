/*
 * Prints through the port that the library calls for its output, and compares the text that
 * reaches a file or the preview. The fixture installs the output system's port and sends jobs to
 * an ASCII file. A test then prints a report or a page and reads the finished file back, so the
 * text is complete only once the print call has returned. The preview test puts its own receiver
 * in place of a window and reads what that kept.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "base/program/print_port.hpp"
#include "output/detail/information_page.hpp"
#include "output/formatting/detail/formatting.hpp"
#include "output/preview/detail/preview_port.hpp"
#include "tests/shared/output/print_fixture.hpp"

namespace sombrelk {
namespace {

using testing::HasSubstr;

class InformationPage : public PrintJob {
 protected:
  InformationPage() {
    install_output_print_port();
    send_to(printer_uitvoer_type::ascii_file, "out.txt");
  }
  // The port is global to the program, so it is taken away again and no later test prints through
  // it.
  ~InformationPage() override { install_print_port(nullptr); }
};

TEST_F(InformationPage, TheLibraryPrintsTheIdentificationPageThroughTheOutputSystem) {
  print_program_identification();
  const std::string text = contents_of(output_file());
  EXPECT_THAT(text, HasSubstr("                             Ruvo\r\n"));
  EXPECT_THAT(text, HasSubstr("Ruvo revision number: r"));
  EXPECT_THAT(text, HasSubstr("Date of compilation of this Ruvo version: 20"));
  EXPECT_THAT(text, HasSubstr("Project: unknown\r\n")) << "without a project";
}

TEST_F(InformationPage, AReportOfTheLibraryGoesToTheFileOfTheSettings) {
  print_report([](report_writer& report) {
    report.line("Overview");
    report.clear_tabs();
    report.set_tab(report_tab::left, 0);
    report.set_tab(report_tab::centre, 20);
    report.cell("Name");
    report.cell("yes");
    report.line("");
    report.rule(0, 75, 1);
  });
  // The three letters of "yes" stand in columns 19 to 21, with their middle on the tab at 20.
  // "Name" ends at column 4, which leaves 15 spaces. The rule adds no characters to an ASCII file.
  EXPECT_EQ(contents_of(output_file()), "Overview\r\nName" + std::string(15, ' ') + "yes\r\n");
}

TEST_F(InformationPage, ScriptedTextGoesByCharacter) {
  print_page([] {
    PRS_print_text("x");
    // The literal is split because a hex escape takes in every hex digit after it, so "\xA9"
    // directly followed by "2" would be read as one escape.
    PRS_print_scripted(
        "\xC3\xA9"
        "2",
        false);
    PRS_print_line("");
  });
  EXPECT_EQ(contents_of(output_file()),
            "x\xC3\xA9"
            "2\r\n");
  send_to(printer_uitvoer_type::rtf_file, "out.rtf");
  print_page([] { PRS_print_scripted("\xC3\xA9", true); });
  // RTF writes the character as its decimal code: the bytes C3 A9 are U+00E9, which is 233.
  EXPECT_THAT(contents_of(output_file()), HasSubstr("{\\sub \\u233  \\nosupersub}"));
}

/// Keeps the texts of the pages that a job shows in the preview.
class keeping_preview final : public preview_port {
 public:
  // Copies both texts out of the job, so that the test can compare them after print_report has
  // returned.
  void show_preview(PRS_job_state& job) override {
    ++shown;
    rtf = PRS_pages_text(job.rtf, 1, 1, true);
    ascii = PRS_pages_text(job.ascii, 1, 1, false);
  }
  int shown = 0;
  std::string rtf, ascii;
};

TEST_F(InformationPage, AReportForThePreviewIsShownThereWithItsTabsAndRuleWhateverTheSettingsSay) {
  keeping_preview preview;
  install_preview_port(&preview);
  print_report(
      [](report_writer& report) {
        report.title("Overview");
        report.clear_tabs();
        report.set_tab(report_tab::left, 0);
        report.set_tab(report_tab::left, 40);
        report.set_tab(report_tab::centre, 65);
        for (const auto* text : {"Name damage case", "Module", "More-compartment damage"}) report.cell(text);
        report.line("");
        report.rule(0, 75, 1);
        // The second row uses the same tabs: 11 letters and 29 spaces reach column 40, then 7
        // letters and 17 spaces reach column 64, where "yes" starts.
        for (const auto* text : {"Engine room", "Zarpint", "yes"}) report.cell(text);
        report.line("");
      },
      {.to_preview = true});
  // The port holds a pointer to a local object, so it must be cleared before the test returns.
  install_preview_port(nullptr);
  EXPECT_EQ(preview.shown, 1);
  EXPECT_FALSE(std::filesystem::exists(output_file())) << "not the file of the settings";
  EXPECT_EQ(Ruvoinstellingen.uitvoermedium.uitvoer_naar_file, printer_uitvoer_type::ascii_file) << "given back";
  EXPECT_EQ(PRS_output_choice(), output_choice::file);
  // "yes" centred at column 65.
  EXPECT_THAT(preview.ascii,
              HasSubstr("Engine room" + std::string(29, ' ') + "Zarpint" + std::string(17, ' ') + "yes"));
  EXPECT_THAT(preview.rtf, HasSubstr("\\tqc"));
}

}  // namespace
}  // namespace sombrelk
