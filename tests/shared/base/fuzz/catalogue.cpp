/*
 * Feeds arbitrary bytes to the catalogue decoder and queries whatever it accepts.
 */
#include "base/text/detail/catalogue.hpp"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (const auto decoded = sombrelk::catalogue::decode(std::string(data, data + size))) {
    decoded->language();
    decoded->find("Yes");
  }
  return 0;
}
