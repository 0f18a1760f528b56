#pragma once

// One operation for the controls of the framework's windows: list and combo boxes, edits, tree views, sliders and
// buttons. Positions are 1-based, as modules count; the framework turns them into the controls' own.

#include <cstdint>
#include <string_view>

#include "ui/detail/window_record.hpp"

namespace sombrelk {

enum class control_operation : std::uint8_t {
  append_item,            ///< `text`
  insert_item,            ///< `text` at position a
  delete_item,            ///< at position a
  clear_items,            ///< all of them
  select_item,            ///< position a; 0 clears the selection
  selected_item,          ///< result: the position selected, 0 for none
  selected_items,         ///< a: an `Array<std::int32_t>*` from 1 filled with the positions; result: how many
  set_item_selected,      ///< select (a not 0) or deselect (a 0) position b of a list with several selections
  scroll_to_item,         ///< position a becomes the first shown
  set_tab_stops,          ///< a stops, b: a `StaticArray<std::int32_t, 1, 25>*` in characters
  set_horizontal_extent,  ///< a pixels, or the width of `text` and 5
  set_text,               ///< `text`
  get_text,               ///< result: a `const std::string*`, valid until the thread's next call
  select_text,            ///< characters a to b of an edit
  insert_tree_item,       ///< `text` under item a (0: the top level), last (b 0), first (b -1) or after item b
  delete_tree_item,       ///< item a, with its children
  clear_tree,
  set_tree_item_text,   ///< of item a, bold when b is 1
  expand_tree_item,     ///< item a: collapse when b is -1, else expand
  select_tree_item,     ///< item a
  selected_tree_item,   ///< result: the item, 0 for none
  show_tree_item,       ///< scroll item a into view
  set_slider_minimum,   ///< a
  set_slider_maximum,   ///< a
  set_first_label,      ///< `text`, shown by the window
  set_second_label,     ///< `text`
  set_slider_position,  ///< a; a vertical slider has its maximum at the top
  focus_and_check,      ///< the parent takes the focus, then the button is checked
  focus_and_uncheck,
  set_caption,  ///< `text`
  unused_30,
  set_button_bitmap,  ///< a: a `Y_bitmap_type*`
  send_command,       ///< the command (a, b) to the window itself
  broadcast,          ///< (a, b) to every program of the family; needs no control
};

/// Carries out `operation` on `control`'s control. Without a control only `broadcast` does anything; an operation
/// that does not apply to the control's kind gives 0 and does nothing.
std::intptr_t Y_control_message(window_info_type* control, control_operation operation, std::intptr_t a,
                                std::intptr_t b, std::string_view text);

}  // namespace sombrelk
