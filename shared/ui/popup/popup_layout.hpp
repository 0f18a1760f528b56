#pragma once

// The layout of a popup dialog: where each line's controls go, how large the dialog is and where its buttons stand. It
// needs no screen: everything is in dialog units.

#include <string>
#include <vector>

#include "ui/backend.hpp"
#include "ui/popup/popup_lines.hpp"

namespace sombrelk {

/// Identities of the button row, and the offset of an edit line's label from its box.
inline constexpr int popup_ok_button = 1;
inline constexpr int popup_cancel_button = 2;
inline constexpr int popup_undo_button = 5;
inline constexpr int popup_label_offset = 5000;

/// Initial focus: a line number from 1, or one of these.
inline constexpr int focus_automatic = -1;       ///< the first checked radio button or check box
inline constexpr int focus_dialog_default = -2;  ///< the first control in tab order
inline constexpr int focus_ok_button = -3;

struct popup_page_options {
  std::string titel;
  bool cancel_allowed = false;
  bool with_buttons = true;
  bool proportional_font = true;
  bool has_tabs = false;
  int focus_line = focus_dialog_default;
  std::int32_t background_colour = -1;  ///< -1: the toolkit's
  int width = -1;                       ///< -1: from the lines
  int height = -1;
};

struct popup_page_layout {
  dialog_spec dialog;  ///< the controls, with the dialog's size in dialog units
  int line_count = 0;  ///< lines taken part, before the first `popup_end`
  int focus_line = focus_dialog_default;
  bool has_input = false;         ///< a line that the user can change
  std::size_t template_size = 0;  ///< the bytes that the dialog's template takes
};

/// Lays the page out. It writes the computed fields of the lines (`text_length`, `group_number`, `control_id`,
/// the automatic positions and sizes, and an edit line's trimmed value).
popup_page_layout lay_out_popup(popup_menu_schema& lines, const popup_page_options& options);

}  // namespace sombrelk
