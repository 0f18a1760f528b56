#pragma once

// The interior physical planes as plates of a thickness, in ASCII STL files: one with every plate, and four with the
// plates that reach into fixed height bands.

#include <string>

#include "geom/matrix.hpp"
#include "geom/polygon.hpp"

namespace sombrelk {

/// Writes name + ".stl" with every plate, and "A.stl", "B.stl", "C.stl" and "d.stl" in the current folder with the
/// plates that reach between 1.0 and 1.6, 1.6 and 4.4, 4.4 and 7.2, and 7.2 and 100 m (horizontal plates go to all).
/// A plate is `thickness_factor` × `unit_factor` thick; coordinates are written in units of 1/1000 of `unit_factor`
/// m, with y to port positive. A file that cannot be written is reported and the next one is tried.
void write_planes_STL(const std::string& name, double unit_factor, double thickness_factor);

/// The facets of one plate: `region` in the coordinates of its plane, outer contours clockwise and holes the other
/// way (as the polygon clip leaves them), `half_thickness` m to either side, mapped by `to_ship` and scaled by `scale`.
std::string plate_facets(const Tpoly_polygon& region, const matrix_4x4& to_ship, double half_thickness, double scale);

}  // namespace sombrelk
