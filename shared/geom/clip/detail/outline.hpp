#pragma once

#include <memory_resource>

#include "geom/clip/detail/contour_welder.hpp"
#include "geom/polygon.hpp"

namespace sombrelk {

/// The plainest contours of the even-odd region within welded `loops` that do not cross. Shared edges vanish, no
/// contour touches itself, and only corners that stand out by `tolerance` remain. The outer contours come first and
/// run clockwise; the holes run the other way. Its bookkeeping takes its memory from `memory`.
Tpoly_polygon trace_outline(const std::vector<point_loop>& loops, double tolerance, std::pmr::memory_resource* memory);

}  // namespace sombrelk
