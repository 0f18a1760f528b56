#include "ui/detail/framework_commands.hpp"

#include <utility>

#include "ui/detail/window_menu.hpp"
#include "ui/menus.hpp"
#include "ui/message_loop.hpp"
#include "ui/window_registry.hpp"

namespace sombrelk {
namespace {

output_command_hooks output_hooks;

}  // namespace

output_command_hooks install_output_command_hooks(output_command_hooks hooks) {
  return std::exchange(output_hooks, std::move(hooks));
}

window_info_type* Y_command_window() {
  if (window_info_type* active = Y_find_window_by_handle(Y_active_hwnd())) return active;
  return Y_current_window();
}

void Y_handle_framework_command(window_info_type& window, std::int32_t command, std::int32_t& result) {
  window_info_type* frame = &window;
  Y_frame_record(frame);
  if (frame->window_kind == Y_window_type::Y_mdiframe && Y_frame_command(*frame, command, result)) return;
  if (command == framework_command::print_options) {
    if (output_hooks.print_options) output_hooks.print_options(&window);
    return;
  }
  if (command >= framework_command::first_reserved && command <= framework_command::last_reserved) {
    if (window_info_type* active = Y_find_window_by_handle(Y_active_hwnd()))
      call_window_event_procedure(*active, Y_event_type::Y_ev_framework_command, 0, 0, 0,
                                  command - framework_command::first_reserved + 1, result);
    return;
  }
  const Y_menugegevens_type* item = Y_find_menu_item(frame, command);
  window_info_type* target = item && item->command_window ? item->command_window : &window;
  call_window_event_procedure(*target, Y_event_type::Y_ev_framework_command, 0, 0, command, 0, result);
}

}  // namespace sombrelk
