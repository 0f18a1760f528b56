#pragma once

// Running popup dialogs: the entry points through which every module asks the user for values, shows long text
// lists and lets the user choose a line. They run on the GUI thread; without a backend nothing is shown, a dialog
// counts as cancelled and a choice as none.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ui/popup/popup_layout.hpp"

namespace sombrelk {

/// Popup dialogs nest, a callback opening another, this deep.
inline constexpr int maximum_popup_nesting = 24;

struct Y_popup_parameters_type {
  popup_menu_schema* lines = nullptr;
  std::string titel;
  bool cancel_allowed = false;
  bool measure_only = false;  ///< lay out only, and give the size in `result_width` and `result_height`
  bool proportional_font = true;
  int focus_line = focus_dialog_default;
  std::int32_t background_colour = -1;
  bool with_buttons = true;
  int result_width = 0;
  int result_height = 0;
  window_id owner = window_id::none;  ///< none: `Y_owner_window`
};

/// Runs the dialog of one page; true when confirmed (always, with `measure_only`).
bool Y_popup_menu_execute(Y_popup_parameters_type& parameters);

/// Runs the dialog on a copy of `lines` and copies every line back; `cancelled` when it was not confirmed, and then
/// the lines keep the values they had.
void Y_popup_menu(std::string_view titel, popup_menu_schema& lines, bool cancel_allowed, bool proportional_font,
                  bool& cancelled);

/// A text of several lines in a read-only box of `width` characters and `height` lines; nothing for an empty text.
void Y_popup_text_list(std::string_view titel, std::string_view text, int width, int height);
/// Shows and edits `buffer` in place.
void Y_popup_text_buffer(std::string_view titel, char_buffer* buffer, int width, int height);
void Y_popup_text_buffer_readonly(std::string_view titel, char_buffer* buffer, int width, int height);

/// The chosen line of `lines` (from 1, 0 for none) and how the choice ended.
struct popup_choice_result {
  int chosen = 0;
  int code = 0;  ///< 0 chosen or the menu closed; 3 the list was closed by "&IGNORE" or its close box
};

/// A choice among lines: a popup menu for up to 20 lines where the backend has menus, a list dialog otherwise.
popup_choice_result Y_popup_choice_among(std::string_view titel, std::span<const std::string> lines, int preselected,
                                         bool force_list);

/// The texts of a choice menu: a leading " ", "L" or "R" and its blanks come off when every line has one, "L" and
/// "R" say which mouse button, and the first character becomes the key letter where that can be.
std::vector<std::string> choice_menu_texts(std::span<const std::string> lines);

/// While a dialog runs, replaces the caption of a line's control (the label of an edit line).
void Y_set_popup_line_text(window_id dialog, popup_menu_regel_type& line, std::string_view text);

/// While a dialog runs, shows the line's control in the line's present `text_colour` and `background_colour`, as a
/// callback that changed them asks.
void Y_popup_refresh_line(window_id dialog, const popup_menu_regel_type& line);

/// Opens (`show`) or closes a notice: a modeless box with one line of text for each line of `text`. The box is
/// kept in `notice`.
void Y_text_window(window_id& notice, bool show, std::string_view title, std::string_view text);

}  // namespace sombrelk
