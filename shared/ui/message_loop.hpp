#pragma once

// Nested levels of the event loop. Code that waits for the user in the framework's own windows runs a level, and the
// level ends when an event procedure asks for it (result -3) or when the loop is told to quit. Levels belong to the
// GUI thread.

#include "ui/detail/window_record.hpp"

namespace sombrelk {

/// The highest level number: levels 0 to 50 can run.
inline constexpr int max_aantal_callback_nest = 50;

/// The number of the innermost running level; -1 when none runs.
int Y_loop_level();

/// The window that is current for the user, on which levels are counted.
window_info_type* Y_current_window();
void Y_set_current_window(window_info_type* window);

/// Runs one level until it is ended (`quit` false) or the loop is told to quit (`quit` true).
void Y_message_loop(bool& quit);

/// Ends the innermost level after the event being handled; nothing when no level runs.
void Y_end_innermost_level();

/// Carries out the result that `window`'s event procedure left: -3 ends the innermost level; -1, -2 and -4 close
/// (after asking as the result says) or end a level, by the rules of the current window's level count.
void Y_apply_window_result(window_info_type& window, std::int32_t result);

/// Closes a window on request: asks it, and takes it down when it agrees.
void Y_close_window_on_request(window_info_type& window);

}  // namespace sombrelk
