// The input is a pre-2012 compartment file: its first byte chooses the compartment, subcompartment or reference-plane
// file, the rest is the file. An upgrade that fails leaves the file as it was; one that succeeds leaves it as the
// backup.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "compat/errors.hpp"
#include "layout/older/detail/old_compartment_files.hpp"
#include "tests/support/files.hpp"

using namespace sombrelk;

namespace {

void upgrade_and_read(const std::string& base, std::string_view file, const char* extension, const char* backup,
                      bool (*upgrade)(const std::string&)) {
  make_file(base + extension, file);
  bool upgraded = false;
  try {
    upgraded = upgrade(base);
  } catch (const recoverable_error&) {
    require(contents_of(base + extension) == file);
    return;
  }
  if (upgraded && !file.empty()) require(contents_of(base + backup) == file);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  static const temporary_folder folder;
  const std::string base = folder / "ship";
  const std::string_view file(reinterpret_cast<const char*>(data) + 1, size - 1);
  try {
    switch (data[0] % 3) {
      case 0:
        upgrade_and_read(base, file, old_compartment_extension, old_compartment_backup_extension,
                         upgrade_old_compartment_file);
        (void)read_old_compartment_file(base);
        break;
      case 1:
        upgrade_and_read(base, file, old_subcompartment_extension, old_subcompartment_backup_extension,
                         upgrade_old_subcompartment_file);
        (void)read_old_subcompartment_file(base);
        break;
      default:
        make_file(base + old_reference_plane_extension, file);
        (void)read_old_reference_planes(base);
    }
  } catch (const recoverable_error&) {
  }
  return 0;
}
