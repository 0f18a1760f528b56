#pragma once

// Drawing a recorded page on a surface of the window framework's backend. Printers and the preview both draw their
// pages through this, so the preview shows what the printer gets.

#include "output/job/detail/display_list.hpp"
#include "ui/backend.hpp"

namespace sombrelk {

/// Where a page lands on a surface: the page's pixel (x, y) goes to (left + x * scale, top + y * scale).
struct page_placement {
  int left = 0;
  int top = 0;
  double scale = 1;
};

void PRS_replay_page(drawing_backend& backend, surface_id surface, const recorded_page& page,
                     const page_placement& at = {});

/// The backend's font for a font of the output, `scale` times as high.
font_spec PRS_font_spec(const page_font& font, double scale = 1);

}  // namespace sombrelk
