// Any text is read without a program error, and leaves a record that can be shared and written, and then read again.

#include <cstddef>
#include <cstdint>

#include "settings/detail/image.hpp"
#include "settings/keys/detail/key_reader.hpp"
#include "settings/keys/detail/key_writer.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace sombrelk;
  Ruvoinstellingen_type settings;
  key_reader reader(settings);
  reader.read(settings_lines({reinterpret_cast<const char*>(data), size}));
  convert_old_draught_marks(reader.old_marks(), settings.diepgangsmerken);
  convert_draught_limits(settings.globale_Ruvoparameters, settings.diepgangsmerken);

  FILETIME stamp;
  read_settings_image(encode_settings_image(stamp, settings), stamp, settings);

  const auto lines = write_settings_lines(settings);
  Ruvoinstellingen_type again;
  require(key_reader(again).read(settings_lines(lines.of_hull + lines.of_project)) == 0);
  return 0;
}
