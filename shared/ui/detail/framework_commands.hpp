#pragma once

// The commands of menus and toolbars: the frame's own, those that open output, and the rest, which go to the window
// that receives commands as a menu-command event.

#include <cstdint>
#include <functional>

#include "ui/detail/window_record.hpp"

namespace sombrelk {

namespace framework_command {
inline constexpr std::int32_t print_options = 60001;
inline constexpr std::int32_t first_reserved = 60515;  ///< forwarded to the active window with a code 1 to 5
inline constexpr std::int32_t last_reserved = 60519;
}  // namespace framework_command

/// What the output system does for the framework's commands; installed by it, empty until then.
struct output_command_hooks {
  /// Stands in for the framework's own printer settings dialog when set.
  std::function<void(window_info_type* window)> print_options;
};

/// What opens the settings menu of a number for the project-setup items; installed by the settings screens.
/// It answers whether the menu was opened.
using settings_menu_opener = std::function<bool(int menu_number)>;
settings_menu_opener install_settings_menu_opener(settings_menu_opener opener);

/// Installs the hooks and gives back those it replaces.
output_command_hooks install_output_command_hooks(output_command_hooks hooks);

/// The window that receives commands: the record of the active window, else the current window.
window_info_type* Y_command_window();

/// Resets the column layout of the table screen that `window` shows to the table's default, and redraws it.
void Y_reset_column_layout(window_info_type& window);

/// Carries out the command `command` of a menu, toolbar or button that `window` showed; `result` is handed on to the
/// event procedure that hears it.
void Y_handle_framework_command(window_info_type& window, std::int32_t command, std::int32_t& result);

}  // namespace sombrelk
