#pragma once

// Texts to and from the clipboard: the plain text, and beside it an extra text in the family's own format, so that a
// paste between the family's programs can bring back more than what is seen. Both are UTF-8 both ways.

#include <optional>
#include <string>
#include <string_view>

#include "base/text/text_buffer.hpp"

namespace sombrelk {

void Y_copy_to_clipboard(std::string_view text, std::string_view extra_text);
void Y_copy_text_to_clipboard(std::string_view text);
/// The texts of the buffers up to their first NUL.
void Y_copy_buffers_to_clipboard(const char_buffer& text, const char_buffer& extra);

struct clipboard_texts {
  std::optional<std::string> text;        ///< none when the clipboard holds no text
  std::optional<std::string> extra_text;  ///< none when it holds none in the family's format
};
clipboard_texts Y_paste_from_clipboard();
std::optional<std::string> Y_paste_text_from_clipboard();

}  // namespace sombrelk
