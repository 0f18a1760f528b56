// The input is a removed-plane file. What is read is saved to the same bytes; what is refused is refused with a
// recoverable error.

#include <cstddef>
#include <cstdint>
#include <string>

#include "base/files/safe_save.hpp"
#include "compat/errors.hpp"
#include "layout/files/detail/removed_planes_file.hpp"
#include "tests/support/files.hpp"

using namespace sombrelk;

namespace {

const temporary_folder& folder() {
  static const temporary_folder made;
  return made;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  const std::string name = folder() / "Fuzz.lo4";
  make_file(name, input);
  std::vector<FV_removed_physical_plane_type> removed;
  try {
    removed = read_removed_planes_file(name);
  } catch (const recoverable_error&) {
    return 0;
  }
  save_removed_planes_file(name, removed);
  require(load_file_or_nothing(name) == input);
  return 0;
}
