#pragma once

#include <string>
#include <string_view>

#include "base/text/text_buffer.hpp"

namespace sombrelk {

/// The bytes with which a UTF-8 file may begin.
inline constexpr std::string_view utf8_signature = "\xEF\xBB\xBF";

/// The ANSI code page is the Western one, 1252, in which the older files were written.
enum class code_page { ansi = 0, utf8 = 65001 };

/// UTF-8, unless the external variable "ANSIcharset" is set and the text is not valid as UTF-8.
code_page code_page_of_text(std::string_view text);
code_page code_page_of_buffer(const char_buffer& buffer);

/// The text, up to its first NUL, as UTF-16. What its code page cannot read becomes the replacement character.
std::u16string ansi_to_text(std::string_view text);

/// A lone surrogate becomes the replacement character.
std::string wide_to_utf8(std::u16string_view text);

/// A wide buffer that is one longer and holds the decoded text; absent for an absent buffer.
wide_buffer buffer_to_wide_buffer(const char_buffer& utf8buffer);
/// Stores the text and a terminator. False, with the buffer as it was, when they do not fit.
bool wide_buffer_to_utf8_buffer(const wide_buffer& unicode, char_buffer& utf8buffer);

/// The character cells that a text takes: its UTF-16 units, with ideographs counted twice when the language is Chinese.
int display_width(std::string_view text);

/// How many bytes are below 128.
size_t count_ascii_bytes(std::string_view text);
/// Whether some byte lies outside 32..126.
bool has_non_printable_bytes(std::string_view text);

}  // namespace sombrelk
