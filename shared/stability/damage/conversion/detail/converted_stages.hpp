#pragma once

#include <span>

#include "stability/damage/compartment_directory.hpp"
#include "stability/damage/damage_case.hpp"

namespace sombrelk {

/// Gives newly converted cases the intermediate stages, connections and critical points that the ".tss" file of the
/// current project holds for them. Throws `recoverable_error` when that file cannot be read.
void add_intermediate_stages(std::span<DAM_damage_case_type> cases, const compartment_directory& directory);

}  // namespace sombrelk
