#pragma once

// What the program shows while a long action runs on the window thread: a small box with two texts, and the
// hourglass over the active window. One at a time; showing another replaces it.

#include <string_view>

namespace sombrelk {

/// On: shows `caption` and `text` until it is switched off. Off clears the box and brings the cursor back. Nothing
/// without a window system.
void Y_busy_display(bool on, std::string_view caption = {}, std::string_view text = {});

/// Whether the busy box is shown.
bool Y_busy_display_shown();

}  // namespace sombrelk
