#pragma once

#include <span>
#include <vector>

#include "hull/files/frames.hpp"
#include "hull/shapes/detail/polyhedron.hpp"

namespace sombrelk {

/// The x at which each frame stands: its own, but for a frame that forms a step with the one before it.
std::vector<double> stations_of(std::span<const polyline_spant_type> frames);

/// The half hull that has these frames. Straight lines join the like points of a contour and its successor on the next
/// frame. A contour that has no single successor, as where a bulb parts from the bow, runs on unchanged to halfway.
polyhedron lofted(std::span<const polyline_spant_type> frames);

}  // namespace sombrelk
