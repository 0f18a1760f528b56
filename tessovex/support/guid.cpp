/*
 * Makes random GUIDs and converts them to and from their braced text form. Both conversions go
 * through the bytes in memory and one table of digit positions, so they stay each other's inverse;
 * pattern supplies the punctuation for writing and the check for reading.
 */
#include "tessovex/support/guid.hpp"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <bit>

namespace tessovex {
namespace {

using guid_bytes = std::array<uint8_t, sizeof(tessovex_guid)>;

constexpr std::u16string_view pattern = u"{xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx}";
constexpr std::u16string_view hex_digits = u"0123456789ABCDEF";

/// For each byte in memory, where its two digits stand in the text. The first three fields are little-endian.
constexpr std::array<size_t, sizeof(tessovex_guid)> digit_places = {7,  5,  3,  1,  12, 10, 17, 15,
                                                                    20, 22, 25, 27, 29, 31, 33, 35};

size_t digit_value(char16_t digit) {
  // Lower case is folded to upper case first. Anything that is not a hex digit gives npos, which
  // fits_pattern relies on.
  return hex_digits.find(digit >= u'a' && digit <= u'f' ? digit - u'a' + u'A' : digit);
}

bool fits_pattern(char16_t found, char16_t wanted) {
  return wanted == u'x' ? digit_value(found) != hex_digits.npos : found == wanted;
}

}  // namespace

bool guid_create(tessovex_guid& guid) {
  if (getentropy(&guid, sizeof guid) != 0) return false;
  // The top four bits are replaced: 0xABCD becomes 0x4BCD.
  guid.data3 = (guid.data3 & 0x0FFF) | 0x4000;    // version 4: random
  guid.data4[0] = (guid.data4[0] & 0x3F) | 0x80;  // the standard variant
  return true;
}

std::u16string guid_to_string(const tessovex_guid& guid) {
  const auto bytes = std::bit_cast<guid_bytes>(guid);
  std::u16string text(pattern);
  for (size_t i = 0; i < bytes.size(); ++i) {
    // For data1 = 0x12345678 the first byte in memory is 0x78, and its digits go to places 7 and
    // 8, the end of the first group.
    text[digit_places[i]] = hex_digits[bytes[i] / 16];
    text[digit_places[i] + 1] = hex_digits[bytes[i] % 16];
  }
  return text;
}

bool guid_from_string(std::u16string_view text, tessovex_guid& guid) {
  // Texts of another length differ as well, so past this line all the places exist and hold hex
  // digits.
  if (!std::ranges::equal(text, pattern, fits_pattern)) return false;
  guid_bytes bytes;
  std::ranges::transform(digit_places, bytes.begin(), [&](size_t place) {
    return static_cast<uint8_t>(digit_value(text[place]) * 16 + digit_value(text[place + 1]));
  });
  guid = std::bit_cast<tessovex_guid>(bytes);
  return true;
}

}  // namespace tessovex
