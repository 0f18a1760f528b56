#include <cstddef>
#include <cstdint>
#include <string_view>

#include "output/pictures/detail/emf.hpp"

using namespace sombrelk;

// Any bytes, read as a metafile header and as a bitmap; a bitmap that reads becomes a metafile whose header reads.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  (void)read_emf_header(bytes);
  if (read_bitmap_info(bytes)) {
    const auto emf = emf_of_bitmap(bytes, 1000, 500);
    if (!emf || !read_emf_header(*emf)) __builtin_trap();
  }
  return 0;
}
