#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "output/headings/page_headings.hpp"
#include "output/job/detail/print_job.hpp"
#include "platform/process.hpp"
#include "settings/store.hpp"
#include "settings/view.hpp"
#include "tests/support/files.hpp"
#include "tests/support/project_folder.hpp"
#include "tests/support/scripted_user.hpp"

namespace sombrelk {

/// A print job's surroundings: no project, no page headings, output to a file in a folder of the test's own.
class PrintJob : public testing::Test {
 protected:
  PrintJob() {
    install_program_settings_view();
    auto& settings = Y_output_settings();
    settings = {};
    settings.output_choice = 2;  // a file
    settings.current_printer_name = "";
    settings.printer_black_white = 0;  // colour
    settings.page_height = 3600;
    Ruvoinstellingen.Emailgegevens = {};
    send_to(printer_uitvoer_type::rtf_file, "out.rtf");
    PRS_forget_page_headings();
  }

  ~PrintJob() override {
    Y_output_settings() = saved_output_;
    Ruvoinstellingen.uitvoermedium = saved_medium_;
    Ruvoinstellingen.Emailgegevens = saved_mail_;
    PRS_forget_page_headings();
  }

  void send_to(printer_uitvoer_type destination, const std::string& name) {
    Ruvoinstellingen.uitvoermedium.uitvoer_naar_file = destination;
    Ruvoinstellingen.uitvoermedium.uitvoerfile_naam = name.empty() ? "" : folder / name;
  }

  std::string output_file() const { return Ruvoinstellingen.uitvoermedium.uitvoerfile_naam; }

  /// Runs a job of pages that the procedure begins and ends itself.
  void print(const PRS_procedure& procedure, int first_page = 0, std::string_view chapter = "") {
    PRS_print_procedure(PRS_job_mode::print, procedure, first_page, chapter, false);
  }

  /// One page with what `body` prints.
  void print_page(const std::function<void()>& body) {
    print([&](PRS_print_kind) {
      PRS_begin_page();
      body();
      PRS_end_page(true);
    });
  }

  working_folder folder;
  scripted_user user;

 private:
  output_settings_type saved_output_ = Y_output_settings();
  uitvoermedium_type saved_medium_ = Ruvoinstellingen.uitvoermedium;
  Emailgegevens_type saved_mail_ = Ruvoinstellingen.Emailgegevens;
};

/// Whether a program can be run: false when it is not installed.
inline bool have_program(const std::string& name) {
  try {
    return platform::run_process({"sh", "-c", "command -v " + name}).status == 0;
  } catch (...) {
    return false;
  }
}

/// The braces of an RTF text, less those escaped by a backslash: +1 for each "{", -1 for each "}". The lowest depth
/// reached is returned beside the final one.
inline std::pair<int, int> rtf_brace_depths(std::string_view rtf) {
  int depth = 0, lowest = 0;
  for (std::size_t at = 0; at < rtf.size(); ++at) {
    if (rtf[at] == '\\') {
      ++at;
      continue;
    }
    if (rtf[at] == '{') ++depth;
    if (rtf[at] == '}') lowest = std::min(lowest, --depth);
  }
  return {depth, lowest};
}

/// A bitmap of 24 bits a pixel, `width` a multiple of 4, in bands of grey.
inline std::string bitmap_of(int width, int height) {
  const auto pixels = static_cast<std::size_t>(width * height * 3);
  byte_image bmp(54 + pixels);
  bmp.put_bytes(0, "BM").put<std::uint32_t>(2, static_cast<std::uint32_t>(54 + pixels)).put<std::uint32_t>(10, 54);
  bmp.put<std::uint32_t>(14, 40).put<std::int32_t>(18, width).put<std::int32_t>(22, height).put<std::uint16_t>(26, 1);
  bmp.put<std::uint16_t>(28, 24).put<std::uint32_t>(34, static_cast<std::uint32_t>(pixels));
  for (std::size_t at = 0; at < pixels; ++at) bmp.put<std::uint8_t>(54 + at, static_cast<std::uint8_t>(at / 97));
  return bmp.bytes();
}

/// The millimetres at which the images of a PDF file are drawn, width and height, as pdfimages lists them.
inline std::vector<std::pair<double, double>> drawn_images(const std::string& pdf) {
  const auto listed = platform::run_process({"pdfimages", "-list", pdf});
  std::vector<std::pair<double, double>> sizes;
  std::istringstream lines(listed.output);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream fields(line);
    std::vector<std::string> words{std::istream_iterator<std::string>(fields), {}};
    if (words.size() < 14 || words[2] != "image") continue;
    sizes.emplace_back(std::stod(words[3]) / std::stod(words[12]) * 25.4,
                       std::stod(words[4]) / std::stod(words[13]) * 25.4);
  }
  return sizes;
}

}  // namespace sombrelk
