#pragma once

// The formatting primitives of printed output. Each acts on every output of the running job in one call: a control
// text in the RTF stream, a change of font, pen or colour or a drawing on the device page, and, for the characters
// that stand for text, the ASCII and tab-separated copies.

#include <cstdint>
#include <string>
#include <string_view>

#include "output/job/detail/print_job.hpp"

namespace sombrelk {

enum class PRS_attribute_kind : std::uint8_t {
  underline,
  bold,
  italic,
  superscript_char,
  subscript_char,
  degree_sign,
  squared_sign,
  cubed_sign,
  infinity_sign,
  page_number,
  tab_left,
  tab_centre,
  tab_right,
  tab_decimal,
  paragraph_reset,
  suspend_output,
  font_size,
  colour,
  tab_char,
};

/// Applies one attribute code; a code above 18 does nothing.
void PRS_attribute(int code, int value);
inline void PRS_attribute(PRS_attribute_kind code, int value) { PRS_attribute(static_cast<int>(code), value); }

void PRS_bold(bool on);
void PRS_italic(bool on);
/// `kind` 1 single, 2 double, 3 thick; another kind raises `ExcepUser`.
void PRS_underline(bool on, int kind);
/// Characters per line; fonts never grow beyond 80 a line unless developer mode is on.
void PRS_font_size(int characters_per_line);
/// A colour number 0..18 of the colour table; 18 is the user's own colour.
void PRS_colour(int colour_code);
void PRS_reset_paragraph();
/// Defines a tab stop; `relative` adds the position of the last stop.
void PRS_set_tab(tab_kind kind, int position, bool relative);
/// Enters the next tab field of the line and positions it for `text`; prints `text` when `print`.
void PRS_next_tab(std::string_view text, bool underline, bool print);
void PRS_print_at_tab(std::string_view text);
void PRS_print_at_tab_underlined(std::string_view text, bool underline);
/// Prints each character raised (or lowered, with `subscript`).
void PRS_print_scripted(std::string_view text, bool subscript);
/// A horizontal line from column to column, `thickness` in tenths of a millimetre.
void PRS_line(int from_column, int to_column, int thickness, bool below_text, PRS_line_style style);

/// Prints one character raised or lowered.
void superscript_teken(bool superscript, std::string_view text);
/// The device font follows the working font.
void wijzig_dcfont();

/// How many characters of a text stand left of a decimal tab stop.
std::size_t decimal_tab_split(std::string_view text);

/// `column` characters in twips at the current font size.
int PRS_column_twips(int column);

/// The colours that the RTF colour table lists first: the framework's colours 0 to 17, then the user's own.
rgb_colour PRS_palette_colour(int colour_code);
inline constexpr int palette_colours_in_rtf = 18;

}  // namespace sombrelk
