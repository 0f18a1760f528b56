/*
 * Converts between UTF-8 and UTF-16 one code point at a time, and holds small helpers for line
 * ends, local time and fixed-width fields. Each conversion loop takes a character off the front of
 * a view and appends it in the other encoding; invalid input becomes a replacement character and
 * the loop goes on.
 */
#include "tessovex/support/text.hpp"

#include <algorithm>
#include <ctime>
#include <stdexcept>

namespace tessovex {
namespace {

constexpr char32_t first_high_surrogate = 0xD800;
constexpr char32_t first_low_surrogate = 0xDC00;
constexpr char32_t first_paired_character = 0x10000;

bool is_high_surrogate(char32_t unit) { return (unit & 0xFC00) == first_high_surrogate; }
bool is_low_surrogate(char32_t unit) { return (unit & 0xFC00) == first_low_surrogate; }

/// Takes one character, or the longest start of one as U+FFFD.
char32_t take_utf8(std::string_view& text) {
  const auto lead = static_cast<unsigned char>(text.front());
  text.remove_prefix(1);
  if (lead < 0x80) return lead;
  // Bytes 0x80 to 0xC1 either continue a character or could only start an overlong form; those
  // above 0xF4 would lead beyond U+10FFFF.
  if (lead < 0xC2 || lead > 0xF4) return replacement_character;

  // The range of the second byte shuts out overlong forms, surrogates and what lies beyond U+10FFFF.
  unsigned char lowest = lead == 0xE0 ? 0xA0 : lead == 0xF0 ? 0x90 : 0x80;
  unsigned char highest = lead == 0xED ? 0x9F : lead == 0xF4 ? 0x8F : 0xBF;
  int following = lead < 0xE0 ? 1 : lead < 0xF0 ? 2 : 3;
  // Keeps the payload bits of the lead byte: five, four or three of them for one, two or three
  // following bytes.
  char32_t character = lead & (0x3F >> following);
  // The narrowed range holds for the second byte only, so it is widened after the first round.
  for (; following > 0; --following, lowest = 0x80, highest = 0xBF) {
    // At the end of the text the 0 lies below any lowest value, so a truncated character is
    // rejected by the same test.
    const unsigned char next = text.empty() ? 0 : text.front();
    // The offending byte is not consumed, because it may start the next character.
    if (next < lowest || next > highest) return replacement_character;
    character = character << 6 | (next & 0x3F);
    text.remove_prefix(1);
  }
  return character;
}

void append_utf8(std::string& text, char32_t character) {
  constexpr unsigned char lead_marks[] = {0x00, 0xC0, 0xE0, 0xF0};
  // Each comparison that holds adds one following byte. U+20AC gives 2, and so the bytes E2 82 AC.
  int following = (character >= 0x80) + (character >= 0x800) + (character >= first_paired_character);
  text += static_cast<char>(lead_marks[following] | character >> 6 * following);
  while (following-- > 0) text += static_cast<char>(0x80 | (character >> 6 * following & 0x3F));
}

}  // namespace

std::string utf16_to_utf8(std::u16string_view text) {
  std::string result;
  result.reserve(text.size());
  while (!text.empty() && text.front() != 0) append_utf8(result, take_character(text));
  return result;
}

std::u16string utf8_to_utf16(std::string_view text) {
  std::u16string result;
  result.reserve(text.size());
  while (!text.empty() && text.front() != 0) append_character(result, take_utf8(text));
  return result;
}

char32_t take_character(std::u16string_view& text) {
  const char32_t first = text.front();
  text.remove_prefix(1);
  if (!is_high_surrogate(first)) return is_low_surrogate(first) ? replacement_character : first;
  // The unit after a lone high surrogate stays in the text and is read as a character of its own.
  if (text.empty() || !is_low_surrogate(text.front())) return replacement_character;
  const char32_t second = text.front();
  text.remove_prefix(1);
  // Each half carries ten bits: D83D DE00 gives 0x10000 + (0x3D << 10 | 0x200) = U+1F600.
  return first_paired_character + ((first - first_high_surrogate) << 10 | (second - first_low_surrogate));
}

void append_character(std::u16string& text, char32_t character) {
  if (character >= first_paired_character) {
    text += static_cast<char16_t>(first_high_surrogate + ((character - first_paired_character) >> 10));
    // The low ten bits are the same with or without the 0x10000 subtracted, so they are taken from
    // the character directly.
    character = first_low_surrogate + (character & 0x3FF);
  }
  text += static_cast<char16_t>(character);
}

std::string with_crlf(std::string_view text) {
  std::string result;
  for (const char character : text) {
    if (character == '\n') result += '\r';
    result += character;
  }
  return result;
}

std::string iso_time_text(int64_t seconds) {
  const std::time_t time = seconds;
  std::tm local;
  // The conversion fails when the year does not fit in the fields of std::tm.
  if (!localtime_r(&time, &local)) throw std::invalid_argument("no local time for " + std::to_string(seconds));
  char text[128];
  return {text, std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &local)};
}

void copy_fixed_field(const char* source, size_t source_length, char* target, size_t target_size) {
  if (target_size == 0) return;
  std::string_view field(source, std::min(source_length, target_size));
  field = field.substr(0, field.find('\0'));
  // In a field of blanks alone the search gives npos, and adding 1 wraps to 0, which leaves an
  // empty text.
  field = field.substr(0, field.find_last_not_of(' ') + 1);
  // At most target_size - 1 characters are copied, and copy returns how many, which is where the
  // terminator goes.
  target[field.copy(target, target_size - 1)] = '\0';
  target[target_size - 1] = '\0';
}

}  // namespace tessovex
