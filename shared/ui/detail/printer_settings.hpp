#pragma once

// The printer settings dialog of the Setup menu: where output goes (preview, printer or file), pages or a roll, which
// printer, its margins and font, black and white, the page height and the preview width. Its lines are built in two
// passes: laid out once unseen, arranged in two columns, then shown. What the user confirms goes into the output
// settings and the user's store. GUI thread only.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "compat/values/arrays.hpp"
#include "ui/detail/window_record.hpp"
#include "ui/popup/popup_dialog.hpp"

namespace sombrelk {

struct printer_entry {
  std::string name;
  std::string driver;  ///< empty where the system names none
  std::string port;
  bool is_configured = false;  ///< the printer of the output settings
  bool is_default = false;     ///< the system's default printer
};

/// The dialog lists this many printers at most.
inline constexpr int most_listed_printers = 29;
inline constexpr int printer_dialog_lines = 30;

struct printer_settings_state {
  window_info_type* owner = nullptr;
  std::int32_t printer_count = 0;
  StaticArray<printer_entry, 1, 30> printers;
  std::int32_t selected_printer = -1;  ///< the entry of the configured printer; -1 when it is not listed
  std::int32_t line_counter = 0;       ///< the last line filled
  std::int32_t choose_printer_line = 0;
  std::int32_t output_to_line = 0;
  std::int32_t output_as_line = 0;
  std::int32_t miscellaneous_line = 0;
  std::int32_t output_settings_line = 0;
  popup_menu_schema lines = ywin_new_array_1_to_n(printer_dialog_lines);
  Y_popup_parameters_type parameters;
};

/// Lists `names` (in the system's order, at most 29) with the configured printer of the output settings flagged, and
/// the default printer first.
void Y_list_printers(printer_settings_state& state, std::span<const std::string> names, std::string_view default_name);

/// Fills the lines of the dialog from the output settings and the printers listed.
void Y_fill_printer_lines(printer_settings_state& state);

/// Arranges the lines in two columns and sets which lines enable which. The lines must have been laid out.
void Y_arrange_output_lines(printer_settings_state& state);

/// Moves lines `first` to `last` right by `dx`, and down or up together so that line `first` lands at `new_y`.
void Y_shift_lines(popup_menu_schema& lines, int first, int last, int dx, int new_y);

/// Takes the confirmed values of the lines into the output settings.
void Y_take_output_settings(printer_settings_state& state);

/// The vertical resolution of the printer in dots per inch; -1 when it cannot be reached.
std::int32_t Y_printer_resolution(std::string_view device);

/// Keeps the output settings in the user's store.
void Y_store_output_settings();

/// The printer settings dialog.
void Y_printer_settings(window_info_type& window);

}  // namespace sombrelk
