#pragma once

// The menus that every frame of the family shows besides its own: "Setup" (program and project settings, fonts,
// colours, the language) and "&Help", with the checks and texts that tell the current settings. Menu bitmaps are
// neutral pictures drawn by us, kept for the whole run. GUI thread only; the language items are the calling thread's.

#include <cstdint>
#include <string_view>

#include "ui/detail/handles.hpp"
#include "ui/detail/window_record.hpp"

namespace sombrelk {

/// Command identities of the Setup and Help menus.
namespace setup_command {
inline constexpr std::int32_t setup = 60000;
inline constexpr std::int32_t print_options = 60001;
inline constexpr std::int32_t screen_font = 60004;
inline constexpr std::int32_t default_fonts = 60006;
inline constexpr std::int32_t night_colours = 60008;
inline constexpr std::int32_t processors = 60050;
inline constexpr std::int32_t icon_size = 60054;
inline constexpr std::int32_t small_icons = 60055;
inline constexpr std::int32_t medium_icons = 60056;
inline constexpr std::int32_t large_icons = 60057;
inline constexpr std::int32_t keyboard = 60058;
inline constexpr std::int32_t edit_keys = 60059;
inline constexpr std::int32_t command_keys = 60060;
inline constexpr std::int32_t interoperability = 60061;
inline constexpr std::int32_t cell_option_colour = 60093;
inline constexpr std::int32_t cursor_row_colour = 60094;
inline constexpr std::int32_t background_text_colours = 60095;
inline constexpr std::int32_t foreground_text_colours = 60096;
inline constexpr std::int32_t standard_colours = 60097;
inline constexpr std::int32_t cell_line_colour = 60098;
inline constexpr std::int32_t background_colour = 60099;
inline constexpr std::int32_t menu_colours = 60100;       ///< the popup; also the foreground of category 0
inline constexpr std::int32_t first_text_colour = 60100;  ///< 60100 + 2k foreground, 60101 + 2k background
inline constexpr std::int32_t last_text_colour = 60119;
inline constexpr std::int32_t restore_columns = 60190;
inline constexpr std::int32_t restore_all_columns = 60191;
inline constexpr std::int32_t restore_this_columns = 60192;
inline constexpr std::int32_t program_setup = 60400;
inline constexpr std::int32_t project_setup = 60401;
inline constexpr std::int32_t first_project_item = 60402;
inline constexpr std::int32_t last_project_item = 60491;
inline constexpr std::int32_t help = 60500;
inline constexpr std::int32_t help_reader = 60501;
inline constexpr std::int32_t help_pdf = 60502;
inline constexpr std::int32_t version = 60504;
inline constexpr std::int32_t print_version = 60505;
inline constexpr std::int32_t developer_menu = 60510;
inline constexpr std::int32_t write_messages = 60511;
}  // namespace setup_command

/// The text categories whose colours the Setup menu offers.
inline constexpr int menu_colour_categories = 10;

/// Appends the Setup menu to the frame of `window`, with an item for English and one for each catalogue found.
void Y_append_setup_menu(window_info_type& window);
/// Appends "&Restore column layout" under Setup.
void Y_append_column_layout_menu(window_info_type& window);
/// Appends the Help menu to the menu bar of the frame of `window`.
void Y_add_help_menu(window_info_type& window);

/// Opens the manual at the page of the table screen that `window` shows, when it has one, and at the general page
/// otherwise.
void Y_open_window_help(window_info_type& window);

/// Ticks the items of the language, keyboard mode, icon size and night colours on the frame of `window` (none: only
/// the text of the processors item, which then has no window), and writes the processor limit into that text.
void Y_update_menu_checks(window_info_type* window);

/// The language code of a language item of the calling thread; null when `command` is none.
const std::string* Y_language_of_item(std::int32_t command);

/// A menu picture of `width` × `height` pixels (0: the size of a menu check mark), the same one for the same name and
/// size while the store of 50 has room; none for an empty name.
surface_id Y_menu_bitmap(std::string_view name, int width, int height);

}  // namespace sombrelk
