#pragma once

// What a compartment is as a whole: the union of its positive subcompartments less the negative ones, as a solid, as
// a body cut by the hull, and as frame contours; each cached and rebuilt when a subcompartment's data is newer.

#include <cstdint>

#include "brep/model/solid.hpp"
#include "layout/compartments/compartment.hpp"
#include "layout/compartments/detail/solid_update.hpp"

namespace sombrelk {

enum class compartment_stage : std::uint8_t {
  net_solid,   ///< the positive parts less the negative ones
  body_solid,  ///< the net solid cut by the hull
  body_solid_unless_sections,
  parts,  ///< with part solids: those of the subcompartments; else the frame contours
};

void CP_update_compartment_solid(CP_compartment_class& compartment, compartment_stage stage, update_mode mode);

/// A new solid: `source` less the solids of the compartment's negative subcompartments that are convertible (all of
/// them with `all_negatives`) and frustums or spaces. Null when there is no source, or when even the subtraction of
/// their union fails.
owned_solid CP_subtract_negative_subcompartments(const solid_type* source, CP_compartment_class& compartment,
                                                 bool all_negatives);

/// Flags a compartment whose subcompartments share a shape or a space, or that has an external shape.
void CP_check_shared_spaces(CP_compartment_class& compartment);

/// Each compartment's `number` becomes its place in the list, and its `centre` that of its extents.
void CP_renumber_compartments();

}  // namespace sombrelk
