// The input is a layout project file. What is read whole is written, read and written again: the two files agree.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "compat/errors.hpp"
#include "layout/files/detail/layout_file_reader.hpp"
#include "layout/files/detail/layout_file_writer.hpp"

using namespace sombrelk;

namespace {

std::string read_and_write(std::string_view bytes) {
  publish_loaded_layout(decode_layout_file(bytes, layout_plane_reading::with_planes));
  return encode_layout_file().bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  try {
    (void)decode_layout_file(bytes, layout_plane_reading::without_planes);
  } catch (const recoverable_error&) {
  }
  std::string written;
  try {
    written = read_and_write(bytes);
  } catch (const recoverable_error&) {
    return 0;
  }
  require(read_and_write(written) == written);
  return 0;
}
