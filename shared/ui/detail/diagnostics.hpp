#pragma once

// The framework's diagnostics for developers, one switch for all of them. GUI thread only.

#include <string>

namespace sombrelk {

struct backend_event;
struct window_info_type;

/// Whether the diagnostics are on: for developers (`is_developer_user`) until set otherwise. Column headers of the
/// table screens then show their tooltips.
bool Y_diagnostics_setting();
void Y_set_diagnostics_setting(bool on);

/// Whether the events that windows take are written to the console, one line each (the message trace). The window
/// system turns it on at its start when the diagnostics are on.
bool Y_message_trace();
void Y_set_message_trace(bool on);

/// The trace line of an event that a window takes: the name of the window procedure of its class in a field of 40,
/// the number of the message it stands for right-aligned in 40, and the window's handle right-aligned in 10. Empty for
/// what is not traced: mouse moves, the windows of a multi-window frame, and events that stand for no message.
std::string message_trace_line(const window_info_type& window, const backend_event& event);

}  // namespace sombrelk
