// The first byte picks a damage file of an earlier release, and the rest is its contents. Reading it, bringing it to
// the newest layout and merging it into the damage cases never is a program error, and what is merged can be read.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "base/files/safe_save.hpp"
#include "base/project/project_name.hpp"
#include "compat/errors.hpp"
#include "stability/damage/conversion/detail/conversion.hpp"
#include "stability/damage/damage_cases_file.hpp"
#include "stability/damage/older/detail/probabilistic_files.hpp"
#include "stability/damage/older/detail/sca_file.hpp"
#include "stability/damage/older/detail/sci_file.hpp"
#include "stability/damage/older/detail/tss_file.hpp"
#include "tests/support/files.hpp"

using namespace sombrelk;

namespace {

/// Compartments 1 to 9, with two subcompartments each, known by GUIDs that carry their numbers.
class nine_compartments : public compartment_directory {
 public:
  std::optional<GUID_type> compartment_GUID(std::int32_t ID) const override {
    return ID >= 1 && ID <= 9 ? std::optional(GUID_of(ID, 0)) : std::nullopt;
  }
  std::optional<std::int32_t> compartment_ID(const GUID_type& GUID) const override {
    // A zero `data2` marks a compartment itself; subcompartments carry their number there.
    return GUID.data2 == 0 && GUID.data1 >= 1 && GUID.data1 <= 9 ? std::optional<std::int32_t>(GUID.data1)
                                                                 : std::nullopt;
  }
  std::optional<GUID_type> subcompartment_GUID(std::int32_t ID, std::int32_t number) const override {
    return compartment_GUID(ID) && number >= 1 && number <= 2 ? std::optional(GUID_of(ID, number)) : std::nullopt;
  }
  std::optional<std::int32_t> owner_ID(const GUID_type& GUID) const override {
    // Building a GUID from `data1` alone leaves `data2` zero, which turns a subcompartment into
    // its compartment: {3, 2} becomes {3} and gives 3.
    return GUID.data2 != 0 ? compartment_ID({GUID.data1}) : std::nullopt;
  }

 private:
  static GUID_type GUID_of(std::int32_t ID, std::int32_t number) {
    return {static_cast<std::uint32_t>(ID), static_cast<std::uint16_t>(number), 0xC0};
  }
};

struct project {
  // The folder comes first because `ship` is a path inside it, and the constructor needs that
  // path.
  temporary_folder folder;
  std::string ship = folder / "ship";
  project() { set_project_name(ship); }
};

void read_and_upgrade(const std::string& ship, std::size_t kind) {
  const nine_compartments directory;
  // The numbers follow the order of `extensions` in the entry point, so a change to one needs the
  // same change to the other. Where there is an upgrade, the second read checks that its result
  // can be read.
  switch (kind) {
    case 0:
      read_sca_file();
      upgrade_sca_file();
      read_sca_file();
      break;
    case 1:
      read_sci_file();
      upgrade_sci_file();
      read_sci_file();
      break;
    case 2:
      tussenstadia_convert_file(ship);
      tussenstadia_read_spec(ship, {{{7}, {3, false}}}, tussenstadia_access::read, directory);
      tussenstadia_load_cache(ship);
      tussenstadia_clear_cache();
      break;
    case 3:
      read_pd2_file();
      upgrade_pd2_file();
      read_pd2_file();
      break;
    default:
      read_pd3_file();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const project current;
  constexpr const char* extensions[] = {sca_extension, sci_extension, tss_extension, pd2_extension, pd3_extension};
  // Without a first byte there is no kind to pick.
  if (size == 0) return 0;
  // A first byte of 7 gives 7 % 5 = 2, the tss file.
  const std::size_t kind = data[0] % std::size(extensions);
  make_file(current.ship + extensions[kind], std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
  try {
    read_and_upgrade(current.ship, kind);
  } catch (const recoverable_error&) {
  }
  // A separate try, so that the conversion also runs on a file that the reading above refused.
  try {
    if (DAM_convert_older_damage_files(nine_compartments()).succeeded)
      decode_damage_cases(load_file(current.ship + damage_cases_extension));
  } catch (const recoverable_error&) {
  }
  // An exception may have skipped the clearing in `read_and_upgrade`, and the cache would then
  // carry over to the next input.
  tussenstadia_clear_cache();
  // Empties the folder but keeps it, as the project lasts for the whole run. A file left behind
  // would make the next result depend on this input.
  for (const auto& entry : std::filesystem::directory_iterator(current.folder.path()))
    std::filesystem::remove_all(entry.path());
  return 0;
}
