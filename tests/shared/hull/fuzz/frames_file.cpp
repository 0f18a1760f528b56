/*
 * Feeds arbitrary bytes to the frames reader: a recoverable refusal ends the run, while accepted
 * frames must decode again after being encoded and then serve as a hull.
 */
#include "hull/files/frames_file.hpp"

#include "hull/models/detail/form_reading.hpp"
#include "hull_use.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace sombrelk;
  part_description form;
  try {
    form = form_of_frames(decode_frames_file({reinterpret_cast<const char*>(data), size}, "f"), "f");
  } catch (const recoverable_error&) {
    return 0;
  }
  decode_frames_file(encode_frames_file(*form.frames), "f");
  use_as_hull(std::move(form));
  return 0;
}
