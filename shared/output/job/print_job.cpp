/*
 * Runs a print procedure and gathers what it prints in a recorded device page and three text
 * stores, which share one global job state. A pass resets that state, opens a device, calls the
 * procedure, completes the RTF stream and then hands the result to the printer, the preview or a
 * file. If printing is requested from the preview, the procedure runs a second time, so it must be
 * repeatable. The order within a pass matters: the device fixes the dpi, the font is measured
 * next, and the page size and positions follow from both.
 */
#include "output/job/detail/print_job.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "base/messages/message_registry.hpp"
#include "base/program/external_variables.hpp"
#include "base/program/stop_flag.hpp"
#include "base/text/code_pages.hpp"
#include "base/text/number_conversions.hpp"
#include "base/text/translation.hpp"
#include "base/time/time_stamps.hpp"
#include "base/user_port.hpp"
#include "output/files/detail/output_files.hpp"
#include "output/formatting/detail/formatting.hpp"
#include "output/headings/detail/heading_printing.hpp"
#include "output/job/detail/completion_mail.hpp"
#include "output/job/detail/progress_window.hpp"
#include "output/preview/detail/preview_port.hpp"
#include "output/xlsx/detail/package.hpp"
#include "settings/loading.hpp"
#include "settings/store.hpp"

namespace sombrelk {
namespace {

PRS_job_state state;

constexpr int twips_per_inch = 1440;
constexpr int tenths_of_mm_per_inch = 254;
constexpr int hundredths_of_mm_per_inch = 2540;
constexpr double default_preview_ratio = 1.8;
constexpr int preview_page_lines = 24;
/// How high a line is, for the size of its font, where readers lay out an RTF file: a single line of a common
/// sans-serif face, its gap included, takes 1.2 times the size.
constexpr double reader_line_spacing = 1.2;

// Read from the settings at each call and never kept, because a job may change the destination
// between its two passes.
printer_uitvoer_type destination() { return Ruvoinstellingen.uitvoermedium.uitvoer_naar_file; }

bool is_file_device() { return !is_printer(destination()); }

/// What the user is told of a destination whose files this program does not write; nothing for the others.
std::optional<std::string> unavailable_destination() {
  switch (destination()) {
    case printer_uitvoer_type::dxf_metres:
    case printer_uitvoer_type::dxf_millimetres:
      return translate("Output to a DXF file is not available here; nothing has been written.");
    case printer_uitvoer_type::postscript_file:
      return translate("Output to a PostScript file is not available here; nothing has been written.");
    default:
      return std::nullopt;
  }
}

int rounded(double value) { return static_cast<int>(std::lround(value)); }

/// Whether the RTF stream ends with a table row, but for the words of formatting written after it: the font size
/// that the end of a page sets back, a colour or style switched off.
bool ends_with_table_row(const Y_text_store& rtf) {
  // Only the last 256 bytes are looked at. Each turn of the loop cuts one formatting word off the
  // end: "\row}\fs22 " loses its blank, then "\fs22", and what is left ends with "\row}".
  constexpr std::size_t tail_length = 256;
  std::string tail = PRS_store_text(rtf, rtf.total_length - std::min(rtf.total_length, tail_length));
  for (;;) {
    while (!tail.empty() && (tail.back() == ' ' || tail.back() == '\r' || tail.back() == '\n')) tail.pop_back();
    const auto slash = tail.rfind('\\');
    if (slash == std::string::npos) break;
    const std::string_view word = std::string_view(tail).substr(slash + 1);
    const std::string_view name = word.substr(0, word.find_first_not_of("abcdefghijklmnopqrstuvwxyz"));
    const std::string_view parameter = word.substr(name.size());
    // A word counts as formatting when letters are followed by nothing but digits or a minus sign.
    // Text after a word, a closing brace, or one of the words that lay out text ends the search.
    const bool formatting = !name.empty() && parameter.find_first_not_of("-0123456789") == std::string_view::npos &&
                            name != "par" && name != "page" && name != "sect" && name != "line" && name != "tab" &&
                            name != "cell" && name != "row";
    if (!formatting) break;
    tail.resize(slash);
  }
  return tail.ends_with("\\row}");
}

/// The value of "RUVO_PAGE_HEIGHT" within 30..5000, or the setting.
int page_height_setting() {
  // The height is in tenths of a millimetre, so 2970 is an A4 sheet. Only the external variable is
  // clamped; the setting is taken as it is.
  if (const auto value = read_external_variable("RUVO_PAGE_HEIGHT"))
    return std::clamp(text_to_integer(*value), 30, 5000);
  return Y_output_settings().page_height;
}

void take_page_measures() {
  auto& job = state;
  if (job.to_metafile) {
    // A metafile page is measured in letters: 80 characters wide and, in a preview, 24 lines high.
    // A print to the preview takes its height in proportion to its width instead; with a height
    // setting of 2970, a page 800 pixels wide becomes about 1131 high.
    job.page_width = default_characters_per_line * job.character_width;
    job.page_height = job.job_mode == PRS_job_mode::preview
                          ? rounded(job.line_height * preview_page_lines)
                          : mul_div(job.page_width, page_height_setting() * twips_per_inch, 3023870);
  } else if (job.device) {
    job.page_width = job.device->page_width();
    job.page_height = job.device->page_height();
    // An RTF file's pages are those that the file declares.
    const int height_twips =
        destination() == printer_uitvoer_type::rtf_file ? rtf_text_height_twips : job.page_height_twips - 1080;
    // For files the height of the nominal sheet is replaced. A setting of 2970 gives about 16838
    // twips; less 1080 that is 15758, or about 3283 pixels at 300 dpi.
    if (is_file_device()) job.page_height = mul_div(height_twips, job.dpi_y, twips_per_inch);
  }
}

void begin_recorded_page() {
  // The page takes its size and dpi from the state as they are now, so the font and the page must
  // have been measured before.
  state.page = {.width = state.page_width, .height = state.page_height, .dpi_x = state.dpi_x, .dpi_y = state.dpi_y};
  state.page_open = true;
}

/// Opens the document of the pass: once for a printer, once a page for a preview. False when the device refused it.
bool open_printer() {
  auto& job = state;
  Y_process_pending_messages();
  // Calls for later pages of a printer end here. For a metafile PRS_close_page clears the flag, so
  // each page comes through again with a fresh font and fresh measures.
  if (job.output_suspended || job.document_open) return true;
  job.document_open = true;
  job.font_size = default_characters_per_line;
  job.current_font = {.face = "Arial"};
  // A file starts with letters of 11 points, the default RTF size of 22 half points: at 300 dpi
  // the height is -45. The others get 12 points below, which is -50 at that dpi.
  if (job.job_mode == PRS_job_mode::print && !job.to_metafile && is_file_device())
    job.current_font.height = -(22 * job.dpi_y / 144);
  if (job.job_mode == PRS_job_mode::print && !job.to_metafile && job.device && !job.device->start_document("Ruvo")) {
    // Taken back so that the end of the pass neither ends a document that never started nor
    // reports a last page.
    job.document_open = false;
    return false;
  }
  if (job.current_font.height == 0) job.current_font.height = -(12 * job.dpi_y / 72);
  job.working_font = job.current_font;
  job.base_character_height = PRS_character_height();
  // The measured font gives the character width and line height from which a metafile page gets
  // its size, so it comes before the page measures.
  PRS_measure_font();
  take_page_measures();
  return true;
}

void start_device_page() {
  state.current_y = 0;
  PRS_progress_window_page(state.progress_window);
  open_printer();
  begin_recorded_page();
}

std::unique_ptr<page_device> open_device(const std::string& printer_name, PRS_job_mode mode) {
  // Relies on to_metafile being set for this pass already. Whatever is not printed for real is
  // laid out on the reference device, and files need no printer at all.
  if (mode != PRS_job_mode::print || state.to_metafile) return current_printer_port().open_reference_device();
  if (is_file_device()) return std::make_unique<nominal_page_device>(nominal_printer_dpi);
  if (printer_name.empty()) {
    Y_message(translate("No printer is selected"), message_kind::error);
    return nullptr;
  }
  auto device = current_printer_port().open_printer(printer_name);
  if (!device) Y_message(translate("Printer ") + printer_name + translate(" can not be opened"), message_kind::error);
  return device;
}

bool messages_pending() { return !CER_reported_messages().empty(); }

// Puts back what an earlier pass has left, so that a second pass of the same job starts with empty
// outputs and no recorded pages. Margins become 0 here and are set later only for real printing.
void reset_pass(PRS_job_mode mode) {
  auto& job = state;
  job.print_requested = false;
  job.left_margin = job.top_margin = job.right_margin = job.bottom_margin = 0;
  job.recorded_pages.clear();
  job.job_mode = mode;
  job.page_count = 0;
  for (auto* store : {&job.rtf, &job.ascii, &job.tabbed}) Y_text_store_clear(*store);
  job.page_height_twips = mul_div(page_height_setting(), twips_per_inch, tenths_of_mm_per_inch);
  job.rtf_font_size = default_rtf_font_size;
  job.rtf_escaping = true;
  job.first_page_pending = true;
  job.new_page_due = true;
  job.base_character_height = 2147483647;
  job.page_open = false;
  job.roll_paper = destination() == printer_uitvoer_type::printer_roll;
  job.title_rows.reset();
  job.repeated_rows.clear();
  job.picture_lines.clear();
}

struct pass_outcome {
  bool file_written = false;
};

void set_margins() {
  auto& job = state;
  const auto& margins = printer_margins;
  // At 300 dpi a margin of 1500, which is 15 mm, becomes about 177 pixels. Across uses dpi_x and
  // down uses dpi_y, as the two may differ.
  job.left_margin = mul_div(margins.left, job.dpi_x, hundredths_of_mm_per_inch);
  job.top_margin = mul_div(margins.top, job.dpi_y, hundredths_of_mm_per_inch);
  job.right_margin = mul_div(margins.right, job.dpi_x, hundredths_of_mm_per_inch);
  job.bottom_margin = mul_div(margins.bottom, job.dpi_y, hundredths_of_mm_per_inch);
  // Files have no margins on the device page, so positions there start at 0.
  if (is_file_device()) job.left_margin = job.top_margin = job.right_margin = job.bottom_margin = 0;
}

// One run of the procedure towards one destination. Without a device the procedure is not called,
// and nothing is shown or written.
pass_outcome run_pass(const std::string& printer_name, PRS_job_mode mode, const PRS_procedure& procedure) {
  auto& job = state;
  reset_pass(mode);
  // Printing to the printer named by preview_printer records its pages just as a preview does.
  // This is decided before the device is opened, because open_device depends on it.
  job.to_metafile = mode == PRS_job_mode::preview || (mode == PRS_job_mode::print && printer_name == preview_printer);
  job.print_kind = mode == PRS_job_mode::print ? PRS_print_kind::printing : PRS_print_kind::other;

  job.device = open_device(printer_name, mode);
  bool withheld = true;
  if (job.device) {
    if (mode != PRS_job_mode::screen) job.progress_window = PRS_open_progress_window();
    job.dpi_x = job.device->dpi_x();
    job.dpi_y = job.device->dpi_y();
    if (mode == PRS_job_mode::print && !job.to_metafile) set_margins();
    job.current_y = 0;
    job.page_number = job.first_page_number;
    if (open_printer()) {
      // In modes 0 and 1 the procedure's own PRS_begin_page starts no device page, so the only
      // page is started here; in mode 1 it is closed after the procedure.
      if (mode != PRS_job_mode::print) {
        start_device_page();
        PRS_colour(0);
      }
      procedure(job.print_kind);
      if (mode == PRS_job_mode::preview) PRS_close_page();
    }
    // Messages reported by now hold back the preview, the file and the notice of the last page.
    withheld = messages_pending();
    if (!withheld && job.document_open && mode == PRS_job_mode::print) {
      if (!job.to_metafile) job.device->end_document();
      // Closing a page has already moved the number on, so the last one printed is one less: three
      // pages from 5 leave 8, and the message names 7, or "2.7" in chapter "2".
      if (job.page_number > 0)
        Y_message(translate("Last printed page : ") + (job.chapter_name.empty() ? "" : job.chapter_name + ".") +
                      std::to_string(job.page_number - 1),
                  message_kind::informative);
    }
  }
  // The closing words below are RTF control text and must keep their braces and backslashes.
  job.rtf_escaping = false;
  // A reader ends a document that ends with a table with a paragraph of its own, which would begin one more page
  // after a full one: here it is one twip high.
  if (ends_with_table_row(job.rtf)) Y_write_text_rtf_aware("\\pard\\fs2\\sl-1\\slmult0\\par", text_output::rtf, true);
  Y_write_text_rtf_aware("}", text_output::rtf, true);
  // The appends above went to the page after the last closed one. Moving the end of the last page
  // here makes the closing brace part of it.
  PRS_set_page_end(job.rtf, job.page_count, job.rtf.total_length);
  PRS_write_rtf_header();

  job.document_open = false;
  PRS_close_progress_window(job.progress_window);
  // Taken before page_open is cleared: a page still open at this point was never recorded in full,
  // and then there is no preview.
  const bool last_page_closed = !job.page_open && !job.recorded_pages.empty();
  job.page_open = false;
  job.device.reset();
  const auto destination_kind = destination();
  const bool drawing_file = destination_kind == printer_uitvoer_type::dxf_metres ||
                            destination_kind == printer_uitvoer_type::dxf_millimetres ||
                            destination_kind == printer_uitvoer_type::postscript_file;
  // The device is gone by now, so the preview works from the recorded pages, which are dropped as
  // soon as it returns.
  if (job.to_metafile && last_page_closed && !withheld && PRS_output_choice() != output_choice::file &&
      !(mode == PRS_job_mode::print && drawing_file))
    current_preview_port().show_preview(job);
  job.recorded_pages.clear();

  pass_outcome outcome;
  // A pass that recorded a metafile writes a file only when the user's output choice is a file;
  // other print passes go by the destination alone.
  if (!withheld && mode == PRS_job_mode::print && (PRS_output_choice() == output_choice::file || !job.to_metafile)) {
    switch (destination()) {
      case printer_uitvoer_type::ascii_file:
        outcome.file_written = PRS_write_output_file(job.ascii);
        break;
      case printer_uitvoer_type::rtf_file:
        outcome.file_written = PRS_write_output_file(job.rtf);
        break;
      case printer_uitvoer_type::xlsx_file:
        outcome.file_written = genereer_xlsx();
        break;
      default:
        break;
    }
  }
  job.to_metafile = false;
  return outcome;
}

void append_to(Y_text_store& store, std::string_view text) {
  // Appended in pieces that fit a block of the store, each page's end following.
  for (std::size_t at = 0; at < text.size() || text.empty(); at += largest_text_append) {
    Y_text_store_append(store, text.substr(at, largest_text_append), state.page_count);
    if (text.empty()) break;
  }
  // Text belongs to the page after those already closed: with two pages closed, page 3 ends at the
  // new total length.
  PRS_set_page_end(store, state.page_count + 1, store.total_length);
}

}  // namespace

PRS_job_state& PRS_job() { return state; }

std::string PRS_store_text(const Y_text_store& store, std::size_t start, std::size_t count) {
  std::string text;
  // The test keeps the unsigned subtraction from wrapping when the start lies beyond the end.
  if (start < store.total_length) text.reserve(std::min(count, store.total_length - start));
  Y_text_store_for_each_byte(store, start, count, [&](char c) { text += c; });
  return text;
}

std::size_t PRS_page_end(const Y_text_store& store, int page) {
  if (page <= 0 || static_cast<std::size_t>(page) >= store.page_index.size()) return store.body_start;
  // Entries that were never set are 0 and so give the start of the body.
  return std::max(store.page_index[static_cast<std::size_t>(page)], store.body_start);
}

void PRS_set_page_end(Y_text_store& store, int page, std::size_t offset) {
  require(page >= 0, "A page index below 0");
  // Grows by a step beyond the page asked for, so that not every new page resizes the index; the
  // new entries are 0.
  if (store.page_index.size() <= static_cast<std::size_t>(page)) store.page_index.resize(page + page_index_step, 0);
  store.page_index[static_cast<std::size_t>(page)] = offset;
}

output_choice PRS_output_choice() {
  const auto choice = Y_output_settings().output_choice;
  // A stored value beyond the known choices counts as preview.
  return choice <= static_cast<std::uint8_t>(output_choice::file) ? static_cast<output_choice>(choice)
                                                                  : output_choice::preview;
}

std::string PRS_escaped_rtf(std::string_view text) {
  std::string result;
  result.reserve(text.size());
  for (const char c : text) {
    if (c == '\\' || c == '{' || c == '}') result += '\\';
    result += c;
  }
  return result;
}

void PRS_write_raw_rtf(std::string_view text, bool with_line_end) {
  // The setting of the caller is put back afterwards, so this can be used whether escaping is on
  // or off.
  const bool escaping = state.rtf_escaping;
  state.rtf_escaping = false;
  Y_write_text_rtf_aware(text, text_output::rtf, with_line_end);
  state.rtf_escaping = escaping;
}

void PRS_print_procedure(PRS_job_mode mode, const PRS_procedure& print_procedure, int first_page_number,
                         std::string_view chapter_name, bool mail_when_done) {
  auto& job = state;
  // Printing needs the window system's printing state, whether or not a window has opened; a stop that the user
  // asked for ends with the calculation whose results are printed.
  Y_set_windows_started();
  refresh_settings();
  PRS_read_page_headings_once();
  if (mode == PRS_job_mode::print) {
    if (const auto unavailable = unavailable_destination()) {
      Y_message(*unavailable, message_kind::error);
      return;
    }
  }
  // Both refusals return before the fields of the job are set below, so no job counts as running
  // after them.
  if (is_file_device() && !PRS_check_output_file()) return;

  job.job_running = true;
  job.job_start_time = now_utc_time_stamp();
  job.first_page_number = first_page_number;
  job.chapter_name = chapter_name;
  job.current_tab_field = job.pending_pad = 0;
  job.tab_stops.clear();
  job.custom_colours.clear();
  job.current_x = job.current_column = 0;
  job.document_open = false;
  job.output_suspended = false;

  const std::string printer_name = Y_output_settings().current_printer_name;
  auto outcome = run_pass(printer_name, mode, print_procedure);
  if (job.print_requested) {
    // Printed from the preview: on the default printer, or on it after all when the settings name a file.
    const std::string default_printer = current_printer_port().default_printer();
    // The destination is read from the settings throughout a pass, so redirecting to a printer
    // means changing them for the second pass and restoring them afterwards. The question is asked
    // only when a file is configured.
    const auto saved = Ruvoinstellingen.uitvoermedium;
    const bool to_printer =
        !is_file_device() ||
        Y_question(translate("It is configured to write Ruvo output to file ") + PRS_output_file_name() +
                   translate(", that can well be done. Or do you wish to redirect the output to printer anyway ?"));
    if (to_printer) Ruvoinstellingen.uitvoermedium.uitvoer_naar_file = printer_uitvoer_type::printer_sheets;
    // On a printer the print dialog chooses it; a cancelled dialog prints nothing more.
    const auto printer = to_printer ? current_printer_port().choose_printer(default_printer) : default_printer;
    if (printer) outcome = run_pass(*printer, to_printer ? PRS_job_mode::print : mode, print_procedure);
    Ruvoinstellingen.uitvoermedium = saved;
  }
  job.job_running = false;
  send_completion_mail(job.job_start_time, mail_when_done, outcome.file_written);
  job.job_mode = PRS_job_mode::screen;
  for (auto* store : {&job.rtf, &job.ascii, &job.tabbed}) Y_text_store_clear(*store);
}

// The line end is added after escaping, so that "\par " keeps its backslash: "a{" with a line end
// becomes "a\{", CR LF and "\par ".
void Y_write_text_rtf_aware(std::string_view text, text_output output, bool with_line_end) {
  const bool rtf_mode = state.rtf_escaping && output == text_output::rtf;
  std::string piece = rtf_mode ? PRS_escaped_rtf(text) : std::string(text);
  if (with_line_end) piece += "\r\n";
  if (with_line_end && rtf_mode) piece += "\\par ";
  append_to(PRS_text_output(output), piece);
}

Y_text_store& PRS_text_output(text_output output) {
  switch (output) {
    case text_output::rtf:
      return state.rtf;
    case text_output::ascii:
      return state.ascii;
    case text_output::tabbed:
      break;
  }
  return state.tabbed;
}

void PRS_write_rtf_control(std::string_view text) {
  require(!text.empty(), "Empty RTF control text");
  if (state.output_suspended) return;
  // The blank ends the control word; without it, a digit or letter printed next would be read as
  // part of the word. After "}" it would show up as text.
  append_to(state.rtf, text.back() == '}' ? std::string(text) : std::string(text) + ' ');
}

void PRS_write_unicode_text(std::u16string_view text) {
  if (text.empty()) return;
  std::string piece = "{";
  for (const char16_t unit : text) {
    const int code = unit > 32767 ? unit - 65536 : unit;
    piece += "\\u" + std::to_string(code) + "  ";
  }
  append_to(state.rtf, piece + "}");
}

void PRS_draw(drawing item) {
  // Only an open page records, so what is drawn between two pages is dropped.
  if (state.device && state.page_open) state.page.drawings.push_back(std::move(item));
}

namespace {

// Writes one text to all outputs. It is drawn first, while current_x still marks its start, and
// the position moves on after that. Text with non-printable bytes goes to the RTF stream as
// Unicode codes and on to the width and the other two outputs as UTF-8.
void print_text_with(std::string_view given, bool line_end) {
  auto& job = state;
  if (job.output_suspended) return;
  std::string text(given);
  PRS_draw(drawn_text{.x = job.left_margin + job.current_x,
                      .y = job.top_margin + rounded(job.current_y),
                      .text = text,
                      .font = job.working_font,
                      .colour = job.text_colour});
  if (has_non_printable_bytes(text)) {
    const std::u16string wide = ansi_to_text(text);
    PRS_write_unicode_text(wide);
    text = wide_to_utf8(wide);
  } else if (!text.empty()) {
    // The text is escaped here and appended directly, because the braces around it must stay as
    // they are.
    append_to(job.rtf, "{" + PRS_escaped_rtf(text) + "}");
  }
  if (line_end) Y_write_text_rtf_aware("", text_output::rtf, true);
  job.current_x += PRS_text_width(text);
  Y_write_text_rtf_aware(text, text_output::tabbed, line_end);
  // Pending blanks go to the ASCII copy alone: with a pad of 3, "ab" becomes "   ab" and the
  // column moves by 5.
  const std::string padded = std::string(static_cast<size_t>(std::max(job.pending_pad, 0)), ' ') + text;
  job.pending_pad = 0;
  Y_write_text_rtf_aware(padded, text_output::ascii, line_end);
  job.current_column += character_count(padded);
  if (line_end) PRS_new_line();
}

}  // namespace

void PRS_print_text(std::string_view text) { print_text_with(text, false); }
void PRS_print_line(std::string_view text) { print_text_with(text, true); }

// Moves the position only and writes nothing; the line end in the text outputs has to be written
// by the caller, as print_text_with does.
void PRS_new_line() {
  state.current_x = state.current_column = state.current_tab_field = 0;
  state.line_of_fields = false;
  state.current_y += state.line_height;
}

void PRS_vertical_advance(bool skip, int distance) {
  // Only the device page moves. A distance of 50, which is 5 mm, is about 59 pixels at 300 dpi.
  if (!skip) state.current_y += mul_div(distance, state.dpi_y, tenths_of_mm_per_inch);
}

void PRS_begin_page() {
  auto& job = state;
  // On roll paper the first call starts the page and later ones do nothing until a forced
  // PRS_end_page makes a new page due.
  if (job.roll_paper && !job.new_page_due) return;
  job.new_page_due = false;
  if (job.job_mode == PRS_job_mode::screen) return;
  // Off while the page break is written, since it is control text, and on again for the text of
  // the page.
  job.rtf_escaping = false;
  if (job.job_mode == PRS_job_mode::print) {
    start_device_page();
    if (!job.first_page_pending) {
      // A reader takes a break that follows a table row as the table's: it drops it, or breaks the page some rows
      // later. After a row the new page begins with a paragraph of its own, one twip high, that begins a page itself.
      Y_write_text_rtf_aware(ends_with_table_row(job.rtf) ? "{\\pard\\pagebb\\fs2\\sl-1\\slmult0\\par}" : "\\page",
                             text_output::rtf, true);
    }
  }
  job.first_page_pending = false;
  job.rtf_escaping = true;
}

void PRS_end_page(bool force) {
  if (state.roll_paper && !force) return;
  state.new_page_due = true;
  // In a preview the only page stays open here; run_pass closes it when the procedure is done.
  if (state.job_mode == PRS_job_mode::print) PRS_close_page();
}

void PRS_close_page() {
  auto& job = state;
  if (job.output_suspended) return;
  // Done before the page count goes up, so that the RTF words for the size still belong to the
  // page that ends.
  if (job.font_size != default_characters_per_line) PRS_font_size(default_characters_per_line);
  // A number of 0 means unnumbered pages and stays 0.
  if (job.job_mode == PRS_job_mode::print && job.page_number > 0) ++job.page_number;
  job.current_y = 0;
  if (job.page_open && job.device) {
    if (job.to_metafile) {
      job.recorded_pages.push_back(job.page);
      // Makes the next metafile page go through open_printer again, which resets and measures the
      // font.
      job.document_open = false;
    } else if (job.job_mode == PRS_job_mode::print) {
      job.device->print_page(job.page);
    }
  }
  job.page_open = false;
  job.page = {};
  ++job.page_count;
}

void PRS_measure_font() {
  auto& job = state;
  if (!job.device) return;
  const font_measures measures = job.device->measure(job.working_font);
  job.character_width = measures.average_width;
  // For a proportional font the width is that of "0", or the average width with its overhang plus
  // 9 percent if that is more: an average of 20 without overhang gives 21.
  if (!measures.fixed_pitch)
    job.character_width = std::max(job.device->text_width(job.working_font, "0"),
                                   (measures.average_width + measures.overhang) * 109 / 100);
  job.line_height = measures.height + measures.external_leading + 1;
  // The lines of an RTF file are those of its own font where it is read.
  if (!job.to_metafile && job.job_mode == PRS_job_mode::print && destination() == printer_uitvoer_type::rtf_file)
    job.line_height = std::max(job.line_height, job.rtf_font_size / 2.0 * reader_line_spacing * job.dpi_y / 72);
  if (!job.to_metafile) return;
  if (const auto ratio_text = read_external_variable("RUVO_PREVIEW_CHARACTER_HB_RATIO")) {
    double ratio = text_to_real(*ratio_text);
    // A ratio of 0 or less gives way to 1.8, so a character width of 10 makes lines of 18.
    if (ratio <= 0) ratio = default_preview_ratio;
    job.line_height = job.character_width * ratio;
  }
  // The height at 80 characters is kept as the measure for smaller letters: 18 there gives 12 at
  // 120 characters per line, unless the font's own line is higher.
  if (job.font_size == default_characters_per_line) job.line_height_at_80 = job.line_height;
  if (job.font_size > default_characters_per_line && job.line_height_at_80 > 0)
    job.line_height = std::max(job.line_height_at_80 * default_characters_per_line / job.font_size, job.line_height);
}

int PRS_text_width(std::string_view text) {
  return state.device ? state.device->text_width(state.working_font, text) : 0;
}

int PRS_character_height() {
  if (state.working_font.height != 0) return std::abs(state.working_font.height);
  // A font without a height has the one that the device measures for it, or 0 when there is no
  // device.
  return state.device ? state.device->measure(state.working_font).height : 0;
}

}  // namespace sombrelk
