#include "ui/dialog_commands.hpp"

#include <unordered_map>

namespace sombrelk {
namespace {

std::unordered_map<window_id, dialog_command_handler>& handlers() {
  static std::unordered_map<window_id, dialog_command_handler> registered;
  return registered;
}

}  // namespace

void Y_set_dialog_command_handler(window_id dialog, dialog_command_handler handler) {
  if (handler)
    handlers()[dialog] = std::move(handler);
  else
    handlers().erase(dialog);
}

bool Y_deliver_dialog_command(window_id dialog, int command) {
  const auto found = handlers().find(dialog);
  if (found == handlers().end()) return false;
  // A copy: the handler may close the dialog, and its entry with it.
  const dialog_command_handler handler = found->second;
  handler(command);
  return true;
}

}  // namespace sombrelk
