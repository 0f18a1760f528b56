#pragma once

// Whether the hull form and the main dimensions in the settings are fit for a calculation. Where a test takes a `form`,
// null stands for the current model.

#include "hull/files/frames.hpp"
#include "shipdata/prerequisites/detail/findings.hpp"

namespace sombrelk {

/// A part that lies on both sides must not be shifted to one of them.
bool test_composed_hullforms(reporting report);

/// A ship with frames needs a length. Dimensions that do not match the frames, or are unusual, are warnings. That there
/// are few frames is remarked even with reporting off.
bool test_main_dimensions(reporting report, const hydfile_spanten_type* form);

/// Runs both, and the tests of the current ship's wind contours and wind data, and shows all remarks that there are.
/// When the input is not fit it is for the caller to end the program.
bool check_hull_prerequisites(reporting report, const hydfile_spanten_type* form);

}  // namespace sombrelk
