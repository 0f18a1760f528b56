#include "base/types/guid.hpp"

#include <fmt/format.h>

#include <bit>
#include <random>

#include "base/text/number_conversions.hpp"
#include "base/text/text_editing.hpp"

namespace sombrelk {

GUID_type create_GUID() {
  thread_local std::random_device source;
  auto guid = std::bit_cast<GUID_type>(std::array{source(), source(), source(), source()});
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
