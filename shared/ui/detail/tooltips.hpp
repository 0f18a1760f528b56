#pragma once

// Tips over rectangles of a window, such as the column headings of a table screen. The tip belongs to the window's
// control when it shows one, else to the window.

#include <string_view>

#include "ui/detail/window_record.hpp"

namespace sombrelk {

/// A tip over `rect` (pixels of the owner's client area), or over the whole client area as it is now when
/// `use_client_rect`; the caller keeps what it gives. The owner keeps its place among the desktop's windows.
object_id Y_create_tooltip(window_info_type& window, std::string_view text, bool use_client_rect, pixel_rect rect);
/// Gives the tip a new rectangle and text; nothing for a tip that the window does not have.
void Y_update_tooltip(window_info_type& window, object_id tooltip, std::string_view text, pixel_rect rect);

}  // namespace sombrelk
