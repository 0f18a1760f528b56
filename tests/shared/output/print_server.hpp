#pragma once

// A print server of the test process's own, with a printer that makes PDF files, and the Qt backend that prints on it.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "tests/shared/output/print_fixture.hpp"
#include "tests/shared/ui/qt_driver.hpp"
#include "tests/support/child_process.hpp"
#include "tests/support/loopback_port.hpp"

namespace sombrelk {

/// The port of the private print server of this test process. The printing system learns it before its first use.
/// It lies below the ports that the system gives to connections and to servers that ask for any port, which other
/// tests hold from moment to moment, and it is free when it is chosen.
inline const std::string& cups_port() {
  static const std::string port = [] {
    constexpr int first = 20000, count = 12000;
    return std::to_string(free_loopback_port(first, count));
  }();
  return port;
}

/// The Qt backend of this test process, on Qt's offscreen display unless the environment chooses another, whose
/// printers are those of the private print server.
inline window_backend& qt_backend() {
  static const bool told = [] { return setenv("CUPS_SERVER", ("127.0.0.1:" + cups_port()).c_str(), 1) == 0; }();
  (void)told;
  return ui_session().backend();
}

/// Starts the backend before the test's user takes the user port from it.
struct qt_started {
  qt_started() { qt_backend(); }
};

/// A print server of our own on the loopback interface, with one printer that makes PDF files in the user's
/// folder "PDF".
class private_print_server {
 public:
  explicit private_print_server(const temporary_folder& folder) {
    // Every server's printer writes into the one folder of the user, and numbers its jobs from 1 alike: the tests
    // of the programs that run side by side take turns.
    lock_ = open("/tmp/sombrelk-cups-pdf.lock", O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (lock_ >= 0) flock(lock_, LOCK_EX);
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
    // A loaded machine may take some seconds to start it.
    for (int attempt = 0; attempt < 300 && !ready(); ++attempt)
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const auto added =
        platform::run_process({"lpadmin", "-h", "127.0.0.1:" + cups_port(), "-p", std::string(printer), "-E", "-v",
                               "cups-pdf:/", "-P", "/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd"});
    EXPECT_EQ(added.status, 0) << added.output << "The print server's log:\n"
                               << (std::filesystem::exists(folder / "error_log") ? contents_of(folder / "error_log")
                                                                                 : "");
    platform::run_process({"lpadmin", "-h", "127.0.0.1:" + cups_port(), "-d", std::string(printer)});
  }

  ~private_print_server() {
    server_.reset();
    std::filesystem::remove_all(temporary_);
    if (lock_ >= 0) close(lock_);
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
  int lock_ = -1;
};

/// A whole PDF file of a print job that cups-pdf has made since `since`; empty when none comes within half a minute.
inline std::string pdf_made_since(std::filesystem::file_time_type since) {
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

}  // namespace sombrelk
