#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "output/job/detail/backend_printers.hpp"
#include "output/preview/detail/preview_port.hpp"
#include "tests/shared/output/print_fixture.hpp"
#include "tests/support/child_process.hpp"
#include "ui/qt/qt_backend.hpp"

// Fontconfig, which Qt's fonts use, keeps a few caches of its own to the end of the process.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

namespace sombrelk {
namespace {

using testing::HasSubstr;

/// The port of the private print server of this test process. The printing system learns it before its first use.
const std::string& cups_port() {
  static const std::string port = std::to_string(30000 + getpid() % 20000);
  return port;
}

/// The Qt backend of this test process, on Qt's offscreen display unless the environment chooses another.
window_backend& qt_backend() {
  static qt_backend_session* qt = [] {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("CUPS_SERVER", ("127.0.0.1:" + cups_port()).c_str(), 1);
    return new qt_backend_session;
  }();
  return qt->backend();
}

/// A print server of our own on the loopback interface, with one printer that makes PDF files in the user's
/// folder "PDF".
class private_print_server {
 public:
  explicit private_print_server(const temporary_folder& folder) {
    for (const auto* sub : {"state", "cache", "spool"}) std::filesystem::create_directory(folder / sub);
    // The filters run as another user, who must reach their folder for temporary files.
    std::filesystem::create_directory(temporary_);
    std::filesystem::permissions(temporary_, std::filesystem::perms::all | std::filesystem::perms::sticky_bit);
    make_file(folder / "cupsd.conf", "Listen 127.0.0.1:" + cups_port() +
                                         "\nLogLevel warn\nDefaultAuthType None\nWebInterface No\n"
                                         "<Policy default>\n<Limit All>\nOrder allow,deny\nAllow all\n</Limit>\n"
                                         "</Policy>\n<Location />\nOrder allow,deny\nAllow all\n</Location>\n");
    make_file(folder / "cups-files.conf",
              "ServerRoot " + folder.path() + "\nStateDir " + (folder / "state") + "\nCacheDir " + (folder / "cache") +
                  "\nTempDir " + temporary_.string() + "\nRequestRoot " + (folder / "spool") +
                  "\nServerBin /usr/lib/cups\nDataDir /usr/share/cups\nErrorLog " + (folder / "error_log") +
                  "\nAccessLog " + (folder / "access_log") + "\nPageLog " + (folder / "page_log") + "\n");
    server_ = std::make_unique<child_process>(std::vector<std::string>{
        "/usr/sbin/cupsd", "-f", "-c", folder / "cupsd.conf", "-s", folder / "cups-files.conf"});
    for (int attempt = 0; attempt < 100 && !ready(); ++attempt)
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const auto added =
        platform::run_process({"lpadmin", "-h", "127.0.0.1:" + cups_port(), "-p", std::string(printer), "-E", "-v",
                               "cups-pdf:/", "-P", "/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd"});
    EXPECT_EQ(added.status, 0) << added.output;
  }

  ~private_print_server() {
    server_.reset();
    std::filesystem::remove_all(temporary_);
  }

  static bool available() {
    return std::filesystem::exists("/usr/sbin/cupsd") && std::filesystem::exists("/usr/lib/cups/backend/cups-pdf") &&
           std::filesystem::exists("/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd") && have_program("lpadmin");
  }

  static constexpr std::string_view printer = "Ruvo-PDF";

 private:
  static bool ready() {
    return platform::run_process({"lpstat", "-h", "127.0.0.1:" + cups_port(), "-r"}).output.find("is running") !=
           std::string::npos;
  }

  std::filesystem::path temporary_ = std::filesystem::temp_directory_path() / ("print-server-" + cups_port());
  std::unique_ptr<child_process> server_;
};

/// A whole PDF file of a print job that cups-pdf has made since `since`; empty when none comes within half a minute.
std::string pdf_made_since(std::filesystem::file_time_type since) {
  const std::filesystem::path folder = std::filesystem::path(getpwuid(getuid())->pw_dir) / "PDF";
  for (int attempt = 0; attempt < 300; ++attempt) {
    if (std::filesystem::exists(folder))
      for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().extension() == ".pdf" && entry.path().filename().string().find("-job_") != std::string::npos &&
            entry.last_write_time() >= since && platform::run_process({"pdfinfo", entry.path()}).status == 0)
          return entry.path();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return {};
}

TEST(QtPrinting, ADocumentOfThreePagesBecomesAPdfOfThreePages) {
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
}

TEST(QtPrinting, APrinterThatIsNotThereCannotBeOpened) {
  print_backend* printing = qt_backend().printing();
  ASSERT_TRUE(printing);
  EXPECT_EQ(printing->begin_document("No such printer", "Ruvo", ""), document_id::none);
  install_backend_printers();
  EXPECT_FALSE(current_printer_port().open_printer("No such printer"));
  install_printer_port(nullptr);
}

/// Starts the backend before the test's user takes the user port from it.
struct qt_started {
  qt_started() { qt_backend(); }
};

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
