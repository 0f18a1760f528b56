#pragma once

// The geometry that the layout exchanges need of a physical plane: the exchange frame and the corners of a contour.

#include <optional>

#include "geom/vector.hpp"
#include "layout/planes/physical_planes.hpp"

namespace sombrelk {

/// A plane or a point in the exchange frame, whose transverse axis is the model's mirrored; the same turns it back.
/// A zero stays a positive zero, so that it is never written as "-0.000".
constexpr vector_type0 exchange_frame(const vector_type0& v) { return {v.x, 0.0 - v.y, v.z, v.w}; }

/// Where three planes (n, d) meet; none when they have no single common point.
std::optional<vector_type0> point_of_three_planes(const vector_type0& a, const vector_type0& b, const vector_type0& c);

/// The point of a contour vertex: where the plane meets the two planes that the vertex names, looked up in the model.
std::optional<vector_type0> contour_vertex_position(FV_physical_plane_class& plane,
                                                    const FV_boundary_contour_vertex_class& vertex);

/// The area that the contour encloses in the exchange frame, seen along `normal` (the equation as written there):
/// positive when the vertices run anticlockwise about it. Vertices without a point are passed over.
double mirrored_contour_area(FV_physical_plane_class& plane, const vector_type0& normal);

}  // namespace sombrelk
