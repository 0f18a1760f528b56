/*
 * Carries out the menu commands that reach a window. Y_handle_framework_command offers a command
 * in turn to the frame of MDI windows, the reserved range, the setup commands, the language items
 * and finally the program's own items, and stops at the first that takes it. What an event
 * procedure answers travels back through the `result` reference. Choices such as icon size and key
 * mode are applied, stored among the user's values and then shown by refreshing the menu checks.
 */
#include "ui/detail/framework_commands.hpp"

#include <fmt/format.h>

#include <string>
#include <utility>

#include "base/messages/message_table.hpp"
#include "base/program/library_startup.hpp"
#include "base/program/print_port.hpp"
#include "base/program/program_identification.hpp"
#include "base/system/interaction_language.hpp"
#include "base/system/user_store.hpp"
#include "base/text/translation.hpp"
#include "base/user_port.hpp"
#include "ui/detail/menus.hpp"
#include "ui/detail/message_loop.hpp"
#include "ui/detail/printer_settings.hpp"
#include "ui/detail/registry_values.hpp"
#include "ui/detail/setup_commands.hpp"
#include "ui/detail/setup_menu.hpp"
#include "ui/detail/table_record.hpp"
#include "ui/detail/toolbar.hpp"
#include "ui/detail/window_menu.hpp"
#include "ui/output_settings.hpp"
#include "ui/window_registry.hpp"

