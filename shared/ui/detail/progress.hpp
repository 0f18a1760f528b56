#pragma once

// A small progress bar centred over the window that the user looks at. Its steps move it only on the GUI thread,
// where they also keep the windows alive; steps from other threads are ignored.

#include <string_view>

#include "ui/detail/window_record.hpp"

namespace sombrelk {

/// Where the bar stands: over the work area, over the focus window, or over a given window.
struct progress_place {
  enum class over_kind { work_area, focus_window, window } over = over_kind::work_area;
  const window_info_type* window = nullptr;
};

/// A bar from `minimum` to `maximum`, `width_percent` of the width of what it stands over; none without a backend.
window_id Y_open_progress_window(std::string_view caption, int width_percent, int minimum, int maximum,
                                 progress_place place = {});
void Y_progress_caption(std::string_view text, window_id bar);
/// Both act only on the GUI thread unless `any_thread`, and then let the waiting events through.
void Y_progress_step(window_id bar, bool any_thread = false);
void Y_progress_set_position(window_id bar, int position, bool any_thread = false);
/// Where the bar stands now.
int Y_progress_position(window_id bar);
void Y_close_progress_window(window_id bar);

}  // namespace sombrelk
