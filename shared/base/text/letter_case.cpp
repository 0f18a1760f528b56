#include "base/text/letter_case.hpp"

#include <utf8proc.h>

#include "base/text/text_editing.hpp"
#include "compat/text/utf8.hpp"

namespace sombrelk {
namespace {

/// The mapping of an ASCII letter, which is that of Unicode too: a text of ASCII alone needs no table.
char ascii_mapped(char c, utf8proc_int32_t (*mapping)(utf8proc_int32_t)) {
  if (mapping == utf8proc_toupper) return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
  if (mapping == utf8proc_tolower) return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  return static_cast<char>(mapping(static_cast<unsigned char>(c)));
}

std::string mapped(std::string_view text, utf8proc_int32_t (*mapping)(utf8proc_int32_t)) {
  std::string result;
  result.reserve(text.size());
  while (!text.empty() && static_cast<unsigned char>(text.front()) < 0x80) {
    result += ascii_mapped(text.front(), mapping);
    text.remove_prefix(1);
  }
  while (!text.empty()) {
    const auto character = first_character(text);
    if (character.valid)
      append_utf8(result, mapping(static_cast<utf8proc_int32_t>(character.code)));
    else
      result.append(text.substr(0, character.length));
    text.remove_prefix(character.length);
  }
  return result;
}

}  // namespace

std::string to_lower(std::string_view text) { return mapped(text, utf8proc_tolower); }
std::string to_upper(std::string_view text) { return mapped(text, utf8proc_toupper); }
void to_lower_in_place(std::string& text) { text = to_lower(text); }
void to_upper_in_place(std::string& text) { text = to_upper(text); }

std::string capitalised(std::string_view text) {
  const size_t first = text.empty() ? 0 : first_character(text).length;
  return mapped(text.substr(0, first), utf8proc_totitle) + to_lower(text.substr(first));
}

bool equal_ignoring_case(std::string_view a, std::string_view b) {
  return to_lower(strip_text(a)) == to_lower(strip_text(b));
}

}  // namespace sombrelk
