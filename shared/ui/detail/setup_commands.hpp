#pragma once

// The settings that the Setup menu edits itself: the processors the calculations may use, the interoperability link,
// the fonts of table screens and printed tables, night colours and the colours of table screens. Each is kept per
// user in the section "General"; GUI thread only.

#include <cstdint>

#include "ui/backend.hpp"
#include "ui/detail/registry_values.hpp"
#include "ui/detail/window_record.hpp"

namespace sombrelk {

/// The font of table screens ("Screenfont") and of printed tables ("Printerfont"), read from the user's store on
/// first use. A height below 0 is a character height in pixels of the screen, or of the printer.
Y_font_description& Y_screen_font();
Y_font_description& Y_printer_font();
/// The screen font as the backend draws it.
font_spec Y_screen_font_spec();
/// The font of table screens when the user chose none.
Y_font_description Y_default_screen_font();

/// The font as the backend draws it, and back; a height in pixels.
font_spec font_spec_of(const Y_font_description& font);
Y_font_description font_description_of(const font_spec& font);

/// Asks for the number of processors the calculations may use, and keeps it.
void edit_processor_setting(window_info_type& window);
/// Asks for the ports and the server address of the interoperability link, and keeps them. A port is a whole number
/// from 1 to 65535, or empty for the default; when a typed port is refused, nothing is kept and the values stay.
void edit_interoperability_settings(window_info_type& window);

/// Asks for the font of table screens and applies it to every window.
void Y_choose_screen_font(window_info_type& window);
/// Makes the default font that of the table screens, and lets printed tables take the printer's own.
void Y_default_font_types();
/// Recomputes the table metrics of a window that shows a table screen, after the screen font changed.
void apply_screen_font(window_info_type& window);
/// Switches night colours and keeps the choice.
void Y_toggle_night_colours(window_info_type& window);

/// The colour dialog for one colour of the table screens; on OK the colour changes and the scheme is kept.
void Y_choose_menu_color(Y_color& colour);
/// Carries out a colour command of the Setup menu; false when `command` is none.
bool Y_menu_colour_command(std::int32_t command);

}  // namespace sombrelk
