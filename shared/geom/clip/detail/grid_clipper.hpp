#pragma once

#include <memory_resource>

#include "geom/clip/detail/contour_welder.hpp"
#include "geom/polygon_clip.hpp"

namespace sombrelk {

/// The spacing of the grid on which to clip coordinates up to this magnitude: just under a nanometre for any ship.
double clip_grid_spacing(double largest_coordinate);

/// Combines two even-odd regions in whole multiples of `spacing`. The result is an even-odd region too. It has the
/// operands' own coordinates wherever those round to the same multiple. What it remembers of the operands' points
/// meanwhile takes its memory from `memory`.
std::vector<point_loop> clip_on_grid(clip_operation operation, const std::vector<point_loop>& subject,
                                     const std::vector<point_loop>& clip, double spacing,
                                     std::pmr::memory_resource* memory);

}  // namespace sombrelk
