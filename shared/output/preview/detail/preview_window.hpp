#pragma once

// The preview window: the recorded pages of a job, one at a time, in a window of its own with its own event loop. Its
// menu pages through them, copies one page or all of them to the clipboard, and can ask the job to print. One preview
// runs at a time, on the GUI thread, and its owner takes no input while it runs.

#include <cstdint>

#include "output/job/detail/page_replay.hpp"
#include "output/job/detail/print_job.hpp"
#include "ui/window_registry.hpp"

namespace sombrelk {

/// The commands of the preview's menu.
namespace preview_command {
inline constexpr std::int32_t previous = 100;
inline constexpr std::int32_t next = 101;
inline constexpr std::int32_t print_and_quit = 104;
inline constexpr std::int32_t quit = 105;
inline constexpr std::int32_t go_to_page = 106;
inline constexpr std::int32_t copy_page_rtf = 201;
inline constexpr std::int32_t copy_page_text = 202;
inline constexpr std::int32_t copy_page_tabbed = 203;
inline constexpr std::int32_t copy_page_image = 204;
inline constexpr std::int32_t copy_all_rtf = 211;
inline constexpr std::int32_t copy_all_text = 212;
inline constexpr std::int32_t copy_all_tabbed = 213;
}  // namespace preview_command

/// Shows the job's recorded pages over `window` (or the screen's work area for none) and returns when the preview is
/// closed; the job's `print_requested` tells whether the user asked to print. Nothing is shown without a backend that
/// draws and has menus, or without pages.
void PRS_show_preview(PRS_job_state& job, window_info_type* window);

/// While a preview runs: the page shown (from 1), its window (null when none runs) and the part of it that shows the
/// page.
int PRS_preview_current_page();
window_info_type* PRS_preview_window();
window_info_type* PRS_preview_page_window();
/// The sheet as the view shows it now, and where the page's text lies on it.
pixel_rect PRS_preview_sheet();
page_placement PRS_preview_page_placement();
/// The scroll position of the page, pixels from its top, and the most it can take.
int PRS_preview_scroll_position();
int PRS_preview_scroll_maximum();

/// Makes page `n` current: its title, menu and scroll position follow.
void PRS_preview_show_page(int n);

/// Asks for a page number, starting at `page`; false when the user cancelled.
bool PRS_preview_ask_page(int& page);

}  // namespace sombrelk
