#pragma once

// The window menu of a multi-window frame, and the frame's own commands: closing its children, arranging them and
// opening a child from one of its templates.

#include <cstdint>
#include <functional>

#include "ui/detail/start_options.hpp"
#include "ui/detail/window_record.hpp"

namespace sombrelk {

/// Command identities of the window menu: 60200 plus the item's number.
namespace window_command {
inline constexpr std::int32_t base = 60200;
inline constexpr std::int32_t close = 60203;
inline constexpr std::int32_t close_all = 60204;
inline constexpr std::int32_t print = 60205;
inline constexpr std::int32_t default_layout = 60206;
inline constexpr std::int32_t exit = 60207;
inline constexpr std::int32_t redraw = 60212;
inline constexpr std::int32_t cascade = 60221;
inline constexpr std::int32_t tile_horizontally = 60222;
inline constexpr std::int32_t tile_vertically = 60223;
inline constexpr std::int32_t first_template = 60301;  ///< the template at position 1; one per position
}  // namespace window_command

/// Appends the window menu to the frame, without the items that the start options leave out.
void Y_append_window_menu(window_info_type& frame, const Y_winopstart_opties_type& options);

/// The template chosen last by "&Open", from 1; 0 before any.
int Y_child_template_number();

/// Carries out a command of the frame's window menu; false when the command is not one of them.
bool Y_frame_command(window_info_type& frame, std::int32_t command, std::int32_t& result);

}  // namespace sombrelk
