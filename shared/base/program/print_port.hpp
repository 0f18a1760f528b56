#pragma once

// Reports of the library's lower folders are printed through this port, which the output system fills. Until it is
// installed a report becomes a plain text in a window of the user port, so that no report is lost.

#include <functional>
#include <string>
#include <string_view>

namespace sombrelk {

enum class report_tab : int { left = 10, centre = 11, right = 12, decimal = 13 };

/// What a report's print procedure writes through. Columns count characters at 80 a line.
class report_writer {
 public:
  virtual ~report_writer() = default;

  /// Starts the report's page with a heading that holds `title`.
  virtual void title(std::string_view title) = 0;
  /// Prints the text and ends the line; an empty text gives an empty line.
  virtual void line(std::string_view text) = 0;
  virtual void clear_tabs() = 0;
  virtual void set_tab(report_tab kind, int column) = 0;
  /// Prints the text in the next tab field of the line.
  virtual void cell(std::string_view text) = 0;
  /// A solid or dashed rule from column `from` to column `to`, `thickness` in tenths of a millimetre.
  virtual void rule(int from, int to, int thickness) = 0;
};

using report_procedure = std::function<void(report_writer&)>;

struct report_options {
  int first_page_number = 0;  ///< 0: the pages are not numbered
  std::string chapter_name;
  bool mail_when_done = false;  ///< the job may be mailed under the rule "after damage stability"
  bool to_preview = false;      ///< shown in the preview whatever the settings choose
};

class print_port {
 public:
  virtual ~print_port() = default;
  /// Runs `procedure` as one print job towards the output that the settings choose.
  virtual void print_report(const report_procedure& procedure, const report_options& options);
  /// Prints the page that identifies the program, its revision and the project.
  virtual void print_program_identification();
};

/// Makes `port` the current one (null: the plain-text one) and gives the one it replaces. The caller keeps it alive.
print_port* install_print_port(print_port* port);
print_port& current_print_port();

void print_report(const report_procedure& procedure, const report_options& options = {});
void print_program_identification();

}  // namespace sombrelk
