#pragma once

// Whether the wind contours and the wind data are fit for a calculation.

#include "shipdata/prerequisites/detail/findings.hpp"
#include "shipdata/wind/detail/contours.hpp"
#include "shipdata/wind/detail/wind_data.hpp"

namespace sombrelk {

/// Every contour, selected or not, needs a subcontour, and each of those three points. One that is open is a warning.
bool test_wind_contours(reporting report, const vrmfile_contouren_type& contours);

/// The draughts of a set's lever tables must rise. Without tables its areas must, up to the top of the contours.
bool test_wind_data(reporting report, const vrmfile_contouren_type& contours,
                    const vrmfile_alle_wind_gegevens_type& wind_data);

}  // namespace sombrelk
