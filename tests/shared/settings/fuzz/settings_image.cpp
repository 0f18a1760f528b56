// The input patches a valid image. What is still accepted must be a record whose lists can all be walked.

#include <cstddef>
#include <cstdint>

#include "compat/errors.hpp"
#include "settings/detail/image.hpp"
#include "settings/keys/detail/key_writer.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace sombrelk;
  FILETIME stamp;
  Ruvoinstellingen_type settings;
  settings.diepgangsmerken.aantal_diepgangsmerken = 1;
  static const auto valid = encode_settings_image(stamp, settings);

  auto image = valid;
  for (; size >= 3; data += 3, size -= 3) image[(data[0] << 8 | data[1]) % image.size()] = static_cast<char>(data[2]);
  try {
    read_settings_image(image, stamp, settings);
  } catch (const recoverable_error&) {
    return 0;
  }
  write_settings_lines(settings);
  return 0;
}
