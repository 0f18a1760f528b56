#pragma once

#include <span>
#include <vector>

#include "geom/extent.hpp"
#include "hull/bodies/detail/box_bounds.hpp"

namespace sombrelk {

/// The same volume as `bounds` in as few boxes as is quickly had: boxes that share a whole face are joined, rows of
/// them first along the ship where nothing joins up or across. Bodies are often built up of like bricks. Boxes without
/// thickness are left out; where a bound is not finite the one box is undefined, so that the volume is not a number.
std::vector<extent> joined_boxes(std::span<const box_bounds> bounds);

}  // namespace sombrelk
