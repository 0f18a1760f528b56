/*
 * Decodes arbitrary bytes as a surface file and makes a form of it; accepted vertices must come
 * back exactly from a round trip before the form is used.
 */
#include "hull/files/tri_file.hpp"

#include "hull/models/detail/form_reading.hpp"
#include "hull_use.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace sombrelk;
  tri_file file;
  part_description form;
  try {
    file = decode_tri_file({reinterpret_cast<const char*>(data), size}, "f");
    form = integ_read_tri_solid(file, "f");
  } catch (const recoverable_error&) {
    return 0;
  }
  require(decode_tri_file(encode_tri_file(file), "f").vertices == file.vertices);
  use_as_hull(std::move(form));
  return 0;
}
