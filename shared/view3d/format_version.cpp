/*
 * Reads the four-byte number that follows the first `prefix` bytes of a file, with -1 for a file
 * that does not open or ends too soon.
 */
#include "view3d/detail/format_version.hpp"

#include "compat/files/typed_file.hpp"

namespace sombrelk {

std::int32_t read_format_version(const std::string& name, std::size_t prefix) {
  constexpr std::int32_t unreadable = -1;
  Bindable<std::uint8_t> file;
  if (!file.reset(name)) return unreadable;
  for (std::size_t skipped = 0; skipped < prefix; ++skipped) {
    if (file.eof()) return unreadable;
    file.get();
  }
  std::uint32_t version = 0;
  for (int place = 0; place < 4; ++place) {
    if (file.eof()) return unreadable;
    // Lowest byte first: 2, 0, 0, 0 gives 2.
    version |= std::uint32_t{file.buffer()} << (8 * place);
    file.get();
  }
  return static_cast<std::int32_t>(version);
}

}  // namespace sombrelk
