#pragma once

// The options with which a window is opened. The opener owns them; the window keeps a pointer.

#include <cstdint>
#include <string>

#include "compat/values/arrays.hpp"
#include "compat/values/sets.hpp"
#include "ui/detail/handles.hpp"

namespace sombrelk {

inline constexpr int position_not_given = -10000;
inline constexpr int maximum_child_templates = 100;
inline constexpr int maximum_toolbar_buttons = 30;

/// A kind of child window that a multi-window frame offers under "&Open".
struct child_template_type {
  std::string name;  ///< empty: not offered
  std::uint8_t kind = 0;
  std::int32_t event_value = 0;
  std::uint32_t window_options = 0;
};

/// A button of a window's toolbar.
struct toolbar_button_declaration {
  std::int32_t command = 0;
  bool has_bitmap = false;
  Y_color mask_colour = 0;
  std::string text;
  const std::string* help_text = nullptr;
  std::string bitmap_name;  ///< base name of the button's picture
};

struct Y_winopstart_opties_type {
  std::int32_t text_colour = -1;  ///< a colour number; -1: the default
  int x1_percent = 0;             ///< the normal placement inside a frame, per cent of its usable area
  int y1_percent = 0;
  int x2_percent = 0;
  int y2_percent = 0;
  int left = position_not_given;  ///< pixels; `position_not_given` leaves it to the placement rule
  int top = position_not_given;
  int width = position_not_given;
  int height = position_not_given;
  int margin_left = 0;  ///< of a frame's usable area, pixels
  int margin_bottom = 0;
  int margin_right = 0;
  int margin_top = 0;
  Y_color background_color = 16777215;  ///< of list and combo boxes; white
  StaticArray<child_template_type, 1, maximum_child_templates> child_templates;
  bool opening = false;
  StaticArray<toolbar_button_declaration, 1, maximum_toolbar_buttons> toolbar_buttons;
  int toolbar_button_count = 0;
  bool window_menu = false;                   ///< a multi-window frame gets its window menu
  Set_ct<std::uint8_t> window_menu_left_out;  ///< numbers of window-menu items not to add
  bool use_parent_event_procedure = false;
  bool fixed_position = false;  ///< the window cannot be moved by its caption
};

}  // namespace sombrelk
