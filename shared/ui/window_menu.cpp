/*
 * Builds the window menu of a frame from a fixed table and carries out the commands it sends. A
 * command id is the menu's base plus the item's number, while the frame's child templates have a
 * range of their own, so the builder and the command handler must agree on both. Closing goes
 * through a query to the window's event procedure first, and choosing a template asks the frame's
 * procedure before a child opens.
 */
#include "ui/detail/window_menu.hpp"

#include <string>
#include <vector>

#include "base/text/translation.hpp"
#include "ui/backend.hpp"
#include "ui/menus.hpp"
#include "ui/window_open.hpp"
#include "ui/window_registry.hpp"
#include "ui/window_services.hpp"

namespace sombrelk {
namespace {

struct window_menu_item {
  std::uint8_t number;
  std::uint8_t parent;  ///< 0: the menu bar
  const char* text;
  const char* hint;
  const char* bitmap;
};

// A parent stands before its children, so its popup is appended before anything refers to it.
constexpr window_menu_item window_menu_items[] = {
    {1, 0, "&Window", "Opening and closing etc. of subwindows", ""},
    {2, 1, "&Open", "Open a new window", ""},
    {3, 1, "&Close", "Close active window", ""},
    {4, 1, "Close &All", "Close all windows", ""},
    {5, 1, "&Print", "Print active window content", "printbmp"},
    {6, 1, "&Default layout", "Give all windows their default location and size", ""},
    {7, 1, "&Exit", "Close this entire window", "exit"},
    {10, 0, "&Arrange", "Arrange sub windows, or redraw them", ""},
    {12, 10, "re&Draw", "Redraw all windows", ""},
    {21, 10, "&Cascade", "Re-arrange windows overlapping", ""},
    {22, 10, "&Horizontal", "Re-arrange windows horizontally", ""},
    {23, 10, "&Vertical", "Re-arrange windows vertically", ""},
};

// These three repeat numbers from the table above and must change together with it.
constexpr std::uint8_t open_item = 2;
constexpr std::uint8_t arrange_popup = 10;
constexpr std::uint8_t redraw_item = 12;

// Position of the template chosen last, 0 until the first choice. It is shared by all frames.
int child_template_number = 0;

bool has_templates(const Y_winopstart_opties_type& options) {
  for (int position = 1; position <= maximum_child_templates; ++position)
    if (!options.child_templates[position].name.empty()) return true;
  return false;
}

// The id follows the position, not the count of named templates: with only 1 and 3 named, the ids
// are first_template and first_template + 2. Y_frame_command relies on this to get the position
// back.
void append_templates(window_info_type& frame, const Y_winopstart_opties_type& options) {
  for (int position = 1; position <= maximum_child_templates; ++position) {
    const std::string& name = options.child_templates[position].name;
    if (name.empty()) continue;
    std::int32_t id = window_command::first_template - 1 + position;
    Y_append_menu_item(&frame, &frame, id, window_command::base + open_item, name, "", "");
  }
}

/// The direct children of the frame, in the order of its list, taken before any of them goes.
std::vector<window_info_type*> children_of(window_info_type& frame) {
  std::vector<window_info_type*> children;
  for (auto* child = frame.first_child; child; child = child->next_sibling) children.push_back(child);
  return children;
}

// The answer starts at 1, so a procedure that leaves it alone agrees; any other value keeps the
// window open.
bool agrees_to_close(window_info_type& window) {
  std::int32_t answer = 1;
  call_window_event_procedure(window, Y_event_type::Y_ev_close_query, 0, 0, 0, 0, answer);
  return answer == 1;
}

// Null when the active window is not a direct child of this frame, such as a window nested deeper.
window_info_type* active_child(window_info_type& frame) {
  window_info_type* active = Y_find_window_by_handle(Y_active_hwnd());
  return active && active->parent == &frame ? active : nullptr;
}

// Halves round up for positive sizes: 50 percent of 333 is 166.5 and gives 167.
int rounded_part(int size, int percent) { return mul_div(size, percent, 100); }

void place_by_default(window_info_type& frame) {
  window_backend* backend = ui_backend();
  if (!backend) return;
  const pixel_rect client = backend->child_area(frame.hwnd);
  const int width = client.width();
  const int height = client.height();
  for (window_info_type* child : children_of(frame)) {
    const Y_winopstart_opties_type* options = child->start_options;
    // A child without options or without a positive right edge has no default place and stays
    // where it is.
    if (!options || options->x2_percent <= 0) continue;
    // The percentages count up from the bottom and pixels down from the top, so y2 gives the top
    // edge. In an area 600 high, y1 = 0 and y2 = 50 give top 300 and bottom 600.
    backend->set_geometry(child->hwnd,
                          {rounded_part(width, options->x1_percent), rounded_part(height, 100 - options->y2_percent),
                           rounded_part(width, options->x2_percent), rounded_part(height, 100 - options->y1_percent)});
  }
}

void open_from_template(window_info_type& frame, int position, std::int32_t& result) {
  // Set before the event, so that the procedure can already ask Y_child_template_number which
  // template was chosen.
  child_template_number = position;
  result = 1;
  // A reference, so changes that the procedure makes to this template still count when the window
  // opens.
  const child_template_type& chosen = frame.start_options->child_templates[position];
  call_window_event_procedure(frame, Y_event_type::Y_ev_template_chosen, chosen.event_value, 0, 0, 0, result);
  // Any answer but 1 cancels the opening, and the caller gets that answer in its result.
  if (result != 1) return;
  window_info_type* opened = nullptr;
  Y_open_window(static_cast<Y_window_type>(chosen.kind), &frame, 4, 0, 0, 0, 0, chosen.window_options, 0, chosen.name,
                nullptr, opened, frame.event_procedure);
}

}  // namespace

void Y_append_window_menu(window_info_type& frame, const Y_winopstart_opties_type& options) {
  const auto left_out = [&](std::uint8_t number) { return options.window_menu_left_out.contains(number); };
  // With cascade and both tilings left out, the Arrange popup is dropped as well, and Redraw moves
  // to the menu bar because its parent is gone.
  const bool no_arrange = left_out(21) && left_out(22) && left_out(23);
  const bool templates = has_templates(options);
  for (const window_menu_item& item : window_menu_items) {
    if (left_out(item.number) || (item.number == arrange_popup && no_arrange)) continue;
    std::int32_t id = window_command::base + item.number;
    std::int32_t parent = item.parent == 0 ? menu_bar_popup : window_command::base + item.parent;
    if (item.number == redraw_item && no_arrange) parent = menu_bar_popup;
    Y_append_menu_item(&frame, &frame, id, parent, translate(item.text, "menu item"), translate(item.hint),
                       item.bitmap);
    // The templates hang under the Open item, so they follow as soon as it has been appended.
    if (item.number == open_item && templates) append_templates(frame, options);
  }
}

int Y_child_template_number() { return child_template_number; }

// Returns true for a command of this menu even when there was nothing to do or a window refused,
// and false for one that it does not know. Only a template choice changes the result.
bool Y_frame_command(window_info_type& frame, std::int32_t command, std::int32_t& result) {
  window_backend* backend = ui_backend();
  using namespace window_command;
  switch (command) {
    case close:
      if (window_info_type* child = active_child(frame); child && agrees_to_close(*child)) {
        Y_close_window(*child);
        Y_set_active_hwnd(window_id::none);
      }
      return true;
    case close_all:
      for (window_info_type* child : children_of(frame))
        if (agrees_to_close(*child)) Y_close_window(*child);
      Y_set_active_hwnd(window_id::none);
      return true;
    case print:
      // Unlike close, this takes the active window even when it is not a child of the frame.
      if (window_info_type* shown = Y_find_window_by_handle(Y_active_hwnd())) {
        std::int32_t ignored = 0;
        call_window_event_procedure(*shown, Y_event_type::Y_ev_print, 0, 0, 0, 0, ignored);
      }
      return true;
    case default_layout:
      place_by_default(frame);
      return true;
    case exit:
      frame.close_allowed = true;
      if (agrees_to_close(frame)) Y_close_window(frame);
      return true;
    case redraw:
      // Goes through the registered windows, not just the children of this frame.
      if (backend) Y_for_each_window([&](window_info_type& window) { backend->invalidate(window.hwnd, std::nullopt); });
      return true;
    case cascade:
      if (backend) backend->cascade(frame.hwnd);
      return true;
    case tile_horizontally:
    case tile_vertically:
      if (backend) backend->tile(frame.hwnd);
      return true;
    default:
      break;
  }
  // Undoes the numbering of append_templates: first_template + 2 gives position 3.
  const int position = command - first_template + 1;
  // The range is tested before the position is used as an index. An unnamed template has no menu
  // item, so its id counts as unknown.
  if (position >= 1 && position <= maximum_child_templates && frame.start_options &&
      !frame.start_options->child_templates[position].name.empty()) {
    open_from_template(frame, position, result);
    return true;
  }
  return false;
}

}  // namespace sombrelk
