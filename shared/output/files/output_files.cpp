/*
 * Writes a print job to disk, either as an RTF document or as plain text added to the existing
 * file. The RTF header is generated after the body and stored behind it, with its start and length
 * recorded in the store; file_bytes uses these to put it in front. PRS_write_rtf_header must
 * therefore run after the body is complete and before PRS_write_output_file. PRS_check_output_file
 * reports a missing or unwritable path to the user.
 */
#include "output/files/detail/output_files.hpp"

#include <string>

#include "base/files/file_names.hpp"
#include "base/files/file_operations.hpp"
#include "base/files/safe_save.hpp"
#include "base/program/program_location.hpp"
#include "base/project/project_name.hpp"
#include "base/text/code_pages.hpp"
#include "base/text/translation.hpp"
#include "base/time/clock.hpp"
#include "base/user_port.hpp"
#include "output/formatting/detail/formatting.hpp"
#include "output/job/detail/print_job.hpp"
#include "settings/store.hpp"

namespace sombrelk {
namespace {

constexpr std::string_view printer_font_face = "Arial";

void raw(std::string_view text, bool with_line_end = true) { PRS_write_raw_rtf(text, with_line_end); }

std::string quoted(const std::string& name) { return "\"" + name + "\""; }

/// A text for a group of the header, written as the body writes its texts: "\\", "{" and "}" escaped, and every
/// character outside 32..126 as "\\u", its UTF-16 code and two blanks, so that an ANSI document reads it whole.
std::string header_text(std::string_view text) {
  if (!has_non_printable_bytes(text)) return PRS_escaped_rtf(text);
  std::string result;
  for (const char16_t unit : ansi_to_text(text)) {
    if (unit == '\\' || unit == '{' || unit == '}') result += '\\';
    // RTF takes the code as a signed 16-bit number, so 65533 is written as -3. The first blank
    // ends the control word; the second is the substitute character that a reader with Unicode
    // support skips.
    if (unit >= 32 && unit <= 126)
      result += static_cast<char>(unit);
    else
      result += "\\u" + std::to_string(unit > 32767 ? unit - 65536 : unit) + "  ";
  }
  return result;
}

/// The bytes that the file gets: the header, then the body up to the end of the store.
std::string file_bytes(const Y_text_store& output, bool is_rtf) {
  std::string bytes = PRS_store_text(output, output.header_start, output.header_length);
  // The header follows the body in the store; the file puts it first.
  const std::string written = is_rtf
                                  ? PRS_store_text(output, output.body_start, output.header_start - output.body_start)
                                  : PRS_store_text(output, output.body_start);
  if (is_rtf) return bytes.append(written);
  // TABs are dropped from the body only; the header is copied as it stands.
  for (const char c : written)
    if (c != '\t') bytes += c;
  return bytes;
}

}  // namespace

std::string PRS_output_file_name() { return expand_file_name(Ruvoinstellingen.uitvoermedium.uitvoerfile_naam); }

bool PRS_check_output_file() {
  const std::string advice = translate(" This can be modified in the general settings.");
  if (Ruvoinstellingen.uitvoermedium.uitvoerfile_naam.empty()) {
    Y_message(translate("The path of the output file is not yet defined.") + advice, message_kind::error);
    return false;
  }
  const std::string name = PRS_output_file_name();
  // The file can still become unwritable later, which is why PRS_write_output_file has its own
  // retry.
  if (!file_is_writable(name)) {
    Y_message(translate("The specified output file ") + quoted(name) + translate(" cannot be written to.") + advice,
              message_kind::error);
    return false;
  }
  return true;
}

void PRS_write_rtf_colour(int red, int green, int blue) {
  raw("\\red" + std::to_string(red) + "\\green" + std::to_string(green) + "\\blue" + std::to_string(blue) + ";");
}

void PRS_write_rtf_header() {
  auto& job = PRS_job();
  // Must come before the first raw call, as the length is measured from here; text added outside
  // the two measurements would not reach the front of the file.
  job.rtf.header_start = job.rtf.total_length;
  // This brace stays open throughout the header: the body's closing brace ends the document.
  raw("{\\rtf1\\ansi\\deff0");
  raw("{\\fonttbl{\\f0\\fswiss\\fprq2 " + std::string(printer_font_face) + ";}}");
  // The semicolon leaves entry 0 as the reader's automatic colour, so palette colour 0 becomes
  // entry 1.
  raw("{\\colortbl;", false);
  for (int colour = 0; colour < palette_colours_in_rtf; ++colour) {
    const rgb_colour rgb = PRS_palette_colour(colour);
    PRS_write_rtf_colour(rgb.red, rgb.green, rgb.blue);
  }
  // RTF refers to a colour by its position, so the custom colours must follow the palette in the
  // order of the list.
  for (const rgb_colour& rgb : job.custom_colours) PRS_write_rtf_colour(rgb.red, rgb.green, rgb.blue);
  raw("}");
  const auto program = program_name_and_folder();
  raw("{\\info{\\subject " +
      header_text("Results of Ruvo module " + program.folder + program.name + " for file " + project_name()) + "}");
  raw("{\\author Ruvo}");
  const calendar_date date = get_date();
  const time_of_day time = get_time();
  // The second closing brace ends the info group opened before the subject.
  raw("{\\creatim\\yr" + std::to_string(date.year) + "\\mo" + std::to_string(date.month) + "\\dy" +
      std::to_string(date.day) + "\\hr" + std::to_string(time.hour) + "\\min" + std::to_string(time.minute) + "\\sec" +
      std::to_string(time.second) + "}}");
  // The section's bottom margin overrides the document's 540, and it is the one in the text
  // height: 16838 - 540 - 850 = 15448 twips.
  raw("\\paperw11905\\paperh" + std::to_string(rtf_paper_height_twips) + "\\margl720\\margr720\\margt" +
      std::to_string(rtf_top_margin_twips) + "\\margb540\\sectd \\margbsxn" + std::to_string(rtf_bottom_margin_twips) +
      " \\headery540\\footery540");
  if (job.first_page_number > 0) raw("\\pgnstart" + std::to_string(job.first_page_number) + " ");
  raw("\\f0 \\fs22");
  job.rtf.header_length = job.rtf.total_length - job.rtf.header_start;
}

bool PRS_write_output_file(const Y_text_store& output) {
  // The store is recognised by its address, so a copy of the RTF store would be handled as ASCII.
  const bool is_rtf = &output == &PRS_job().rtf;
  const std::string bytes = file_bytes(output, is_rtf);
  for (;;) {
    // Expanded again for each attempt, so a retry follows the settings as they are then.
    const std::string name = PRS_output_file_name();
    // Loading the old ASCII text is inside the try as well, so a recoverable failure there also
    // leads to the question. Other exceptions pass to the caller.
    try {
      // The RTF file is replaced; the ASCII file is appended to, and keeps its older reports.
      save_file(name, is_rtf ? bytes : load_file_or_nothing(name) + bytes);
      return true;
    } catch (const recoverable_error&) {
      const std::string question = translate("It is not possible to write the file ") + quoted(name) +
                                   translate(" for ASCII or Rich Text output. ") +
                                   translate(
                                       "Perhaps it is still open somewhere, or the directory (folder) does not "
                                       "exist? ") +
                                   translate("Would you like to try writing the file again?");
      if (!Y_question(question)) return false;
    }
  }
}

}  // namespace sombrelk
