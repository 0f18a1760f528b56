#pragma once

// Menu commands of dialogs. A dialog that the backend runs has no window record, so the commands of a menu bar put on
// it reach the code that runs the dialog through a handler registered for the dialog. GUI thread only.

#include <functional>

#include "ui/detail/handles.hpp"

namespace sombrelk {

using dialog_command_handler = std::function<void(int command)>;

/// Sets the handler of the dialog's commands; an empty one removes it.
void Y_set_dialog_command_handler(window_id dialog, dialog_command_handler handler);

/// Hands the command to the dialog's handler; false when the window has none.
bool Y_deliver_dialog_command(window_id dialog, int command);

}  // namespace sombrelk
