#pragma once

// The status bar and the toolbar of a canvas or a multi-window frame. Every toolbar button is also a menu record of
// the window, so that enabling, checking and help texts treat buttons and menu items alike.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "ui/detail/start_options.hpp"
#include "ui/detail/window_record.hpp"

namespace sombrelk {

/// Toolbar options of `Y_open_window`.
namespace toolbar_option {
inline constexpr std::uint32_t vertical = 1;
inline constexpr std::uint32_t list_style = 2;  ///< the text beside the picture
inline constexpr std::uint32_t flat = 4;
}  // namespace toolbar_option

/// The size of toolbar pictures, pixels: 16, 24 (the default) or 32.
int Y_toolbar_icon_size();
void Y_set_toolbar_icon_size(int pixels);

/// Gives a negative `id` a command identity that no menu record of the window uses: 50000 and the number of its
/// records, 796 further for a window inside a frame, or else the first free one counting up.
void Y_new_command_id(const window_info_type& window, std::int32_t& id);

/// The picture that a button with `base` name shows at `icon_size`: the first that `exists` of the name with the size,
/// the name alone, and the name with 32, 24 and 16; the name alone when none exists.
std::string Y_toolbar_picture_name(std::string_view base, int icon_size,
                                   const std::function<bool(std::string_view)>& exists);

/// Makes the status bar (unless the window's options leave it out) and the toolbar with the declared buttons of a
/// window that has just opened.
void Y_create_bars(window_info_type& window);
/// Adds one button (a separator when it has no picture) to the window's toolbar; nothing without a toolbar.
void Y_add_toolbar_button(const toolbar_button_declaration& button, window_info_type& window, bool last,
                          bool lay_out_again);
/// Shows the toolbar's buttons as they now are.
void Y_autosize_toolbar(window_info_type& window);

}  // namespace sombrelk
