#include "base/text/letter_case.hpp"

#include <utf8proc.h>

#include "base/text/text_editing.hpp"
#include "compat/text/utf8.hpp"

namespace sombrelk {
namespace {

std::string mapped(std::string_view text, utf8proc_int32_t (*mapping)(utf8proc_int32_t)) {
  std::string result;
  result.reserve(text.size());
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
