#include "ui/output_settings.hpp"

#include "base/program/external_variables.hpp"
#include "base/system/user_store.hpp"
#include "compat/errors.hpp"
#include "settings/record/output.hpp"
#include "ui/backend.hpp"

namespace sombrelk {
namespace {

output_settings_type settings;

constexpr int smallest_toolbar_bitmap = 16;
constexpr int largest_toolbar_bitmap = 48;
constexpr int default_toolbar_bitmap = 24;

}  // namespace

output_settings_type& Y_output_settings() { return settings; }

void Y_read_output_settings() {
  if (const auto printer = read_user_text(user_section::General, "Printername")) settings.named_printer = *printer;
  // A choice or a mode that no release writes would stop every start; it gives way to the default.
  if (const auto choice = read_user_number(user_section::General, "RUVO_output_to"))
    settings.output_choice = *choice >= 0 && *choice <= 2 ? static_cast<std::uint8_t>(*choice) : 0;
  if (const auto mode = read_user_number(user_section::General, "RUVO_output_as"))
    settings.output_mode = *mode >= 0 && *mode <= 1 ? static_cast<std::uint8_t>(*mode) : 0;
  const bool black_white = read_external_variable("PRINTER_COLOR") == "BLACK_WHITE";
  if (settings.screen_black_white == 2) settings.screen_black_white = black_white ? 1 : 0;
  if (settings.printer_black_white == 2) settings.printer_black_white = black_white ? 1 : 0;
  if (ui_backend()) settings.night_colours = read_external_variable("NIGHT_COLOR").has_value();
  if (const auto size = read_user_number(user_section::General, "TOOLBAR_BITMAPSIZE"))
    settings.toolbar_bitmap_size =
        *size < smallest_toolbar_bitmap || *size > largest_toolbar_bitmap ? default_toolbar_bitmap : *size;
  if (const auto height = read_user_number(user_section::General, "RUVO_PAGE_HEIGHT")) settings.page_height = *height;
  if (const auto breadth = read_user_number(user_section::General, "PREVIEW_WINDOW_BREADTH"))
    settings.preview_window_breadth = *breadth;
}

void Y_select_output_destination(uitvoermedium_type& medium) {
  settings.current_printer_name = settings.output_choice == 1 ? settings.named_printer : settings.preview_printer_name;
  if (is_printer(medium.uitvoer_naar_file_in_setup))
    medium.uitvoer_naar_file_in_setup = printer_uitvoer_type::ascii_file;
  if (settings.output_choice == 2) {
    medium.uitvoer_naar_file = medium.uitvoer_naar_file_in_setup;
  } else {
    require(settings.output_mode <= 1, "An output mode other than sheets or roll");
    medium.uitvoer_naar_file =
        settings.output_mode == 0 ? printer_uitvoer_type::printer_sheets : printer_uitvoer_type::printer_roll;
  }
}

}  // namespace sombrelk
