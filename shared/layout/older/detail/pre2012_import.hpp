#pragma once

// The import of the compartment files from before the layout project file into the layout model: their reference
// planes become user reference planes, their compartments compartments with a sounding pipe and special points, and
// their subcompartments frustums or shapes from a file.
//
// The old files are read whole before anything changes, so that a file that cannot be read leaves the model and the
// files as they were. They are copied to a backup (the name with ".pre_layout" appended) first, and removed only when
// both the backups and the import stand.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "geom/vector.hpp"
#include "layout/older/detail/old_compartment_records.hpp"
#include "layout/planes/extended_reals.hpp"

namespace sombrelk {

inline constexpr const char* pre2012_backup_extension = ".pre_layout";

/// The old reference planes by number, and the number of the new plane that each became.
struct old_plane_numbering {
  struct entry {
    std::int32_t old_number = 0;
    std::int32_t new_number = -1;  ///< -1 until its plane is made
  };
  std::vector<entry> planes;

  /// The new number of the last old plane with that number; 0 when there is none.
  std::int32_t new_number_of(std::int32_t old_number) const;
};

/// The value × 1000, rounded half away from zero, / 1000.
double round_to_millimetre(float value);

/// An old position as an extended real of a point coordinate. An absolute one beyond `threshold` (when
/// `infinity_allowed`) becomes infinite at ±`infinite_value`; any other absolute one is rounded to the millimetre. A
/// relative one is measured from the new plane of its old plane (absolute when there is none), by its relative value
/// rounded alike.
void convert_old_coordinate(const old_position_type& old, bool infinity_allowed, double threshold,
                            double infinite_value, const old_plane_numbering& numbering, RV_extended_real_type& e);

/// A text in, true for yes.
using import_question = std::function<bool(std::string_view)>;

/// Imports the old files of the project `project` (its path without extension), replacing the compartments and the
/// user reference planes of the model. `minimum` and `maximum` are the corners of the ship's extent box: an aft or
/// forward end at or beyond them becomes infinite. With `ask`, the user is asked before compartments are replaced
/// and told what went wrong; the zero-height question goes to `question` either way. True when the import ran;
/// false when the ".cmp" file is missing, the user declined, or a file could not be read (the model and the files
/// are then as they were).
bool import_pre2012_compartments(const std::string& project, bool ask, const vector_type0& minimum,
                                 const vector_type0& maximum, const import_question& question);

}  // namespace sombrelk
