#pragma once

// Texts in memory are UTF-8. These are the ways in which bytes from outside become such a text, and back.

#include <cstddef>
#include <string>
#include <string_view>

namespace sombrelk {

inline constexpr char32_t replacement_character = 0xFFFD;

struct utf8_character {
  char32_t code;       ///< `replacement_character` when not `valid`
  std::size_t length;  ///< its bytes; when not `valid`, those that could still have begun a character, at least 1
  bool valid;
};

/// `first_character`, where the first byte is beyond ASCII.
utf8_character first_wide_character(std::string_view bytes);

/// The character at the front of `bytes`, which is not empty. Overlong forms and surrogates are not valid.
inline utf8_character first_character(std::string_view bytes) {
  const auto lead = static_cast<unsigned char>(bytes.front());
  return lead < 0x80 ? utf8_character{lead, 1, true} : first_wide_character(bytes);
}

/// The front of `text`, of at most `count` characters.
std::string_view first_characters(std::string_view text, std::size_t count);

void append_utf8(std::string& text, char32_t code);

bool is_valid_utf8(std::string_view bytes);

/// `bytes` with U+FFFD in place of every sequence that is not UTF-8.
std::string repaired_utf8(std::string_view bytes);

/// `bytes` as they are when they are UTF-8, and otherwise all of them read as ISO 8859-1.
std::string from_utf8_or_latin1(std::string_view bytes);

/// One byte to a character: ISO 8859-1, with "?" for what it lacks.
std::string to_latin1(std::string_view text);

}  // namespace sombrelk
