#include "base/types/guid.hpp"

#include <fmt/format.h>

#include <array>
#include <bit>
#include <cstdint>
#include <random>

#include "base/text/number_conversions.hpp"
#include "base/text/text_editing.hpp"

namespace sombrelk {

GUID_type create_GUID() {
  // The system's source of randomness seeds each thread's generator once: drawn for every GUID, it costs microseconds
  // when other programs draw from it too, and a layout makes three GUIDs for each compartment it splits off.
  thread_local std::mt19937_64 source = [] {
    std::random_device system;
    std::seed_seq seed{system(), system(), system(), system(), system(), system(), system(), system()};
    return std::mt19937_64(seed);
  }();
  const std::uint64_t high = source();
  const std::uint64_t low = source();
  auto guid = std::bit_cast<GUID_type>(std::array{high, low});
  guid.data3 = (guid.data3 & 0x0FFF) | 0x4000;    // the version
  guid.data4[0] = (guid.data4[0] & 0x3F) | 0x80;  // the variant
  return guid;
}

std::string GUID_to_text(const GUID_type& guid) {
  const auto split = guid.data4.begin() + 2;
  return fmt::format("{:08X}-{:04X}-{:04X}-{:02X}-{:02X}", guid.data1, guid.data2, guid.data3,
                     fmt::join(guid.data4.begin(), split, ""), fmt::join(split, guid.data4.end(), ""));
}

GUID_type text_to_GUID(std::string_view text) {
  std::string padded(text);
  remove_characters(padded, " -{}");
  padded.resize(2 * sizeof(GUID_type), '0');
  const std::string_view digits = padded;
  GUID_type guid{static_cast<uint32_t>(hex8_value(digits)), static_cast<uint16_t>(hex4_value(digits.substr(8))),
                 static_cast<uint16_t>(hex4_value(digits.substr(12)))};
  for (size_t byte = 0; byte < guid.data4.size(); ++byte)
    guid.data4[byte] = static_cast<uint8_t>(hex_pair_value(digits.substr(16 + 2 * byte)));
  return guid;
}

}  // namespace sombrelk
