#pragma once

// The compartment files from before the layout project file, next to the ship: ".cmp" for the compartments, ".scp"
// for the subcompartments and ".ref" for the reference planes, each named by the ship's path without extension. The
// two first are upgraded in place from their oldest forms, with the file as it was kept as ".cm_" or ".sc_".
//
// A file is read whole and decoded before anything is changed; an upgrade writes the backup and then the new file,
// each under a temporary name that replaces the old one when it stands, so that a failure leaves both as they were.

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "layout/older/detail/old_compartment_records.hpp"

namespace sombrelk {

inline constexpr const char* old_compartment_extension = ".cmp";
inline constexpr const char* old_compartment_backup_extension = ".cm_";
inline constexpr const char* old_subcompartment_extension = ".scp";
inline constexpr const char* old_subcompartment_backup_extension = ".sc_";
inline constexpr const char* old_reference_plane_extension = ".ref";

/// The first byte of the file `base` + `extension`; 0 when it cannot be read or is empty.
std::int32_t old_file_version(const std::string& extension, const std::string& base);

/// Rewrites a compartment file of the oldest form in version 1, keeping it as it was in the backup. Nothing is done to
/// a file that is missing, whose size is no positive multiple of 310 bytes or also a multiple of 431, or whose first
/// byte is 1 or 2. True when it was upgraded. Throws `recoverable_error` when a record cannot be read or converted,
/// or a file cannot be written; the files are then as they were.
bool upgrade_old_compartment_file(const std::string& base);

/// Rewrites a subcompartment file of the older element form in the current one, keeping it in the backup: a file whose
/// size is a positive multiple of 179 bytes and not of 297, or whose first byte is not 1. An empty file stays empty
/// and leaves an existing backup alone. True when it was upgraded. Throws as above, changing nothing.
bool upgrade_old_subcompartment_file(const std::string& base);

/// Throws `recoverable_error`, as the upgrades and readers below would, when one of the three files cannot be upgraded
/// or read; writes nothing.
void check_old_compartment_files(const std::string& base);

/// The records of a compartment file after its upgrade: none when it is missing or its first byte is neither 1 nor 2.
/// Throws `recoverable_error` for a size that is not a whole number of records, or a record that cannot be read.
using old_compartment_records =
    std::variant<std::vector<old_compartment_IOtype_v1>, std::vector<old_compartment_IOtype_v2>>;
old_compartment_records read_old_compartment_file(const std::string& base);

/// The elements of a subcompartment file after its upgrade; none when it is missing. Throws as above.
std::vector<old_subcompartment_IOtype_v1> read_old_subcompartment_file(const std::string& base);

/// The reference planes of the file, in file order, however many it holds; none when it is missing. `converted` is
/// true when they were read in the older form. Throws as above, and for an older orientation other than 0, 1 or 2.
struct old_reference_plane_table {
  bool converted = false;
  std::vector<old_reference_plane_type> planes;
};
old_reference_plane_table read_old_reference_planes(const std::string& base);

}  // namespace sombrelk
