#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tessovex {

inline constexpr char16_t replacement_character = 0xFFFD;

inline std::u16string_view text_or_empty(const char16_t* text) { return text ? text : u""; }

/// Both convert up to the first zero, and give U+FFFD for what is not valid.
std::string utf16_to_utf8(std::u16string_view text);
std::u16string utf8_to_utf16(std::string_view text);

/// Takes the first character off a text that is not empty. Half a surrogate pair gives U+FFFD.
char32_t take_character(std::u16string_view& text);
void append_character(std::u16string& text, char32_t character);

/// The line ends of our text files: a carriage return before every line feed.
std::string with_crlf(std::string_view text);

/// Seconds since 1970 (UTC) in local time, as 2019-03-01T14:05:09. Throws `std::invalid_argument` if there is none.
std::string iso_time_text(int64_t seconds);

/// Copies a field that is padded with blanks as a zero-terminated text without them, cut to fit the target.
void copy_fixed_field(const char* source, size_t source_length, char* target, size_t target_size);

}  // namespace tessovex
