#pragma once

// One item of a window's menu or one button of its toolbar. The window layer makes it when the item is appended and
// frees it when the item is deleted or the window goes; a window holds at most `maximum_menu_items` of them.

#include <cstdint>
#include <string>

#include "ui/detail/handles.hpp"

namespace sombrelk {

struct window_info_type;

/// Identities that the framework gives to items appended without one start here.
inline constexpr std::int32_t first_free_menu_identity = 50000;

/// The menu bar that a frame shows: its own, or one of the three that every frame can show in its place while the
/// program waits for the user (to go on, to edit a field, or to stop a calculation).
enum class Y_menu_bar_choice : std::uint8_t { own = 1, continue_bar, editing, calculation };

struct Y_menugegevens_type {
  menu_id submenu = menu_id::none;     ///< the popup that the item opens, once it has become one
  menu_id owner_menu = menu_id::none;  ///< the menu bar or popup that the item was appended to
  std::int32_t id = 0;                 ///< the command identity; for a popup, the identity by which items name it
  bool is_popup = false;
  bool is_toolbar_button = false;
  std::string help_text;                       ///< shown in the status bar while the item is highlighted
  std::int32_t menu_number = 0;                ///< the settings menu that the item opens; 0 for ordinary items
  window_info_type* command_window = nullptr;  ///< receives the item's command; none: the framework's choice
  std::string text;                            ///< as appended, or as last renamed
  bool enabled = true;
  bool checked = false;
  bool highlighted = false;  ///< of a toolbar button
};

}  // namespace sombrelk
