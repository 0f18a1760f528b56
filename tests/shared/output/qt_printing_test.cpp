/*
 * Exercises printing on the Qt backend, from direct drawing on a document or surface up to whole
 * jobs that end as PDF files from a private print server. The plain tests call the backend
 * themselves; those on the QtPrintJob fixture send a callback through the print code and look at
 * what it leaves: clipboard text, a progress window, an output file or a PDF read by poppler's
 * tools. The Qt session serves the whole process, so ports installed for a test are removed after
 * it. Tests that need outside programs skip themselves where these are missing.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QWidget>

#include <chrono>
#include <filesystem>
#include <string>

#include "output/headings/detail/heading_printing.hpp"
#include "output/job/detail/backend_printers.hpp"
#include "output/job/detail/page_replay.hpp"
#include "output/job/detail/progress_window.hpp"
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
  // 210 mm at 300 dots an inch is 2480 pixels; the tolerance of 250 leaves about 21 mm for both
  // side margins together.
  EXPECT_NEAR(page.width_px, 2480, 250) << "A4 less the printer's margins";
  for (int number = 1; number <= 3; ++number) {
    const surface_id surface = printing->begin_page(document);
    ASSERT_NE(surface, surface_id::none);
    drawing->text(surface, {.face = "DejaVu Sans", .height = 60}, 0, {200, 200}, text_anchor::top_left,
                  "Page " + std::to_string(number), raster_mode::copy, std::nullopt);
    EXPECT_TRUE(printing->end_page(document));
  }
  // Has to come before pdfinfo opens the file, because a PDF gets its cross-reference table and
  // trailer at the end.
  EXPECT_TRUE(printing->end_document(document));
  const auto info = platform::run_process({"pdfinfo", pdf});
  EXPECT_THAT(info.output, testing::ContainsRegex("Pages: +3\n")) << info.output;
  // A plain return, not a skip: the page count has been checked by now, so the test still counts
  // as run.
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

// Bases are constructed in the order listed, so the backend is started before PrintJob sets up its
// user; swapping them would let the backend take the user port last.
class QtPrintJob : public qt_started, public PrintJob {
 protected:
  /// Jobs go to the printer of that name, among the backend's printers, until the test ends.
  void print_on(std::string_view printer) {
    install_backend_printers();
    // Choice 1 prints, where the preview test below sets 0. The server's printer must exist before
    // a job is sent to it.
    Y_output_settings().output_choice = 1;
    Y_output_settings().current_printer_name = printer;
    send_to(printer_uitvoer_type::printer_sheets, "");
  }
  // Runs before PrintJob's own destructor, so the backend's printers are gone while the fixture
  // clears up.
  ~QtPrintJob() override { install_printer_port(nullptr); }
};

/// A bitmap of 4 by 2 pixels, all of one colour, 24 bits each.
std::string red_bitmap() {
  // 14 bytes of file header and 40 of image header make 54. A row of 4 pixels takes 12 bytes,
  // already a multiple of 4 as the format demands, so no padding is added; two rows give 78 in
  // all.
  byte_image bmp(54 + 2 * 12);
  bmp.put_bytes(0, "BM").put<std::uint32_t>(2, 78).put<std::uint32_t>(10, 54);
  bmp.put<std::uint32_t>(14, 40).put<std::int32_t>(18, 4).put<std::int32_t>(22, 2).put<std::uint16_t>(26, 1);
  bmp.put<std::uint16_t>(28, 24).put<std::uint32_t>(34, 24);
  // Sets the third byte of each pixel only, and leaves blue and green at the values with which the
  // image starts.
  for (std::size_t at = 54; at < 78; at += 3) bmp.put<std::uint8_t>(at + 2, 255);  // blue, green, red
  return bmp.bytes();
}

TEST(QtPrinting, APictureOfAPageIsStretchedIntoItsRectangle) {
  drawing_backend& drawing = *qt_backend().drawing();
  const surface_id surface = drawing.create_surface(100, 100);
  recorded_page page{.width = 50, .height = 50};
  page.drawings.push_back(drawn_picture{.left = 5, .top = 5, .width = 20, .height = 10, .bytes = red_bitmap()});
  PRS_replay_page(drawing, surface, page, {.left = 10, .top = 0, .scale = 2});
  const Y_color red = Y_color_of(255, 0, 0), white = Y_color_of(255, 255, 255);
  // The left edge is 10 + 5 * 2 = 20 and the top 5 * 2 = 10; 40 by 20 pixels then reach 60 and 30.
  // The red points lie just inside two opposite corners. The white ones lie beyond the right edge
  // and left of 20, where red would appear if the offset were ignored.
  EXPECT_EQ(drawing.pixel(surface, {21, 11}), red) << "the corner, at twice the size and 10 pixels to the right";
  EXPECT_EQ(drawing.pixel(surface, {59, 29}), red);
  EXPECT_EQ(drawing.pixel(surface, {61, 15}), white);
  EXPECT_EQ(drawing.pixel(surface, {15, 15}), white);
  drawing.destroy_surface(surface);
}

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

TEST_F(QtPrintJob, AProgressWindowCountsThePagesWhileTheJobRuns) {
  std::vector<std::string> counts;
  window_id shown = window_id::none;
  std::string title;
  print([&](PRS_print_kind) {
    shown = PRS_job().progress_window;
    // A failing ASSERT returns from the lambda only; the job then ends without pages and the
    // checks after it report the empty counts.
    ASSERT_TRUE(qt_backend().is_window(shown));
    title = qt_widget(shown)->windowTitle().toStdString();
    for (int page = 1; page <= 3; ++page) {
      PRS_begin_page();
      // Read after the page has begun, since that is when the window gets its new number.
      counts.push_back(qt_backend().control_text(qt_backend().dialog_control(shown, progress_page_control)));
      PRS_print_line("a page");
      PRS_end_page(false);
    }
  });
  EXPECT_EQ(title, "Ruvo is printing");
  EXPECT_THAT(counts, testing::ElementsAre("1", "2", "3"));
  EXPECT_FALSE(qt_backend().is_window(shown)) << "closed with the pass";

  print([&](PRS_print_kind) {
    // The window goes before the first page, so the later page calls have to cope with a window
    // that no longer exists.
    qt_widget(PRS_job().progress_window)->close();
    PRS_begin_page();
    PRS_print_line("printed on after the user closed the window");
    PRS_end_page(false);
  });
  EXPECT_THAT(contents_of(output_file()), HasSubstr("{printed on after the user closed the window}"));
}

TEST_F(QtPrintJob, AJobOfThreePagesNumberedFromFiveIsPrintedOnThePrinter) {
  if (!private_print_server::available() || !have_program("pdfinfo"))
    GTEST_SKIP() << "cups, printer-driver-cups-pdf or poppler-utils is not installed";
  // Lives until the end of the test, so the server is still there while the PDF is awaited. The
  // skip above comes first, as this constructor expects cups to be installed.
  const private_print_server server(folder);
  print_on(private_print_server::printer);
  // Two seconds early, because file times can be coarser than the clock and a PDF made at once
  // could seem older than the job.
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
  EXPECT_THAT(user.message_texts(), testing::ElementsAre("Last printed page : 7"));
  const std::string pdf = pdf_made_since(start);
  ASSERT_FALSE(pdf.empty()) << "no PDF from the printer";
  const auto info = platform::run_process({"pdfinfo", pdf});
  EXPECT_THAT(info.output, testing::ContainsRegex("Pages: +3\n")) << info.output;
  // The printer writes into the user's own PDF folder, not the test's temporary one, so the file
  // is removed by hand.
  std::filesystem::remove(pdf);
}

TEST_F(QtPrintJob, AHeadingImageIsPrintedOnItsPage) {
  if (!private_print_server::available() || !have_program("pdfimages"))
    GTEST_SKIP() << "cups, printer-driver-cups-pdf or poppler-utils is not installed";
  const private_print_server server(folder);
  print_on(private_print_server::printer);
  auto& store = PRS_global_page_headings();
  // The store counts from 1: image, heading and object all stand at index 1, and the logo refers
  // to its image by that number.
  store.image_count = 1;
  store.images[1].data = red_bitmap();
  // Kept beside the data, so it has to be set again whenever the bytes change.
  store.images[1].data_length = static_cast<std::int32_t>(store.images[1].data.size());
  store.heading_count = 1;
  store.headings[1].object_count = 1;
  auto& logo = store.headings[1].objects[1];
  logo.type = PRS_heading_object_type::image;
  logo.image = 1;
  logo.image_breadth = 40;
  logo.image_height = 20;
  logo.line = 1;
  store.loaded = true;
  const auto start = std::filesystem::file_time_type::clock::now() - std::chrono::seconds(2);
  print([](PRS_print_kind) {
    // Stands where the other jobs call PRS_begin_page; this one goes on to PRS_end_page without
    // it.
    PRS_print_page_heading("Stability");
    PRS_print_line("under the logo");
    PRS_end_page(false);
  });
  const std::string pdf = pdf_made_since(start);
  ASSERT_FALSE(pdf.empty()) << "no PDF from the printer";
  const auto images = platform::run_process({"pdfimages", "-list", pdf});
  // The columns are page 1, image 0, its type, and its size in pixels. 4 by 2 shows that the
  // bitmap went in as it was, not enlarged to the heading's 40 by 20.
  EXPECT_THAT(images.output, testing::ContainsRegex("\n +1 +0 +image +4 +2 ")) << "the bitmap itself\n"
                                                                               << images.output;
  std::filesystem::remove(pdf);
}

}  // namespace
}  // namespace sombrelk
