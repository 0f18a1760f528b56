/*
 * Keeps the output choices in one shared record, applies them to a print job and asks the user for
 * the job's chapter and first page number. Reading fills the record from the stored values, and
 * selecting then derives the current printer name and the medium's destination from it. The
 * destination text and the dialog that shows it use that derived name, so selection has to come
 * before them.
 */
#include "ui/output_settings.hpp"

#include "base/program/external_variables.hpp"
#include "base/system/user_store.hpp"
#include "base/text/translation.hpp"
#include "base/threads/processors.hpp"
#include "compat/errors.hpp"
#include "compat/text/utf8.hpp"
#include "settings/record/output.hpp"
#include "ui/backend.hpp"
#include "ui/detail/registry_values.hpp"
#include "ui/window_registry.hpp"

namespace sombrelk {
namespace {

// One record for the whole program; `Y_output_settings` hands out a reference to it, so callers
// can change it directly.
output_settings_type settings;

constexpr int smallest_toolbar_bitmap = 16;
constexpr int largest_toolbar_bitmap = 48;
constexpr int default_toolbar_bitmap = 24;

}  // namespace

output_settings_type& Y_output_settings() { return settings; }

void Y_read_output_settings() {
  // A value missing from the store leaves the setting as it was, here and in the reads below.
  if (const auto printer = read_user_text(user_section::General, "Printername")) settings.named_printer = *printer;
  // A choice or a mode that no release writes would stop every start; it gives way to the default.
  if (const auto choice = read_user_number(user_section::General, "RUVO_output_to"))
    settings.output_choice = *choice >= 0 && *choice <= 2 ? static_cast<std::uint8_t>(*choice) : 0;
  if (const auto mode = read_user_number(user_section::General, "RUVO_output_as"))
    settings.output_mode = *mode >= 0 && *mode <= 1 ? static_cast<std::uint8_t>(*mode) : 0;
  const bool black_white = read_external_variable("PRINTER_COLOR") == "BLACK_WHITE";
  // Just the undecided value 2 is replaced. A setting that is already 0 or 1 survives a later
  // read, whatever PRINTER_COLOR says then.
  if (settings.screen_black_white == 2) settings.screen_black_white = black_white ? 1 : 0;
  if (settings.printer_black_white == 2) settings.printer_black_white = black_white ? 1 : 0;
  // NIGHT_COLOR counts by being present, whatever its text; without a window system the setting is
  // not touched.
  if (ui_backend()) settings.night_colours = read_external_variable("NIGHT_COLOR").has_value();
  // A size out of range is not moved to the nearest limit but becomes the default: 48 stays 48,
  // while 60 and 12 both give 24.
  if (const auto size = read_user_number(user_section::General, "TOOLBAR_BITMAPSIZE"))
    settings.toolbar_bitmap_size =
        *size < smallest_toolbar_bitmap || *size > largest_toolbar_bitmap ? default_toolbar_bitmap : *size;
  if (const auto height = read_user_number(user_section::General, "RUVO_PAGE_HEIGHT")) settings.page_height = *height;
  if (const auto breadth = read_user_number(user_section::General, "PREVIEW_WINDOW_BREADTH"))
    settings.preview_window_breadth = *breadth;
  registry_value(settings.printer_margins, "Printermarges", user_section::General, registry_mode::read);
  read_processor_limit_setting();
}

void Y_select_output_destination(uitvoermedium_type& medium) {
  // Output to a file (choice 2) also gets the preview's name here, since choice 1 alone uses the
  // named printer.
  settings.current_printer_name = settings.output_choice == 1 ? settings.named_printer : settings.preview_printer_name;
  // The destination kept for file output must be a kind of file. A printer found there becomes an
  // ASCII file, even when this job goes to a printer, so a later choice of file output has a
  // usable value.
  if (is_printer(medium.uitvoer_naar_file_in_setup))
    medium.uitvoer_naar_file_in_setup = printer_uitvoer_type::ascii_file;
  if (settings.output_choice == 2) {
    medium.uitvoer_naar_file = medium.uitvoer_naar_file_in_setup;
  } else {
    // Reading keeps the mode at 0 or 1, but the record can be changed from outside, so it is
    // checked again before it picks the paper.
    require(settings.output_mode <= 1, "An output mode other than sheets or roll");
    medium.uitvoer_naar_file =
        settings.output_mode == 0 ? printer_uitvoer_type::printer_sheets : printer_uitvoer_type::printer_roll;
  }
}

}  // namespace sombrelk

namespace sombrelk {
namespace {

constexpr int destination_label = 703, page_field = 701, chapter_field = 702;
constexpr std::size_t longest_page_number = 9;
constexpr std::size_t longest_chapter = 79;

// Holds a reference to the caller's texts: they fill the fields at the start and are overwritten
// on OK alone, which is how Cancel leaves them unchanged.
class chapter_page_dialog final : public dialog_events {
 public:
  chapter_page_dialog(window_backend& backend, chapter_page_texts& texts, std::string destination)
      : backend_(backend), texts_(texts), destination_(std::move(destination)) {}

