/*
 * Passes reports to the installed port, or to a built-in one while none is installed. The built-in
 * port runs the report procedure on a writer that gathers plain text, then shows the result in a
 * read-only window. The writer collects the cells of a row in a pending string, which the next
 * call of line completes and moves to the text.
 */
#include "base/program/print_port.hpp"

#include <algorithm>
#include <atomic>
#include <string>
#include <vector>

#include "base/program/program_identification.hpp"
#include "base/settings_view.hpp"
#include "base/text/translation.hpp"
#include "base/user_port.hpp"

namespace sombrelk {
namespace {

/// Lays a report out as lines of text, with blanks in place of the tab stops.
class plain_text_report final : public report_writer {
 public:
  void title(std::string_view text) override {
    caption_ = text;
    line(text);
    line("");
  }

  void line(std::string_view text) override {
    // Cells already written come first, so an empty text also serves to end a row of cells.
    pending_ += text;
    text_ += pending_ + "\r\n";
    pending_.clear();
    field_ = 0;
  }

  void clear_tabs() override { stops_.clear(); }
  void set_tab(report_tab kind, int column) override { stops_.push_back({kind, column}); }

  // A right tab at column 20 puts "12.5" at 16, so after 10 characters 6 blanks follow. If the row
  // has already reached 18, one blank still parts the cells. A decimal tab works like a left one,
  // and cells beyond the last tab follow without a blank.
  void cell(std::string_view text) override {
    if (field_ < stops_.size()) {
      const auto [kind, column] = stops_[field_];
      const int width = static_cast<int>(text.size());
      const int start = kind == report_tab::right    ? column - width
                        : kind == report_tab::centre ? column - width / 2
                                                     : column;
      const int here = static_cast<int>(pending_.size());
      pending_.append(static_cast<size_t>(std::max(start - here, here > 0 ? 1 : 0)), ' ');
    }
    ++field_;
    pending_ += text;
  }

  void rule(int from, int to, int) override {
    pending_.append(static_cast<size_t>(std::max(from, 0)), ' ');
    // Columns 5 to 10 give five blanks and five dashes. The thickness has no effect in plain text.
    line(std::string(static_cast<size_t>(std::max(to - from, 0)), '-'));
  }

  std::string caption_;
  std::string text_;

 private:
  struct stop {
    report_tab kind;
    int column;
  };
  std::vector<stop> stops_;
  std::string pending_;
  size_t field_ = 0;
};

print_port plain_text_port;
std::atomic<print_port*> installed_port = nullptr;

}  // namespace

void print_port::print_report(const report_procedure& procedure, const report_options&) {
  plain_text_report report;
  procedure(report);
  Y_show_text_read_only(report.caption_, report.text_, 80, 24);
}

void print_port::print_program_identification() {
  const std::string project = current_settings_view().project_description();
  // The qualified name reaches the free function, which the member would otherwise hide, so the
  // page goes through the port that is current.
  sombrelk::print_report([&](report_writer& report) {
    report.title(program_name);
    report.line(translate("Ruvo revision number: ") + std::string(build_revision));
    report.line(translate("Date of compilation of this Ruvo version: ") + std::string(build_date));
    report.line(translate("Project: ") + (project.empty() ? translate("unknown") : project));
  });
}

// The swap is one atomic step, and the returned port lets the caller restore it later.
print_port* install_print_port(print_port* port) { return installed_port.exchange(port); }

print_port& current_print_port() {
  // Reading the pointer once keeps the test and the use on the same port, even if another thread
  // installs one in between.
  print_port* const port = installed_port;
  return port ? *port : plain_text_port;
}

void print_report(const report_procedure& procedure, const report_options& options) {
  current_print_port().print_report(procedure, options);
}

void print_program_identification() { current_print_port().print_program_identification(); }

}  // namespace sombrelk
