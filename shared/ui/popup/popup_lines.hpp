#pragma once

// The lines of a popup dialog. A caller fills an array of lines, each naming a control, and the popup engine lays
// them out, runs the dialog and leaves the edited values in the lines. Positions and sizes are dialog units; lines,
// items and selections count from 1.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "base/text/text_buffer.hpp"
#include "compat/program/file_time.hpp"
#include "compat/values/arrays.hpp"
#include "ui/backend.hpp"

namespace sombrelk {

enum class popup_menu_data_type : std::uint8_t {
  popup_edit,      ///< a label and a one-line edit box
  popup_radio,     ///< a radio button; those of one group exclude each other
  popup_check,     ///< a check box
  popup_listbox,   ///< a list with a vertical scroll bar
  popup_combobox,  ///< a drop-down list
  popup_text,      ///< static text
  popup_pushbutton,
  popup_icon,
  popup_groupbox,
  popup_separator,  ///< an etched horizontal line
  popup_multiline,  ///< lines of text over the line's `buffer`
  popup_date,       ///< a date picker
  popup_end,        ///< the lines end here
};

enum class popup_text_align : std::uint8_t { align_left, align_centre, align_right, align_default };

struct popup_menu_regel_type;
using popup_menu_schema = Array<popup_menu_regel_type>;
using listbox_strings_array = Array<std::string>;
struct Y_popup_internal_tabblad_type;

/// What a line's callback is told: the control that the user worked, or that the controls are being filled.
struct popup_action {
  window_id dialog = window_id::none;
  int control = 0;
  control_notification what = control_notification::clicked;
  bool filling = false;
};

/// A line's callback: the line number (-1 for the call at start, with no lines), the lines and what happened. A
/// first callback that answers -1 keeps the dialog from handling the user's action itself.
using popup_callback = std::function<std::int32_t(int line, popup_menu_schema* lines, const popup_action& action)>;

struct popup_menu_callbacks_class {
  bool also_on_fill = false;  ///< the callbacks are also called while the controls are filled
  popup_callback before_action;
  bool before_at_start = false;  ///< called once when the dialog is refreshed, with line -1
  popup_callback after_action;
  bool after_at_start = false;
};

/// The text that ends an item list before the list's end.
inline constexpr std::string_view end_of_items = "\x01end";

struct popup_menu_regel_type {
  std::string text;   ///< the label or caption; the icon's name for `popup_icon`
  std::string value;  ///< the value of an edit line; the display format of a date line
  popup_menu_data_type data_type = popup_menu_data_type::popup_end;
  std::int32_t max_length = 0;  ///< characters of an edit value
  std::int32_t selected_item = 0;
  bool closes_dialog = true;  ///< a push button that ends the dialog as confirmed
  bool checked = false;       ///< a radio button or check box; a date is set; a multi-line box has been filled
  bool group_start = false;
  bool closes_group_box = false;  ///< the last line inside the current group box
  bool changed = false;           ///< set by the dialog when the user changed the control
  bool read_only = false;
  bool password = false;
  bool icon_sized = false;
  bool value_at_label = false;
  std::shared_ptr<listbox_strings_array> items;  ///< shared with copies of the line
  std::shared_ptr<char_buffer> buffer;           ///< the text of a multi-line line, shared with copies of the line
  popup_text_align align = popup_text_align::align_default;
  FILETIME date;
  std::int32_t user_value = 0;
  StaticArray<std::int32_t, 1, 15>
      deze_regel_enables_andere_regel;  ///< +n: enables line n while checked; -n: while not
  std::int32_t x = -1;
  std::int32_t y = -1;
  std::int32_t width = -1;
  std::int32_t height = -1;
  std::int32_t value_width = -1;
  std::shared_ptr<popup_menu_callbacks_class> callbacks;
  std::int32_t text_colour = -1;        ///< 0xBBGGRR; -1 the toolkit's
  std::int32_t background_colour = -1;  ///< 0xBBGGRR; -1 the toolkit's, the dialog showing through
  // Computed by the layout, and used by the dialog.
  std::int32_t text_length = 0;
  std::int32_t group_number = 0;
  std::int32_t control_id = 0;
  std::int32_t saved_selection = -1;  ///< the selection of a list, kept while it is disabled; -1 none
  bool flag_a = false;
  bool value_differs = false;
  Y_popup_internal_tabblad_type* tab = nullptr;
};

/// Lines 1 to `count`, all `popup_end`.
popup_menu_schema ywin_new_array_1_to_n(int count);

/// The number of lines before the first `popup_end`.
int popup_line_count(const popup_menu_schema& lines);

}  // namespace sombrelk