  void initialise(window_id dialog) override {
    backend_.set_control_text(backend_.dialog_control(dialog, page_field), texts_.first_page);
    backend_.set_control_text(backend_.dialog_control(dialog, chapter_field), texts_.chapter);
    backend_.set_control_text(backend_.dialog_control(dialog, destination_label),
                              translate("Output destination: ") + destination_ + ".");
    backend_.set_focus(backend_.dialog_control(dialog, page_field));
  }
  void notify(window_id dialog, int id, control_notification what) override {
    if (what != control_notification::clicked) return;
    if (id == 1) {
      // The fields are read before the dialog ends, while their controls still exist. Longer input
      // is cut without a message: a page number of 12 characters keeps its first 9.
      texts_.first_page =
          first_characters(backend_.control_text(backend_.dialog_control(dialog, page_field)), longest_page_number);
      texts_.chapter =
          first_characters(backend_.control_text(backend_.dialog_control(dialog, chapter_field)), longest_chapter);
      backend_.end_dialog(dialog, 1);
    } else if (id == 2) {
      backend_.end_dialog(dialog, 2);
    }
  }
  // Closing the dialog's window gives the same result as Cancel.
  void close_requested(window_id dialog) override { backend_.end_dialog(dialog, 2); }

 private:
  window_backend& backend_;
  chapter_page_texts& texts_;
  std::string destination_;
};

}  // namespace

// The named printer starts out with the preview's name. Choice 1 without a stored printer
// therefore reads as "Preview/Clipboard", not as "printer " followed by that name.
std::string Y_output_destination_text(const uitvoermedium_type& medium) {
  // The preview stands in for the printer only: output to a file says which file.
  if (is_printer(medium.uitvoer_naar_file) && settings.current_printer_name == settings.preview_printer_name)
    return settings.preview_printer_name;
  switch (medium.uitvoer_naar_file) {
    case printer_uitvoer_type::printer_sheets:
    case printer_uitvoer_type::printer_roll:
      return translate("printer ") + settings.current_printer_name;
    case printer_uitvoer_type::ascii_file:
      return translate("ASCII file");
    case printer_uitvoer_type::rtf_file:
      return translate("RTF file");
    case printer_uitvoer_type::dxf_metres:
    case printer_uitvoer_type::dxf_millimetres:
      return translate("DXF file");
    case printer_uitvoer_type::postscript_file:
      return translate("postscript file");
    case printer_uitvoer_type::xlsx_file:
      return translate("XLSX file");
  }
  // Reached when the medium holds a number that matches none of the cases above.
  require(false, "An output destination above 7");
  return {};
}

bool Y_ask_chapter_and_page(chapter_page_texts& texts, const uitvoermedium_type& medium) {
  window_backend* backend = ui_backend();
  // Without a window system nobody can be asked; the answer is the same as for Cancel and the
  // texts stay unchanged.
  if (!backend) return false;
  dialog_spec dialog{.title = translate("Chapter name and page number used for printing"),
                     .x = 20,
                     .y = 20,
                     .width = 310,
                     .height = 64,
                     .owner = Y_owner_window()};
  // The ids of the destination label and the two edit fields must match the constants that the
  // event class uses to find them. The destination label has no text here, as `initialise` fills
  // it in.
  dialog.controls = {
      {.kind = control_kind::label, .id = destination_label, .x = 2, .y = 1, .width = 300, .height = 10},
      {.kind = control_kind::label,
       .id = 704,
       .text = translate("First page number"),
       .x = 1,
       .y = 16,
       .width = 80,
       .height = 8,
       .alignment = text_alignment::right},
      {.kind = control_kind::edit, .id = page_field, .x = 82, .y = 14, .width = 32, .height = 12, .tab_stop = true},
      {.kind = control_kind::label,
       .id = 705,
       .text = translate("Chapter number"),
       .x = 1,
       .y = 32,
       .width = 80,
       .height = 8,
       .alignment = text_alignment::right},
      {.kind = control_kind::edit, .id = chapter_field, .x = 82, .y = 30, .width = 220, .height = 12, .tab_stop = true},
      {.kind = control_kind::push_button,
       .id = 1,
       .text = "&OK",
       .x = 30,
       .y = 48,
       .width = 50,
       .height = 14,
       .tab_stop = true,
       .default_button = true},
      {.kind = control_kind::push_button,
       .id = 2,
       .text = "&CANCEL",
       .x = 230,
       .y = 48,
       .width = 50,
       .height = 14,
       .tab_stop = true},
  };
  // The destination text is worked out once, before the dialog opens. The event object lives on
  // this stack frame, which lasts through the modal run.
  chapter_page_dialog procedure(*backend, texts, Y_output_destination_text(medium));
  return backend->run_modal_dialog(dialog, procedure) == 1;
}

}  // namespace sombrelk
