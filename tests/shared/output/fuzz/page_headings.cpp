#include <cstddef>
#include <cstdint>
#include <string>

#include "compat/errors.hpp"
#include "output/headings/page_headings.hpp"

using namespace sombrelk;

namespace {

/// A sound file: the default heading and one image of eight bytes.
std::string sound_file() {
  PRS_page_headings store;
  store.heading_count = 1;
  PRS_default_page_heading(store);
  store.image_count = 1;
  store.images[1].data_length = 8;
  store.images[1].data = "01234567";
  return encode_page_headings(store);
}

}  // namespace

// Four bytes change one byte of the sound file: three give its place, one its value. What follows a byte 0xFF cuts the
// file short or lengthens it. A store that is read can be written and read again.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string sound = sound_file();
  std::string bytes = sound;
  std::size_t at = 0;
  for (; at + 4 <= size && data[at] != 0xFF; at += 4)
    bytes[(std::size_t{data[at]} << 16 | std::size_t{data[at + 1]} << 8 | data[at + 2]) % bytes.size()] =
        static_cast<char>(data[at + 3]);
  if (at < size) bytes.resize(bytes.size() * (data[at] ^ 0xFF) / 255 + (size - at - 1));
  try {
    const PRS_page_headings store = decode_page_headings(bytes, "fuzz");
    const std::string again = encode_page_headings(store);
    if (encode_page_headings(decode_page_headings(again, "fuzz")) != again) __builtin_trap();
  } catch (const recoverable_error&) {
  }
  return 0;
}
