#pragma once

// The small window that a print pass shows while it runs: "Page" and the number of pages it has started. It needs the
// window framework's backend; without one there is none, and the pass prints all the same.

#include "ui/backend.hpp"

namespace sombrelk {

/// Opens the window over the program's main window; none without a backend.
window_id PRS_open_progress_window();
/// Counts one more page in the window, if it is still open.
void PRS_progress_window_page(window_id window);
/// Closes the window if it is still open; the user may have closed it already.
void PRS_close_progress_window(window_id& window);

/// The identity of the control that shows the count.
inline constexpr int progress_page_control = 12;

}  // namespace sombrelk
