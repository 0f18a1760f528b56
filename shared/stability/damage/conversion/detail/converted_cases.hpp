#pragma once

// How the records of the older files become damage cases. A reference to a compartment or subcompartment that the ship
// no longer has is dropped.

#include <span>

#include "stability/damage/compartment_directory.hpp"
#include "stability/damage/damage_case.hpp"
#include "stability/damage/older/detail/probabilistic_files.hpp"
#include "stability/damage/older/detail/sca_file.hpp"
#include "stability/damage/older/detail/sci_file.hpp"

namespace sombrelk {

/// A case with a new GUID and the present time, in use by no other module than the record's.
DAM_damage_case_type converted_case(const sca_record_v102& record, const compartment_directory& directory);
DAM_damage_case_type converted_case(const sci_record_2014& record, const compartment_directory& directory);
DAM_damage_case_type converted_case(const pd2_record_v4& record, const compartment_directory& directory);

/// Gives each case the results whose keys its record holds, in the order of `results`. `cases[i]` is made from
/// `records[i]`.
void add_stored_results(std::span<DAM_damage_case_type> cases, std::span<const pd2_record_v4> records,
                        std::span<const pd3_record> results, const compartment_directory& directory);

}  // namespace sombrelk