namespace sombrelk {
namespace {

using namespace setup_command;

// Both hooks start empty: print options then fall back on Y_printer_settings, and project items
// with a positive menu number do nothing.
output_command_hooks output_hooks;
settings_menu_opener settings_menus;

// A null window is accepted and leaves `result` as it was, so callers can pass Y_command_window()
// without a test.
void send_event(window_info_type* window, Y_event_type event, std::intptr_t p3, std::intptr_t p4,
                std::int32_t& result) {
  if (window) call_window_event_procedure(*window, event, 0, 0, p3, p4, result);
}

void set_toolbar_icon_size(window_info_type& window, int size) {
  Y_set_toolbar_icon_size(size);
  std::int32_t stored = size;
  registry_value(stored, "TOOLBAR_BITMAPSIZE", user_section::General, registry_mode::write);
  Y_update_menu_checks(&window);
}

void set_keyboard_mode(window_info_type& window, bool edit) {
  edit_mode = edit;
  std::string stored = edit ? "EDIT" : "COMMAND";
  registry_value(stored, "RUVO_MODE", user_section::General, registry_mode::write);
  Y_update_menu_checks(&window);
}

void restore_all_column_layouts(window_info_type& window) {
  // Each section is cleared in a statement of its own. Inside the condition below, a successful
  // first clear would end the && early and leave the stored column orders in place.
  const bool widths = clear_user_section(user_section::Columnwidth);
  const bool orders = clear_user_section(user_section::Columnorder);
  if (!widths && !orders) {
    Y_info_messagebox(translate("Restore column layout"),
                      translate("No column widths or column order has been defined by the user, so nothing will "
                                "change."));
    return;
  }
  Y_set_menu_item_state(&window, restore_this_columns, menu_item_operation::disable);
  Y_for_each_window([](window_info_type& each) { Y_reset_column_layout(each); });
}

void restore_this_column_layout(window_info_type& window) {
  Y_reset_column_layout(window);
  window_info_type* target = Y_command_window();
  // Stored layouts are keyed by the table's manual topic, so tables with the same topic share one.
  // Without a table there is no key, and the menu item stays as it is.
  if (!target || !target->genmenu) return;
  remove_user_value(user_section::Columnorder, target->genmenu->manual_topic);
  remove_user_value(user_section::Columnwidth, target->genmenu->manual_topic);
  Y_set_menu_item_state(&window, restore_this_columns, menu_item_operation::disable);
}

// The record's menu number picks the route. Zero or less goes straight to the command window as an
// event; a positive number goes first to the installed opener, and the event follows only when
// that returns true. The scan does not stop at a match, so records sharing the command are each
// handled.
void project_setup_item(window_info_type& frame, std::int32_t command, std::int32_t& result) {
  for (int slot = 1; slot <= frame.menu_item_count; ++slot) {
    const Y_menugegevens_type& record = *frame.menu_items[slot];
    if (record.id != command) continue;
    if (record.menu_number <= 0)
      send_event(Y_command_window(), Y_event_type::Y_ev_framework_39, record.menu_number, 0, result);
    else if (settings_menus && settings_menus(record.menu_number))
      send_event(Y_command_window(), Y_event_type::Y_ev_framework_40, record.menu_number, 0, result);
  }
}

void show_program_version() {
  Y_info_messagebox(program_name, fmt::format("{} {}\n{} {}", translate("Revision:"), build_revision,
                                              translate("Date:"), build_date));
}

/// The framework's own commands; false for a command that is none of them.
bool setup_command_done(window_info_type& window, std::int32_t command, std::int32_t& result) {
  switch (command) {
    case print_options:
      if (output_hooks.print_options)
        output_hooks.print_options(&window);
      else
        Y_printer_settings(window);
      return true;
    case screen_font:
      Y_choose_screen_font(window);
      return true;
    case default_fonts:
      Y_default_font_types();
      return true;
    case night_colours:
      Y_toggle_night_colours(window);
      return true;
    case processors:
      edit_processor_setting(window);
      return true;
    case interoperability:
      edit_interoperability_settings(window);
      return true;
    case small_icons:
    case medium_icons:
    case large_icons:
      // The three commands must be numbered consecutively: offsets 0, 1 and 2 from small_icons
      // give sizes 16, 24 and 32.
      set_toolbar_icon_size(window, 16 + 8 * (command - small_icons));
      return true;
    case edit_keys:
    case command_keys:
      set_keyboard_mode(window, command == edit_keys);
      return true;
    case restore_all_columns:
      restore_all_column_layouts(window);
      return true;
    case restore_this_columns:
      restore_this_column_layout(window);
      return true;
    case help_reader:
      // Without a command window nothing opens, yet the command counts as done and is not offered
      // further.
      if (window_info_type* target = Y_command_window()) Y_open_window_help(*target);
      return true;
    case version:
      show_program_version();
      return true;
    case print_version:
      print_program_identification();
      return true;
    case write_messages:
      CER_write_registered_messages();
      return true;
    default:
      break;
  }
  // Menu records belong to the frame, so the pointer is moved from the window to its frame before
  // the search. The whole range is claimed here, even when no record carries the command.
  if (command >= first_project_item && command <= last_project_item) {
    window_info_type* frame = &window;
    Y_frame_record(frame);
    project_setup_item(*frame, command, result);
    return true;
  }
  return Y_menu_colour_command(command);
}

void choose_language(window_info_type& window, const std::string& code) {
  set_interaction_language(code);
  Y_update_menu_checks(&window);
  // The language has already been switched when these texts are looked up. A translated format is
  // known only at run time, hence fmt::runtime; a translation with a malformed placeholder, or
  // with more than one, makes fmt throw.
  Y_messagebox(translate("Language changed"),
               fmt::format(fmt::runtime(translate("For the change to {} to take fully effect, please restart the "
                                                  "program.")),
                           language_name(code)),
               message_icon::none);
}

/// A program's own command goes to the window that its item names, with the focus lent to that window meanwhile.
void program_command(window_info_type& window, window_info_type* frame, std::int32_t command, std::int32_t& result) {
  const Y_menugegevens_type* item = Y_find_menu_item(frame, command);
  // An item that names no window sends its command to the command window, or failing that to the
  // window where it arrived, and the focus stays where it is.
  if (!item || !item->command_window) {
    send_event(Y_command_window() ? Y_command_window() : &window, Y_event_type::Y_ev_framework_command, command, 0,
               result);
    return;
  }
  window_backend* backend = ui_backend();
  const window_id had_focus = backend ? backend->focus() : window_id::none;
  // The target is read from the record before the call and `item` is not used afterwards, because
  // an event procedure may remove the menu item, which deletes its record.
  window_info_type* target = item->command_window;
  if (backend) backend->set_focus(target->hwnd);
  send_event(target, Y_event_type::Y_ev_framework_command, command, 0, result);
  // The event procedure may have closed the window that had the focus, so its handle is tested
  // again before the focus goes back. If no window had it, the target keeps it.
  if (backend && had_focus != window_id::none && backend->is_window(had_focus)) backend->set_focus(had_focus);
}

}  // namespace

// Hands back the hooks that were in force, so a caller can reinstall them later.
output_command_hooks install_output_command_hooks(output_command_hooks hooks) {
  return std::exchange(output_hooks, std::move(hooks));
}

settings_menu_opener install_settings_menu_opener(settings_menu_opener opener) {
  return std::exchange(settings_menus, std::move(opener));
}

// The active handle may belong to no registered window; the current window then stands in, and
// callers still test for null.
window_info_type* Y_command_window() {
  if (window_info_type* active = Y_find_window_by_handle(Y_active_hwnd())) return active;
  return Y_current_window();
}

// Forgets the layout held in memory and asks for a redraw; the user's stored widths and orders are
// left for the callers to remove. A window without a table is passed over.
void Y_reset_column_layout(window_info_type& window) {
  if (!window.genmenu) return;
  genmenu_info_type& table = *window.genmenu;
  table.column_order = column_order_type{};
  table.state_flags[column_order_loaded] = false;
  table.column_layout.clear();
  table.layout_count = 0;
  table.columns_changed = true;
  if (window_backend* backend = ui_backend()) backend->invalidate(window.hwnd, std::nullopt);
}

void Y_handle_framework_command(window_info_type& window, std::int32_t command, std::int32_t& result) {
  window_info_type* frame = &window;
  Y_frame_record(frame);
  if (frame->window_kind == Y_window_type::Y_mdiframe && Y_frame_command(*frame, command, result)) return;
  // Reserved commands arrive as a number counted from 1 in the last parameter, with 0 before it:
  // first_reserved becomes 1. Program commands use those two parameters the other way round, so an
  // event procedure can tell them apart. Without a registered active window the command is
  // dropped.
  if (command >= framework_command::first_reserved && command <= framework_command::last_reserved) {
    if (window_info_type* active = Y_find_window_by_handle(Y_active_hwnd()))
      call_window_event_procedure(*active, Y_event_type::Y_ev_framework_command, 0, 0, 0,
                                  command - framework_command::first_reserved + 1, result);
    return;
  }
  if (setup_command_done(window, command, result)) return;
  if (const std::string* code = Y_language_of_item(command)) {
    choose_language(window, *code);
    return;
  }
  // Numbers from `setup` upwards that nothing above has taken are ignored and never reach a
  // program's window.
  if (command < setup) program_command(window, frame, command, result);
}

}  // namespace sombrelk
