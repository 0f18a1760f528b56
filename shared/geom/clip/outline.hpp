#pragma once

#include "geom/clip/contour_welder.hpp"
#include "geom/polygon.hpp"

namespace sombrelk {

/// The plainest contours of the region that lies to the right of welded `loops`. Edges that run both ways vanish, no
/// contour touches itself, and only corners that stand out by `tolerance` remain. Outer contours come first.
Tpoly_polygon trace_outline(const std::vector<point_loop>& loops, double tolerance);

}  // namespace sombrelk
