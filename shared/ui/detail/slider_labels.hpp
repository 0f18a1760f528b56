#pragma once

// The texts that a slider's window shows at the two ends of its slider: the low end's at the bottom of a vertical
// slider and at the left of a horizontal one, the high end's at the other. The slider keeps the rest of the window.

#include "ui/backend.hpp"
#include "ui/detail/window_record.hpp"

namespace sombrelk {

/// Where the control of a window of `size` pixels goes: the whole window, less a band at each end of a slider that
/// has end texts.
pixel_rect Y_control_area(const window_info_type& window, pixel_point size);

/// Places the window's control again in what its end texts leave, after they changed.
void Y_refit_control(window_info_type& window);

/// Draws the end texts of a slider in their bands of the window's image; nothing for another window.
void Y_draw_slider_labels(window_info_type& window);

}  // namespace sombrelk
