#pragma once

// What a table window shows: its cells as the table last drew them.

#include <cstdint>
#include <string>
#include <vector>

#include "ui/backend.hpp"

namespace sombrelk {

struct window_info_type;

/// A cell as the table last drew it: its rectangle, and the text it shows with the span that text takes.
struct genmenu_drawn_cell {
  std::int32_t line = 0;
  pixel_rect cell;
  std::int32_t text_left = 0;
  std::int32_t text_right = 0;
  std::string text;   ///< as the owner gave it
  std::string shown;  ///< as it is drawn: the text, or its start and an ellipsis where the cell is too narrow
  Y_color ink = 0;
  Y_color paper = 0;
  bool marked = false;  ///< selected, or under the cursor
};

/// The cells of the window's last drawing, each once; none for a window without a table.
const std::vector<genmenu_drawn_cell>& genmenu_drawn_cells(const window_info_type& window);

}  // namespace sombrelk
