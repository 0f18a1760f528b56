#pragma once

#include "stability/buoyancy/detail/mesh_outline.hpp"

namespace sombrelk {

/// The side area of `profile` above the draught, times the height of its centre over that of the area under water,
/// times `area_factor` / 1000. With a wind pressure in kg/m² for the factor this is the heeling moment in t·m.
double HYDLIB_wind_area_lever(const triangle_mesh& profile, double draught, double area_factor);

}  // namespace sombrelk
