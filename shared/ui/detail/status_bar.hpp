#pragma once

// The status bar of a window, or of the nearest window up its parents that has one. Texts are set and read on the GUI
// thread only; from other threads the calls do nothing.

#include <span>
#include <string>
#include <string_view>

#include "ui/detail/window_record.hpp"

namespace sombrelk {

/// Replaces `window` by the nearest window, itself first, that has a status bar; false when none has.
bool Y_find_statusbar_window(window_info_type*& window);

/// Shows `text` in part `part`, counted from 1 (0 is taken as 1).
void Y_set_statusbar_text_part(window_info_type* window, int part, std::string_view text);
void Y_set_statusbar_text(window_info_type* window, std::string_view text);
/// The text of the first part; empty without a bar or off the GUI thread.
std::string Y_get_statusbar_text(window_info_type* window);

/// Divides the bar into parts whose right edges are `widths`: per cent of the bar's width with `percent`, else
/// tenths of a millimetre; -1 reaches the right end. The entries are overwritten by the pixels handed to the bar.
void Y_set_statusbar_parts(window_info_type* window, std::span<int> widths, bool percent);

}  // namespace sombrelk
