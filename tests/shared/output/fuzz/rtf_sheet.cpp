#include <cstddef>
#include <cstdint>
#include <string_view>

#include "output/xlsx/detail/package.hpp"

using namespace sombrelk;

// Any text, converted to the rows and pictures of a sheet.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  (void)convert_rtf_to_sheet(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
