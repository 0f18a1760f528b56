#pragma once

// The ".dam" file, which holds all damage cases of a ship.

#include <string>
#include <string_view>

#include "stability/damage/damage_case.hpp"

namespace sombrelk {

inline constexpr char damage_cases_extension[] = ".dam";

/// Saves the list for the current project, or removes the file when there is only the general case. A case with complex
/// intermediate stages first gets as many of them as it has `general_flooding_stages`. After a failure the user has
/// been told, the old file stands, and the answer is false.
bool DAM_save_damage_cases(damage_case_list& list);

/// The cases of the project `name`, or of the current one. Without a file there is only a new general case. Throws
/// `recoverable_error` for a file that cannot be read whole.
damage_case_list DAM_load_damage_cases(const std::string& name = {});

/// The bytes of the file. A compartment's stages are cut or filled up to the number that its case has.
std::string encode_damage_cases(const damage_case_list& list);

/// Throws `recoverable_error` when an item has the wrong size or place, or a count disagrees with the items.
damage_case_list decode_damage_cases(std::string_view bytes);

}  // namespace sombrelk
