#include <algorithm>

#include "ui/colours.hpp"
#include "ui/contrast.hpp"
#include "ui/detail/table_drawing.hpp"
#include "ui/table/detail/table_engine.hpp"
#include "ui/window_registry.hpp"

namespace sombrelk {
namespace {

/// Pixels that a cell keeps free on each side of its text, so that the texts of neighbouring cells never touch.
constexpr std::int32_t cell_margin = 4;
constexpr std::string_view ellipsis = "\u2026";

drawing_backend* canvas() { return Y_table_canvas(); }

/// The longest start of `text` that, with an ellipsis after it, takes at most `room` pixels; an ellipsis alone when
/// nothing fits.
std::string shortened(window_info_type& window, std::string_view text, std::int32_t room) {
  std::vector<std::size_t> ends;  // the ends of the characters, in bytes
  for (std::size_t at = 1; at < text.size(); ++at)
    if ((static_cast<unsigned char>(text[at]) & 0xC0) != 0x80) ends.push_back(at);
  const auto width_with = [&](std::size_t end) {
    return genmenu_text_width(window, std::string(text.substr(0, end)) + std::string(ellipsis));
  };
  // The widths grow with the length, so the longest that fits is found by halving.
  std::size_t low = 0, high = ends.size();
  while (low < high) {
    const std::size_t middle = (low + high + 1) / 2;
    if (width_with(ends[middle - 1]) <= room)
      low = middle;
    else
      high = middle - 1;
  }
  std::string kept(low == 0 ? std::string_view() : text.substr(0, ends[low - 1]));
  while (!kept.empty() && kept.back() == ' ') kept.pop_back();
  return kept + std::string(ellipsis);
}

void remember_cell(genmenu_info_type& table, genmenu_drawn_cell drawn) {
  for (auto& kept : table.drawn_cells)
    if (kept.line == drawn.line && kept.cell.left == drawn.cell.left && kept.cell.right == drawn.cell.right) {
      kept = std::move(drawn);
      return;
    }
  table.drawn_cells.push_back(std::move(drawn));
}
surface_id surface_of(window_info_type& window) { return Y_table_surface(window); }

std::string_view trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

/// The lines of a list up to the end-of-list line, at most 24.
std::vector<std::string> listed_lines(const std::vector<std::string>& lines) {
  std::vector<std::string> shown;
  for (const std::string& line : lines) {
    if (line == genmenu_end_of_lines || line == "#dum#" || shown.size() == 24) break;
    shown.push_back(line);
  }
  return shown;
}

}  // namespace

const std::vector<genmenu_drawn_cell>& genmenu_drawn_cells(const window_info_type& window) {
  static const std::vector<genmenu_drawn_cell> none;
  return window.genmenu ? window.genmenu->drawn_cells : none;
}

std::int32_t genmenu_text_width(window_info_type& window, std::string_view text) {
  drawing_backend* drawing = canvas();
  if (!drawing || text.empty()) return 0;
  const bool heading = window.genmenu && window.genmenu->heading_font;
  return drawing->text_extent(Y_table_font(heading), text).x;
}

void genmenu_write_cell_text(window_info_type& window, bool frame, bool trim, std::int32_t value_kind,
                             std::int32_t width, std::int32_t x, std::int32_t line, std::int32_t alignment,
                             std::string_view text, bool selected, bool cursor) {
  genmenu_info_type* table = window.genmenu;
  drawing_backend* drawing = canvas();
  const surface_id surface = surface_of(window);
  if (!table || !drawing || surface == surface_id::none) return;
  std::string shown(trim ? trimmed(text) : text);
  if (!shown.empty() && shown.front() == '\1') shown.front() = ' ';
  table->cursor_corners[1].x = -100;
  const std::string given = shown;
  std::int32_t text_width = genmenu_text_width(window, shown);
  // A text that does not fit its cell shows how it begins, and an ellipsis says that it goes on.
  if (alignment != 3 && width > 2 * cell_margin && text_width > width - 2 * cell_margin) {
    shown = shortened(window, shown, width - 2 * cell_margin);
    text_width = genmenu_text_width(window, shown);
  }
  std::int32_t start = x + cell_margin;
  pixel_rect cell{x, (line - 1) * table->line_height, x + width, line * table->line_height};
  switch (alignment) {
    case 2:
      start = x + width - cell_margin - text_width;
      break;
    case 3:
      start = std::max(0, (window.client_rect.width() - text_width) / 2) + 1;
      cell = {start, cell.top, start + text_width, cell.bottom};
      break;
    case 6:
      start = x + (width - text_width) / 2;
      break;
    default:
      break;
  }
  const auto& colours = Y_table_colors().fontcolors[window.current_color_pair];
  Y_color ink = Y_night_color(colours[0]);
  Y_color paper = Y_night_color(colours[1]);
  if (selected) paper = Y_night_color(Y_mix_colors(Y_table_colors().hbbcolor, colours[1], 0.25));
  // The colours of a selection and of the cursor are mixed from others, which may leave too little contrast.
  if (selected || cursor) ink = Y_readable_ink(ink, paper);
  drawing->rectangle(surface, {.color = paper, .style = pen_style::invisible},
                     {.kind = brush_kind::solid, .color = paper}, cell);
  drawing->text(surface, Y_table_font(table->heading_font), ink, {start, cell.top}, text_anchor::top_left, shown,
                raster_mode::copy, cell);
  if (value_kind & 0x7) Y_table_indicators(window, value_kind & 0x7, line, x, -1);
  if (frame) Y_table_cell_frame(window, line, x, width, selected);
  remember_cell(*table, {.line = line,
                         .cell = cell,
                         .text_left = start,
                         .text_right = start + text_width,
                         .text = given,
                         .shown = shown,
                         .ink = ink,
                         .paper = paper,
                         .marked = selected || cursor});
}

void genmenu_write_line(window_info_type& window, std::int32_t line, std::int32_t column, menu_color_type colour,
                        std::string_view text, bool bold) {
  if (!window.genmenu) return;
  Y_select_color_pair(window, static_cast<int>(colour));
  Y_select_table_font(window, bold);
  Y_table_text(window, line, column, text);
  Y_select_table_font(window, false);
}

void genmenu_write_text(window_info_type& window, std::string_view text, const std::vector<std::string>* lines,
                        menu_color_type colour, std::int32_t& column, std::int32_t& line) {
  genmenu_info_type* table = window.genmenu;
  if (!table) return;
  const bool column_given = column != -1;
  const bool line_given = line != -1;
  if (!column_given) column = table->text_column;
  if (!line_given) line = table->text_line;
  const std::vector<std::string> shown = lines ? listed_lines(*lines) : std::vector<std::string>{};
  const std::int32_t needed = lines ? std::max<std::int32_t>(1, static_cast<std::int32_t>(shown.size())) : 1;
  if (!line_given && line + needed - 1 > table->screen_lines) {
    const std::int32_t excess = line + needed - 1 - table->screen_lines;
    genmenu_scroll_line_copies(window, 1, table->screen_lines, -excess);
    line -= excess;
  }
  if (!lines) {
    genmenu_write_line(window, line, column, colour, text);
    column += static_cast<std::int32_t>(text.size());
  } else {
    std::int32_t at = line;
    for (const std::string& entry : shown) {
      genmenu_write_line(window, at++, 1, colour, entry);
      column = 1 + static_cast<std::int32_t>(entry.size());
    }
    line = std::max(line, at - 1);
  }
  if (!column_given)
    table->text_column = column;
  else if (!line_given)
    table->text_line = line + 1;
  genmenu_redraw(*table);
}

void genmenu_scroll_line_copies(window_info_type& window, std::int32_t first, std::int32_t last, std::int32_t shift) {
  Y_lock_line_copies(true);
  for (regelcopie_type* copy : window.line_copies) {
    if (!copy || copy->row < first || copy->row > last) continue;
    copy->row += shift;
    if (copy->row < first || copy->row > last) copy->row = -1;
  }
  Y_lock_line_copies(false);
  if (window.genmenu && window.genmenu->highlight_line >= 0) window.genmenu->highlight_line += shift;
  Y_clear_table_window(window);
  Y_redraw_line_copies(window);
}

void genmenu_busy_step(window_info_type& window) {
  if (window_backend* backend = ui_backend()) backend->dispatch_pending();
  genmenu_info_type* table = window.genmenu;
  if (!table) return;
  static constexpr std::string_view spinner[] = {"|", "/", "-", "\\"};
  std::string_view shown = ".";
  const bool spinning = table->busy_character != 255;
  if (spinning) {
    table->busy_character = (table->busy_character + 1) % 4;
    shown = spinner[table->busy_character];
  }
  if (table->text_column > table->screen_columns && table->screen_columns > 0) {
    table->text_column = 1;
    ++table->text_line;
  }
  genmenu_write_line(window, std::max(1, table->text_line - 1), table->text_column, menu_color_type{5}, shown);
  if (!spinning) ++table->text_column;
  genmenu_redraw(*table);
}

void genmenu_clear_undo_tree(window_info_type* window) {
  for (; window; window = window->next_sibling) {
    if (window->genmenu) {
      window->genmenu->undo_stack.clear();
      window->genmenu->undo_position = 0;
    }
    genmenu_clear_undo_tree(window->first_child);
  }
}

void genmenu_start_timer(const genmenu_action_procedure& action, std::int32_t interval, std::int32_t identity) {
  genmenu_action_record record;
  if (identity > 0) record.number1 = identity;
  record.number2 = interval >> 16;
  record.number3 = interval & 0xFFFF;
  action(')', record);
}

}  // namespace sombrelk
