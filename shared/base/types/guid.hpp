#pragma once

#include <array>
#include <compare>
#include <cstdint>
#include <string>
#include <string_view>

#include "compat/records/stored.hpp"

namespace sombrelk {

/// A 128-bit identifier. All zero is the null GUID, which stands for no object.
struct GUID_type {
  uint32_t data1 = 0;
  uint16_t data2 = 0;
  uint16_t data3 = 0;
  std::array<uint8_t, 8> data4{};
  STORED(data1, data2, data3, data4)

  friend auto operator<=>(const GUID_type&, const GUID_type&) = default;
};

constexpr GUID_type make_GUID(uint32_t data1, uint16_t data2, uint16_t data3, const std::array<uint8_t, 8>& data4) {
  return {data1, data2, data3, data4};
}

/// A new random identifier (version 4). Safe from any thread.
GUID_type create_GUID();

constexpr bool GUID_equal(const GUID_type& a, const GUID_type& b) { return a == b; }
constexpr bool GUID_is_null(const GUID_type& guid) { return guid == GUID_type{}; }

/// Whether {g1, g2} and {g3, g4} are the same pair, in either order.
constexpr bool same_unordered_GUID_pair(const GUID_type& g1, const GUID_type& g2, const GUID_type& g3,
                                        const GUID_type& g4) {
  return (g1 == g3 && g2 == g4) || (g1 == g4 && g2 == g3);
}

/// The form 8-4-4-4-12, in upper case and without braces.
std::string GUID_to_text(const GUID_type& guid);

/// Reads the first 32 digits, passing over blanks, hyphens and braces; a short text is filled up with zeros. Never
/// fails: other characters give some identifier.
GUID_type text_to_GUID(std::string_view text);

}  // namespace sombrelk
