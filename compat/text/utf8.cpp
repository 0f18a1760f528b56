/*
 * Decodes, checks and converts UTF-8 one character at a time. The loops ask `first_character` for
 * a code and a length, then drop that many bytes; the length is at least 1 even for bad input, so
 * they always end. Encoding goes through `append_utf8`.
 */
#include "compat/text/utf8.hpp"

#include <cstdint>
#include <cstring>

namespace sombrelk {
namespace {

/// Most text is ASCII, which can be passed eight bytes at a time.
void skip_ascii_words(std::string_view& bytes) {
  for (std::uint64_t word = 0; bytes.size() >= sizeof word; bytes.remove_prefix(sizeof word)) {
    std::memcpy(&word, bytes.data(), sizeof word);
    // The mask picks the top bit of each byte, so byte order does not matter. The word is left
    // unskipped for the caller to decode.
    if (word & 0x8080'8080'8080'8080) return;
  }
}

}  // namespace

utf8_character first_wide_character(std::string_view bytes) {
  const auto lead = static_cast<unsigned char>(bytes.front());
  // 0x80 to 0xBF only continue a character, 0xC0 and 0xC1 could only begin overlong forms, and
  // leads above 0xF4 exceed U+10FFFF.
  if (lead < 0xC2 || lead > 0xF4) return {replacement_character, 1, false};

  const std::size_t length = lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
  // Narrowing the second byte shuts out overlong forms, surrogates and what lies beyond U+10FFFF.
  unsigned lowest = lead == 0xE0 ? 0xA0 : lead == 0xF0 ? 0x90 : 0x80;
  unsigned highest = lead == 0xED ? 0x9F : lead == 0xF4 ? 0x8F : 0xBF;
  // Keeps the payload bits of the lead. For E2 82 AC the code grows from 0x2 to 0x82 to 0x20AC.
  char32_t code = lead & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    // A missing byte counts as 0, which is below `lowest`, so a cut-off character is invalid with
    // the length of what is there.
    const unsigned next = i < bytes.size() ? static_cast<unsigned char>(bytes[i]) : 0;
    if (next < lowest || next > highest) return {replacement_character, i, false};
    code = code << 6 | (next & 0x3F);
    lowest = 0x80;
    highest = 0xBF;
  }
  return {code, length, true};
}

std::string_view first_characters(std::string_view text, std::size_t count) {
  std::size_t length = 0;
  for (; count > 0 && length < text.size(); --count) length += first_character(text.substr(length)).length;
  return text.substr(0, length);
}

void append_utf8(std::string& text, char32_t code) {
  constexpr unsigned lead_marks[] = {0x00, 0xC0, 0xE0, 0xF0};
  const int followers = code < 0x80 ? 0 : code < 0x800 ? 1 : code < 0x10000 ? 2 : 3;
  // U+00E9 has one follower: 0xC0 | 3 gives C3, then 0x80 | 0x29 gives A9.
  text += static_cast<char>(lead_marks[followers] | code >> (6 * followers));
  for (int i = followers - 1; i >= 0; --i) text += static_cast<char>(0x80 | (code >> (6 * i) & 0x3F));
}

bool is_valid_utf8(std::string_view bytes) {
  for (skip_ascii_words(bytes); !bytes.empty(); skip_ascii_words(bytes)) {
    const auto character = first_character(bytes);
    if (!character.valid) return false;
    bytes.remove_prefix(character.length);
  }
  return true;
}

std::string repaired_utf8(std::string_view bytes) {
  std::string text;
  while (!bytes.empty()) {
    const auto character = first_character(bytes);
    append_utf8(text, character.code);
    bytes.remove_prefix(character.length);
  }
  return text;
}

std::string from_utf8_or_latin1(std::string_view bytes) {
  if (is_valid_utf8(bytes)) return std::string(bytes);
  std::string text;
  // ISO 8859-1 bytes equal their code points, so each byte can be encoded directly.
  for (const unsigned char byte : bytes) append_utf8(text, byte);
  return text;
}

std::string to_latin1(std::string_view text) {
  std::string bytes;
  while (!text.empty()) {
    const auto character = first_character(text);
    // An invalid sequence decodes to U+FFFD and so becomes "?" as well.
    bytes += character.code < 0x100 ? static_cast<char>(character.code) : '?';
    text.remove_prefix(character.length);
  }
  return bytes;
}

}  // namespace sombrelk
