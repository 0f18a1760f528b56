#pragma once

// Positions that name their reference plane provisionally (kind `by_GUID`): a file or an exchange names the plane by
// a number or a GUID, and the plane's ID can only be taken once every plane of the layout is in the model.

#include <cstdint>

namespace sombrelk {

/// Links every provisional position of the layout model (compartments, shapes, reference planes and physical planes)
/// to the plane that it names, as `RV_link_reference_by_GUID` does. Returns how many name no plane of the model: those
/// keep their kind and their number, so that the next save stores them as they came. Run after reading or importing.
std::int32_t link_provisional_positions();

/// Links them, and tells the user when some name no plane.
void link_provisional_positions_and_report();

}  // namespace sombrelk
