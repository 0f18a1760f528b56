#pragma once

// The texts of the structural data's choices, shared by its table screens and the structural writer: profile types
// and their dimensions, moulded-line sides, group orientations and stiffener rotations.

#include <string>
#include <string_view>
#include <vector>

#include "layout/structure/structural_data.hpp"

namespace sombrelk {

/// "Flat", "Holland profile", "Angled profile", "T profile", "Tapered beam", "Tapered beam/flange L" or
/// "Tapered beam/flange T", translated piece by piece.
std::string profile_type_name(profile_type type);
/// "FB", "HP", "L", "T", "V", "VL" or "VT".
std::string profile_abbreviation(profile_type type);
/// The translated names of the type's dimension parts, in order: two, three, four or five.
std::vector<std::string> profile_part_names(profile_type type);

/// Whether the type's dimension `part` (from 1) is a whole number, as the first part of every type is.
bool profile_part_is_whole(profile_type type, int part);

/// Splits at each "*": the pieces fill the places from 1, the rest after the last "*" the next place when it is not
/// empty, and the remaining places become "0". Pieces beyond the fifth have no place and are dropped.
profile_dimensions_type split_profile_dimensions(std::string_view text);

/// The type's dimension parts, each rewritten as a whole number or with one decimal, joined by "*". The places of the
/// parts are rewritten too.
std::string profile_dimensions_text(profile_type type, profile_dimensions_type& dimensions);

/// After a change of profile type: the first parts of the new type stay, in their canonical forms, and the places
/// after them become "0".
void reform_profile_dimensions(profile_type type, profile_dimensions_type& dimensions);

/// "%2.1f" of the rotation in degrees, followed by "R" when it is relative to the plate's moulded line: 45.0R.
std::string rotation_text(double rotation, bool relative);

/// "Longitudinal", "Transverse" or "Vertical", translated in the context "direction"; empty for another value.
std::string orientation_text(group_orientation_type orientation);

/// The translated name of the values from "In" to "Thickness plate"; empty for others.
std::string moulded_line_text(moulded_line_type line);

/// The pair from which a moulded line is chosen: left and right when `left_right`, else the moulded line and the
/// thickness side of the plate.
std::vector<moulded_line_type> moulded_line_choices(bool left_right);

}  // namespace sombrelk
