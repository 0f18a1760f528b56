#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "output/job/detail/backend_printers.hpp"
#include "output/preview/detail/preview_port.hpp"
#include "tests/shared/output/print_fixture.hpp"
#include "tests/shared/output/print_server.hpp"

namespace sombrelk {
namespace {

using testing::HasSubstr;

TEST(QtPrinting, ADocumentOfThreePagesBecomesAPdfOfThreePagesWithTheirTexts) {
  if (!have_program("pdfinfo")) GTEST_SKIP() << "poppler-utils is not installed";
  print_backend* printing = qt_backend().printing();
  drawing_backend* drawing = qt_backend().drawing();
  ASSERT_TRUE(printing && drawing);
  const temporary_folder folder;
  const std::string pdf = folder / "three.pdf";
  const document_id document = printing->begin_document("", "Ruvo", pdf);
  ASSERT_NE(document, document_id::none);
  const printer_page page = printing->page_size(document);
  EXPECT_EQ(page.dpi_x, 300);
  EXPECT_NEAR(page.width_px, 2480, 250) << "A4 less the printer's margins";
  for (int number = 1; number <= 3; ++number) {
    const surface_id surface = printing->begin_page(document);
    ASSERT_NE(surface, surface_id::none);
    drawing->text(surface, {.face = "DejaVu Sans", .height = 60}, 0, {200, 200}, text_anchor::top_left,
                  "Page " + std::to_string(number), raster_mode::copy, std::nullopt);
    EXPECT_TRUE(printing->end_page(document));
  }
  EXPECT_TRUE(printing->end_document(document));
  const auto info = platform::run_process({"pdfinfo", pdf});
  EXPECT_THAT(info.output, testing::ContainsRegex("Pages: +3\n")) << info.output;
  if (!have_program("pdftotext")) return;
  const auto text = platform::run_process({"pdftotext", pdf, "-"});
  EXPECT_THAT(text.output, testing::ContainsRegex("Page 1(.|\n)*Page 2(.|\n)*Page 3")) << "the texts stay texts";
}

TEST(QtPrinting, APrinterThatIsNotThereCannotBeOpened) {
  print_backend* printing = qt_backend().printing();
  ASSERT_TRUE(printing);
  EXPECT_EQ(printing->begin_document("No such printer", "Ruvo", ""), document_id::none);
  install_backend_printers();
  EXPECT_FALSE(current_printer_port().open_printer("No such printer"));
  install_printer_port(nullptr);
}

class QtPrintJob : public qt_started, public PrintJob {};

/// A preview whose user copies its first page as text.
class copying_to_clipboard final : public preview_port {
 public:
  void show_preview(PRS_job_state& job) override { PRS_copy_pages_to_clipboard(job.ascii, 1, 1, false); }
};

TEST_F(QtPrintJob, APreviewPageIsCopiedToTheClipboard) {
  Y_output_settings().output_choice = 0;
  Y_output_settings().current_printer_name = preview_printer;
  copying_to_clipboard preview;
  install_preview_port(&preview);
  print([](PRS_print_kind) {
    PRS_begin_page();
    PRS_print_line("to the clipboard");
    PRS_end_page(false);
  });
  install_preview_port(nullptr);
  EXPECT_EQ(qt_backend().clipboard_text(), "to the clipboard\r\n");
}

TEST_F(QtPrintJob, AJobOfThreePagesNumberedFromFiveIsPrintedOnThePrinter) {
  if (!private_print_server::available() || !have_program("pdfinfo"))
    GTEST_SKIP() << "cups, printer-driver-cups-pdf or poppler-utils is not installed";
  const private_print_server server(folder);
  install_backend_printers();
  Y_output_settings().output_choice = 1;
  Y_output_settings().current_printer_name = private_print_server::printer;
  send_to(printer_uitvoer_type::printer_sheets, "");
  const auto start = std::filesystem::file_time_type::clock::now() - std::chrono::seconds(2);
  print(
      [](PRS_print_kind) {
        for (int page = 1; page <= 3; ++page) {
          PRS_begin_page();
          PRS_print_line("page " + std::to_string(page) + " of the stability booklet");
          PRS_end_page(false);
        }
      },
      5);
  install_printer_port(nullptr);
  EXPECT_THAT(user.message_texts(), testing::ElementsAre("Last printed page : 7"));
  const std::string pdf = pdf_made_since(start);
  ASSERT_FALSE(pdf.empty()) << "no PDF from the printer";
  const auto info = platform::run_process({"pdfinfo", pdf});
  EXPECT_THAT(info.output, testing::ContainsRegex("Pages: +3\n")) << info.output;
  std::filesystem::remove(pdf);
}

}  // namespace
}  // namespace sombrelk
