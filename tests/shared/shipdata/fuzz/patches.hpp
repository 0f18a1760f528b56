#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace sombrelk {

/// Records are large and most of their bytes are of no account, so a fuzzer changes sound ones. Every three bytes of
/// `patches` are an offset and the byte to put there; two that are left over are a length to cut to.
inline std::string patched(std::string bytes, std::string_view patches) {
  const auto offset = [&] { return (std::uint8_t(patches[0]) << 8 | std::uint8_t(patches[1])) % bytes.size(); };
  for (; patches.size() >= 3; patches.remove_prefix(3)) bytes[offset()] = patches[2];
  if (patches.size() == 2) bytes.resize(offset());
  return bytes;
}

}  // namespace sombrelk
