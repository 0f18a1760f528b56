#pragma once

// The status bar of a window, or of the nearest window up its parents that has one. Texts are set and read on the GUI
// thread only; from other threads the calls do nothing.

#include <span>
#include <string>
#include <string_view>

#include "ui/detail/window_record.hpp"
#include "ui/status_bar.hpp"

namespace sombrelk {

/// Replaces `window` by the nearest window, itself first, that has a status bar; false when none has.
bool Y_find_statusbar_window(window_info_type*& window);

void Y_set_statusbar_text(window_info_type* window, std::string_view text);
/// The text of the first part; empty without a bar or off the GUI thread.
std::string Y_get_statusbar_text(window_info_type* window);

}  // namespace sombrelk
