#include "base/files/detail/checksums.hpp"

#include <limits>

#include "base/files/safe_save.hpp"

namespace sombrelk {

std::int32_t text_xor_checksum(std::string_view text) {
  std::int32_t sum = 0;
  for (const unsigned char byte : text) sum ^= byte;
  return sum;
}

std::int32_t file_xor_checksum(const std::string& name) { return text_xor_checksum(load_file_or_nothing(name)); }

std::int32_t file_byte_sum(const std::string& name) {
  constexpr std::int32_t lowest_29_bits = 0x1FFFFFFF;
  std::int32_t sum = 0;
  for (const unsigned char byte : load_file_or_nothing(name)) sum = (sum + byte) & lowest_29_bits;
  return sum;
}

std::int32_t file_checksum(const std::string& name, std::int32_t start) {
  constexpr std::int64_t largest = std::numeric_limits<std::int32_t>::max();
  std::int64_t sum = start;
  for (const unsigned char byte : load_file_or_nothing(name)) {
    sum += byte;
    if (sum > largest) sum -= largest;
  }
  return static_cast<std::int32_t>(sum);
}

}  // namespace sombrelk
