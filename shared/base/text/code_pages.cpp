#include "base/text/code_pages.hpp"

#include <algorithm>
#include <utility>

#include "base/program/external_variables.hpp"
#include "base/settings_view.hpp"
#include "compat/text/utf8.hpp"

namespace sombrelk {
namespace {

constexpr char32_t first_high_surrogate = 0xD800;
constexpr char32_t first_low_surrogate = 0xDC00;
constexpr char32_t surrogate_count = 0x400;  ///< of each kind
constexpr char32_t first_supplementary = 0x10000;

bool is_high_surrogate(char32_t unit) { return unit - first_high_surrogate < surrogate_count; }
bool is_low_surrogate(char32_t unit) { return unit - first_low_surrogate < surrogate_count; }

char16_t from_ansi(unsigned char byte) {
  // Only these 32 differ from Unicode's first page.
  constexpr std::u16string_view from_0x80 = u"€\x81‚ƒ„…†‡ˆ‰Š‹Œ\x8DŽ\x8F\x90‘’“”•–—˜™š›œ\x9DžŸ";
  static_assert(from_0x80.size() == 32);
  return byte >= 0x80 && byte < 0xA0 ? from_0x80[byte - 0x80] : byte;
}

void append_utf16(std::u16string& text, char32_t code) {
  if (code < first_supplementary) return text.push_back(static_cast<char16_t>(code));
  text += static_cast<char16_t>(first_high_surrogate + (code - first_supplementary) / surrogate_count);
  text += static_cast<char16_t>(first_low_surrogate + (code - first_supplementary) % surrogate_count);
}

bool takes_two_cells(char16_t unit) {
  constexpr std::pair<char16_t, char16_t> ideographs[] = {
      {0x3300, 0x4DBF}, {0x4E00, 0x9FFF}, {0xF900, 0xFAFF}, {0xFE30, 0xFE4F}};
  return std::ranges::any_of(ideographs, [&](auto range) { return range.first <= unit && unit <= range.second; });
}

}  // namespace

code_page code_page_of_text(std::string_view text) {
  return !is_valid_utf8(text) && read_external_variable("ANSIcharset") ? code_page::ansi : code_page::utf8;
}

code_page code_page_of_buffer(const char_buffer& buffer) { return code_page_of_text(buffer.text()); }

std::u16string ansi_to_text(std::string_view text) {
  text = text.substr(0, text.find('\0'));
  std::u16string wide;
  if (code_page_of_text(text) == code_page::ansi) {
    std::ranges::transform(text, std::back_inserter(wide), from_ansi);
    return wide;
  }
  while (!text.empty()) {
    const auto character = first_character(text);
    append_utf16(wide, character.code);
    text.remove_prefix(character.length);
  }
  return wide;
}

std::string wide_to_utf8(std::u16string_view text) {
  std::string utf8;
  for (size_t at = 0; at < text.size(); ++at) {
    char32_t code = text[at];
    if (is_high_surrogate(code) && at + 1 < text.size() && is_low_surrogate(text[at + 1]))
      code = first_supplementary + (code - first_high_surrogate) * surrogate_count + (text[++at] - first_low_surrogate);
    append_utf8(utf8, is_high_surrogate(code) || is_low_surrogate(code) ? replacement_character : code);
  }
  return utf8;
}

wide_buffer buffer_to_wide_buffer(const char_buffer& utf8buffer) {
  if (utf8buffer.capacity() == 0) return {};
  auto unicode = new_zeroed_wchar_array(utf8buffer.capacity() + 1);
  unicode.put_text(ansi_to_text(utf8buffer.text()));
  return unicode;
}

bool wide_buffer_to_utf8_buffer(const wide_buffer& unicode, char_buffer& utf8buffer) {
  require(utf8buffer.capacity() > 0, "utf8buffer has no capacity");
  const auto terminated = wide_to_utf8(unicode.text()) + '\0';
  if (std::ssize(terminated) > utf8buffer.capacity()) return false;
  utf8buffer.put_text(terminated);
  return true;
}

int display_width(std::string_view text) {
  if (count_ascii_bytes(text) == text.size()) return static_cast<int>(text.size());
  const auto wide = ansi_to_text(text);
  const bool chinese = current_settings_view().language_code() == "zh";
  return static_cast<int>(std::ssize(wide) + (chinese ? std::ranges::count_if(wide, takes_two_cells) : 0));
}

size_t count_ascii_bytes(std::string_view text) {
  return std::ranges::count_if(text, [](unsigned char byte) { return byte < 128; });
}

bool has_non_printable_bytes(std::string_view text) {
  return std::ranges::any_of(text, [](unsigned char byte) { return byte < ' ' || byte > '~'; });
}

}  // namespace sombrelk
