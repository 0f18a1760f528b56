#pragma once

// The menus of a window's frame and the stack of accelerator tables. Every operation first replaces a window of kind
// 2 or more inside a frame by that frame, so that items appended by a window land on the frame's menu bar.

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "ui/backend.hpp"
#include "ui/detail/menu_record.hpp"
#include "ui/detail/window_record.hpp"

namespace sombrelk {

/// `popup_id` of `Y_append_menu_item_ex`: the window's menu bar itself, or a new free-standing menu.
inline constexpr std::int32_t menu_bar_popup = 0;
inline constexpr std::int32_t free_standing_popup = -1;
/// `flags` of `Y_append_menu_item_ex`.
inline constexpr std::uint32_t menu_flag_string = 0;
inline constexpr std::uint32_t menu_flag_separator = 0x800;

/// Adds an empty menu record to the window (not its frame), with `help_text` when that is not empty; null when the
/// window already holds the most records it may, which the user is told.
Y_menugegevens_type* Y_new_menu_record(window_info_type* window, std::string_view help_text);

/// Turns the item of `item` into a popup of the same text, once; the popup's menu becomes `item.submenu`.
void Y_make_menu_popup(Y_menugegevens_type& item);

/// Appends one item to the popup whose item has the identity `popup_id` (turned into a popup on first use), to the
/// menu bar, or to a new free-standing menu. A negative `id` asks for a fresh identity, which is written back.
void Y_append_menu_item_ex(window_info_type* window, window_info_type* command_window, std::int32_t& id,
                           std::int32_t popup_id, std::int32_t menu_number, std::uint32_t flags, std::string_view text,
                           std::string_view help_text, std::string_view bitmap_name);
void Y_append_menu_item(window_info_type* window, window_info_type* command_window, std::int32_t& id,
                        std::int32_t popup_id, std::string_view text, std::string_view help_text,
                        std::string_view bitmap_name);
void Y_append_menu_separator(window_info_type* window, std::int32_t popup_id);

/// The record of the last item of the frame with this identity; null when there is none.
const Y_menugegevens_type* Y_find_menu_item(window_info_type* window, std::int32_t id);

enum class menu_item_operation : std::uint8_t { disable, enable, check, uncheck, remove, highlight, unhighlight };
void Y_set_menu_item_state(window_info_type* window, std::int32_t id, menu_item_operation operation);
void Y_set_menu_item_text(window_info_type* window, std::int32_t id, std::string_view text);

/// Shows the popup `popup_id` at the pointer and waits; true with the command chosen, false when dismissed.
bool Y_track_popup_menu(window_info_type* window, std::int32_t popup_id, std::int32_t& command);

/// Frees every menu record of the window; the window is going.
void Y_free_menu_records(window_info_type& window);

/// Commands of the shared menu bars' items; the calculation bar's one item gives `setup_command::stop_calculation`.
namespace shared_bar_command {
inline constexpr std::int32_t continue_work = 6150;
inline constexpr std::int32_t enter = 6151;
inline constexpr std::int32_t copy = 6152;
inline constexpr std::int32_t paste = 6153;
inline constexpr std::int32_t cut = 6154;
}  // namespace shared_bar_command

/// Makes the three shared menu bars (continue, editing, calculation) once for the backend in use; the window system
/// does so when it starts.
void Y_create_shared_menu_bars();
/// Shows the chosen bar in the window's frame in place of the bar shown there. A shared bar is shown in one frame at
/// a time: choosing it for another takes it from the first. Its commands reach the frame as any menu command does.
void Y_select_menu_bar(window_info_type* window, Y_menu_bar_choice which);

/// A table of key combinations, each giving a command. Shared: the stack does not own it alone.
using accelerator_table = std::shared_ptr<const std::vector<accelerator>>;

/// A table over the entries; an empty list is a program error.
accelerator_table Y_create_accelerator_table(std::span<const accelerator> entries);

struct acceleratorkeyclass {
  window_id window = window_id::none;
  accelerator_table table;
};

/// The table on top of the stack is the one that keys of its window go through. A null window pushes an entry that
/// holds nothing.
void Y_push_accelerator(window_info_type* window, accelerator_table table);
void Y_pop_accelerator();
bool Y_current_accelerator(acceleratorkeyclass& out);
/// Pops the top of the stack when it belongs to `window`, which is going.
void Y_drop_accelerator_of(window_id window);

}  // namespace sombrelk
