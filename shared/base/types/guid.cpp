#include "base/types/guid.hpp"

#include <fmt/format.h>

#include <array>
#include <bit>
#include <random>

#include "base/text/number_conversions.hpp"
#include "base/text/text_editing.hpp"

namespace sombrelk {

namespace {

/// A generator of its own for each thread, seeded once from the system's source of entropy: that source takes tens of
/// microseconds a number on some machines, and a layout makes a GUID for every compartment it splits off.
std::mt19937_64& generator() {
  thread_local std::mt19937_64 engine = [] {
    std::random_device source;
    std::seed_seq seed{source(), source(), source(), source(), source(), source(), source(), source()};
    return std::mt19937_64(seed);
  }();
  return engine;
}

}  // namespace

GUID_type create_GUID() {
  std::mt19937_64& engine = generator();
  auto guid = std::bit_cast<GUID_type>(std::array{engine(), engine()});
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
