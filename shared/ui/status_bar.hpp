#pragma once

// The status bar of a window, or of the nearest window up its parents that has one: its parts and their texts. Set on
// the GUI thread only; from other threads the calls do nothing.

#include <span>
#include <string_view>

#include "ui/detail/window_record.hpp"

namespace sombrelk {

/// Shows `text` in part `part`, counted from 1 (0 is taken as 1).
void Y_set_statusbar_text_part(window_info_type* window, int part, std::string_view text);

/// Divides the bar into parts whose right edges are `widths`: per cent of the bar's width with `percent`, else
/// tenths of a millimetre; -1 reaches the right end. The entries are overwritten by the pixels handed to the bar.
void Y_set_statusbar_parts(window_info_type* window, std::span<int> widths, bool percent);

}  // namespace sombrelk
