/*
 * Holds the rules of XML for characters, names and references, and the form of a GUID in an
 * attribute. Text is taken apart one UTF-8 character at a time and each code is looked up in
 * tables of ranges. The reader and the writer share these functions, so both apply the same rules.
 */
#include "shipdata/exchange/detail/xml_text.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <span>

#include "base/text/number_conversions.hpp"
#include "compat/records/codec.hpp"
#include "compat/text/utf8.hpp"

namespace sombrelk {
namespace {

// Both ends belong to the range.
struct character_range {
  char32_t first;
  char32_t last;
};

constexpr character_range text_characters[] = {
    {'\t', '\n'}, {'\r', '\r'}, {' ', 0xD7FF}, {0xE000, 0xFFFD}, {0x10000, 0x10FFFF}};
constexpr character_range name_starts[] = {{':', ':'},       {'A', 'Z'},       {'_', '_'},       {'a', 'z'},
                                           {0xC0, 0xD6},     {0xD8, 0xF6},     {0xF8, 0x2FF},    {0x370, 0x37D},
                                           {0x37F, 0x1FFF},  {0x200C, 0x200D}, {0x2070, 0x218F}, {0x2C00, 0x2FEF},
                                           {0x3001, 0xD7FF}, {0xF900, 0xFDCF}, {0xFDF0, 0xFFFD}, {0x10000, 0xEFFFF}};
// These are allowed in addition to the characters that may start a name, but not in first place.
constexpr character_range name_continuations[] = {
    {'-', '.'}, {'0', '9'}, {0xB7, 0xB7}, {0x300, 0x36F}, {0x203F, 0x2040}};

constexpr std::string_view predefined_entities[] = {"amp", "lt", "gt", "quot", "apos"};

constexpr std::string_view guid_pattern = "xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx";
constexpr std::string_view hex_digits = "0123456789abcdefABCDEF";

bool is_among(std::span<const character_range> ranges, char32_t code) {
  return std::ranges::any_of(ranges, [code](const auto& range) { return range.first <= code && code <= range.last; });
}

// Faulty UTF-8 counts as a character that is not allowed. An empty text passes, so a caller that
// needs a character must test for that itself.
bool all_characters(std::string_view text, auto is_allowed) {
  while (!text.empty()) {
    const auto character = first_character(text);
    if (!character.valid || !is_allowed(character.code)) return false;
    text.remove_prefix(character.length);
  }
  return true;
}

/// `name` is what stands between "&" and ";".
bool is_known_reference(std::string_view name) {
  if (!name.starts_with('#')) return std::ranges::count(predefined_entities, name) > 0;
  const bool is_hex = name.starts_with("#x");
  const char* const end = name.data() + name.size();
  std::uint32_t code = 0;
  const auto [stop, error] = std::from_chars(name.data() + (is_hex ? 2 : 1), end, code, is_hex ? 16 : 10);
  return error == std::errc() && stop == end && is_among(text_characters, code);
}

}  // namespace

bool is_xml_name(std::string_view name) {
  // The first character is looked up before its validity is known, which does no harm since the
  // walk over the whole name rejects faulty UTF-8.
  return !name.empty() && is_among(name_starts, first_character(name).code) && all_characters(name, [](char32_t code) {
    return is_among(name_starts, code) || is_among(name_continuations, code);
  });
}

bool is_xml_text(std::string_view text) {
  return all_characters(text, [](char32_t code) { return is_among(text_characters, code); });
}

bool has_only_known_references(std::string_view text) {
  // In "a &amp; b" the ampersand is at 2 and the semicolon at 6, which leaves "amp" to be judged.
  // An ampersand without a later semicolon fails.
  for (auto start = text.find('&'); start != text.npos; start = text.find('&', start + 1)) {
    const auto end = text.find(';', start);
    if (end == text.npos || !is_known_reference(text.substr(start + 1, end - start - 1))) return false;
  }
  return true;
}

std::string guid_attribute(const GUID_type& guid) {
  std::string text;
  for (const unsigned char byte : encoded(guid)) {
    // The length so far is the position of the next character: after four bytes it is 8, where the
    // pattern has a hyphen.
    if (guid_pattern[text.size()] == '-') text += '-';
    text += fmt::format("{:02x}", byte);
  }
  return text;
}

GUID_type guid_from_attribute(std::string_view text) {
  // Capitals are accepted, though the writer makes small letters.
  const auto fits = [](char given, char wanted) {
    return wanted == '-' ? given == '-' : hex_digits.find(given) != hex_digits.npos;
  };
  // The comparison also fails when the lengths differ, so the loop below can rely on complete
  // pairs of digits and on hyphens in their places.
  if (!std::ranges::equal(text, guid_pattern, fits)) throw recoverable_error(fmt::format("\"{}\" is not a GUID", text));
  std::string stored;
  for (; !text.empty(); text.remove_prefix(2)) {
    // A hyphen never ends the text, so a pair follows.
    if (text.starts_with('-')) text.remove_prefix(1);
    stored += static_cast<char>(hex_pair_value(text));
  }
  ByteSlice bytes(stored);
  return decoded<GUID_type>(bytes);
}

}  // namespace sombrelk
