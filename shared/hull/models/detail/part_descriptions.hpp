#pragma once

// Every kind of simple part in the one form in which the module cuts and sections it.

#include <memory>
#include <vector>

#include "hull/bodies/detail/part_body.hpp"
#include "hull/models/model.hpp"

namespace sombrelk {

/// m³. Less than a cubic millimetre is what rounding leaves of nothing, as of a solid that only touches the hull.
inline constexpr double least_part_volume = 1e-9;

using described_parts = std::vector<std::shared_ptr<const part_description>>;

/// The simple parts of a model; none for a handle that names no model.
described_parts parts_of(const integ_model& model);

/// The parts as one shape. One with a negative factor is inside out, and one with a factor of 0 is left out.
polyhedron joined_shape(const described_parts& parts);

/// The stations of all the parts that lie within `bounds`, with its two ends, in order and each once.
std::vector<double> stations_within(const extent& bounds, const described_parts& parts);

/// The x of each face that is square to the length of the ship.
std::vector<double> steps_of(const polyhedron& shape);

/// Stations for a shape that has no frames: evenly spread, unless it has so few corners that each can have its own.
std::vector<double> stations_for(const polyhedron& shape);

/// The one model of these parts, which is composed only if there are several. No parts give no model.
integ_model register_parts(std::vector<part_description> parts, model_role role);

}  // namespace sombrelk
