#pragma once

// The print job: one run of a report's print procedure towards a printer, the preview or a file. While the procedure
// runs, every print operation writes to all outputs of the job at once: the device page, the RTF stream, the ASCII
// copy and the tab-separated copy. One job runs at a time, on the main thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "compat/program/file_time.hpp"
#include "output/job/detail/display_list.hpp"
#include "output/job/detail/page_device.hpp"
#include "ui/output_settings.hpp"
#include "ui/text_store.hpp"
#include "ui/units.hpp"

namespace sombrelk {

/// 0 draws into the current window, 1 previews, 2 prints (to a printer or a file, as the settings say).
enum class PRS_job_mode : std::uint8_t { screen, preview, print };

/// What the print procedure receives: 3 when printing, else 1.
enum class PRS_print_kind : std::uint8_t { other = 1, printing = 3 };

/// The page margins, hundredths of a millimetre.
struct page_margins {
  std::int32_t left = 1500, top = 1500, right = 1000, bottom = 1000;
};

/// The margins of printed pages, which the window system reads when it starts.
inline page_margins printer_margins;

/// The output choices of the user's settings (`Y_output_settings().output_choice`).
enum class output_choice : std::uint8_t { preview, printer, file };
output_choice PRS_output_choice();

/// The font size of printed output in characters per line, and its RTF size in half points.
inline constexpr int default_characters_per_line = 80;
inline constexpr int default_rtf_font_size = 22;
inline constexpr int most_tab_stops = 50;
inline constexpr int most_custom_colours = 250;

enum class tab_kind : std::uint8_t { left, centre, right, decimal };

struct tab_stop {
  int position = 0;  ///< characters from the left margin
  tab_kind kind = tab_kind::left;
};

struct rgb_colour {
  int red = 0, green = 0, blue = 0;
  bool operator==(const rgb_colour&) const = default;
};

/// A stretch of a text output, as offsets from its start.
struct rtf_span {
  std::size_t begin = 0, end = 0;
  bool holds(std::size_t offset) const { return offset >= begin && offset < end; }
};

/// A picture in the RTF stream and the lines of its page that it lies over, its own line the first.
struct rtf_picture_lines {
  rtf_span span;
  int lines = 1;
};

/// The state of the running job. It is valid while a job runs; between jobs the mode is 0 and the outputs are empty.
struct PRS_job_state {
  PRS_job_mode job_mode = PRS_job_mode::screen;
  bool job_running = false;
  bool to_metafile = false;
  std::unique_ptr<page_device> device;  ///< null when nothing can be drawn
  int dpi_x = nominal_printer_dpi, dpi_y = nominal_printer_dpi;
  int page_width = 0, page_height = 0;                                       ///< pixels
  int left_margin = 0, top_margin = 0, bottom_margin = 0, right_margin = 0;  ///< pixels
  int page_height_twips = 0;
  int current_x = 0;       ///< pixels right of the left margin
  int current_column = 0;  ///< characters, for the ASCII copy
  int current_tab_field = 0;
  /// The line is a table row: its first field is its first column, with no text before it.
  bool line_of_fields = false;
  int pending_pad = 0;
  std::vector<tab_stop> tab_stops;
  double current_y = 0;  ///< pixels below the top margin
  double line_height = 0;
  double line_height_at_80 = 0;
  int character_width = 0;
  int base_character_height = 2147483647;  ///< the largest int while it is not measured
  int font_size = -1000;                   ///< characters per line; 80 after the first job
  int rtf_font_size = default_rtf_font_size;
  page_font current_font;
  page_font working_font;
  page_colour text_colour = 0;
  int page_number = 0;  ///< 0: the pages are not numbered
  std::string chapter_name;
  int first_page_number = 0;
  int page_count = 0;
  std::vector<rgb_colour> custom_colours;
  bool output_suspended = false;
  bool document_open = false;
  bool page_open = false;  ///< a device page has been started and not yet closed
  bool print_requested = false;
  bool rtf_escaping = true;
  bool first_page_pending = true;
  bool new_page_due = true;
  bool roll_paper = false;
  std::vector<recorded_page> recorded_pages;    ///< the pages of a metafile pass, in order
  recorded_page page;                           ///< the page being drawn
  window_id progress_window = window_id::none;  ///< the "page" window of the pass; none in mode 0
  PRS_print_kind print_kind = PRS_print_kind::other;
  FILETIME job_start_time;
  /// Where in the RTF stream the header rows of a table were printed first, and where again on later pages.
  std::optional<rtf_span> title_rows;
  std::vector<rtf_span> repeated_rows;
  std::vector<rtf_picture_lines> picture_lines;  ///< of the pictures, in order

  Y_text_store rtf;
  Y_text_store ascii;
  Y_text_store tabbed;
};

/// The job that runs, or ran last.
PRS_job_state& PRS_job();

using PRS_procedure = std::function<void(PRS_print_kind)>;

/// Runs one print job. In mode 2 the procedure starts each page with `PRS_begin_page` and ends it with
/// `PRS_end_page`; in modes 0 and 1 the job starts the only page itself. Results reach the user as outputs and
/// messages only.
void PRS_print_procedure(PRS_job_mode mode, const PRS_procedure& print_procedure, int first_page_number,
                         std::string_view chapter_name, bool mail_when_done);

/// Prints a text at the current position; the line stays open.
void PRS_print_text(std::string_view text);
/// Prints a text and ends the line.
void PRS_print_line(std::string_view text);
void PRS_new_line();
/// Moves down by `distance` tenths of a millimetre, unless `skip`.
void PRS_vertical_advance(bool skip, int distance);
void PRS_begin_page();
/// Ends the page; on roll paper only when `force`.
void PRS_end_page(bool force);
/// The device part of ending a page.
void PRS_close_page();

/// The bytes of a text output from `start`, at most `count` of them.
std::string PRS_store_text(const Y_text_store& store, std::size_t start, std::size_t count = std::string::npos);
/// Where page `page` (from 1) of a text output ends; its body start for page 0 or a page not yet begun.
std::size_t PRS_page_end(const Y_text_store& store, int page);
void PRS_set_page_end(Y_text_store& store, int page, std::size_t offset);

enum class text_output : std::uint8_t { rtf, ascii, tabbed };
/// Appends a text to one of the three text outputs; in the RTF stream while escaping is on, "\", "{" and "}" are
/// escaped and a line end is followed by "\par ".
void Y_write_text_rtf_aware(std::string_view text, text_output output, bool with_line_end);
Y_text_store& PRS_text_output(text_output output);
/// A text with a backslash before every "\\", "{" and "}".
std::string PRS_escaped_rtf(std::string_view text);
/// Appends text to the RTF stream as it stands, with escaping off: a line end is CR LF alone.
void PRS_write_raw_rtf(std::string_view text, bool with_line_end);
/// Appends RTF control text, followed by one blank unless it ends in "}". The text must not be empty.
void PRS_write_rtf_control(std::string_view text);
/// Appends "{\u" + code + two blanks + "}" for each UTF-16 unit of the text.
void PRS_write_unicode_text(std::u16string_view text);

void PRS_measure_font();
/// Pixels of a text in the device font.
int PRS_text_width(std::string_view text);
int PRS_character_height();

/// Draws on the page being recorded; nothing happens while the job has no device.
void PRS_draw(drawing item);

}  // namespace sombrelk
