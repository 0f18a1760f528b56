// The input is a pre-2012 compartment file: its first byte chooses the compartment, subcompartment or reference-plane
// file, the rest is the file. An upgrade that fails leaves the file as it was; one that succeeds leaves it as the
// backup. Or the rest is a compartment file and a subcompartment file, the length of the first in two bytes before
// them, that are imported into the layout model: an import that fails leaves both files as they were.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "compat/errors.hpp"
#include "layout/compartments/compartment.hpp"
#include "layout/older/detail/old_compartment_files.hpp"
#include "layout/older/detail/pre2012_import.hpp"
#include "layout/planes/plane_names.hpp"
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

void import(const std::string& base, std::string_view input) {
  if (input.size() < 2) return;
  const std::size_t length = static_cast<std::uint8_t>(input[0]) + 256U * static_cast<std::uint8_t>(input[1]);
  const std::string_view compartments = input.substr(2, std::min(length, input.size() - 2));
  const std::string_view subcompartments = input.substr(2 + compartments.size());
  make_file(base + old_compartment_extension, compartments);
  make_file(base + old_subcompartment_extension, subcompartments);
  const auto no = [](std::string_view) { return false; };
  const bool imported = import_pre2012_compartments(base, false, vector_make(0, -20, 0), vector_make(100, 20, 30), no);
  if (!imported) {
    require(contents_of(base + old_compartment_extension) == compartments);
    require(contents_of(base + old_subcompartment_extension) == subcompartments);
  }
  CP_remove_all_compartments();
  RV_clear_reference_planes(true);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  static const temporary_folder folder;
  const std::string base = folder / "ship";
  const std::string_view file(reinterpret_cast<const char*>(data) + 1, size - 1);
  try {
    switch (data[0] % 4) {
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
      case 2:
        make_file(base + old_reference_plane_extension, file);
        (void)read_old_reference_planes(base);
        break;
      default:
        import(base, file);
    }
  } catch (const recoverable_error&) {
  }
  return 0;
}
