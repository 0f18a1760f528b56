#pragma once

// Binary data inside XML text: Base64 with the standard alphabet and padding.

#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace sombrelk {

constexpr std::size_t base64_encoded_length(std::size_t bytes) { return (bytes + 2) / 3 * 4; }

/// The most bytes that so many characters can stand for.
constexpr std::size_t base64_decoded_length(std::size_t characters) { return (characters + 3) / 4 * 3; }

inline constexpr unsigned base64_not_a_letter = 64;

/// 0 to 63 for a letter of the alphabet, else `base64_not_a_letter`; "=" is no letter.
unsigned base64_char_value(char character);

/// The number of letters that the text starts with.
std::size_t base64_text_length(std::string_view text);

std::string xml_base64_encode_string(std::string_view bytes);

/// Encodes a text of `unit_size`-byte units (2 for UTF-16) up to its first zero unit.
std::string xml_base64(std::string_view text, std::size_t unit_size);

/// Decodes up to the first character that is no letter.
std::string xml_base64_decode(std::string_view text);

/// Hands the text to `deliver` in lines of 80 characters, padding included.
void xml_base64_lines(std::string_view text, const std::function<void(std::string_view)>& deliver);

/// Copies `text` into `buffer` at `position`, and advances that. A buffer that is too small is a program error.
void xml_append_text_to_buffer(std::span<char> buffer, std::size_t& position, std::string_view text);

}  // namespace sombrelk
