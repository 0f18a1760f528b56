#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "geom/sections.hpp"

// Questions about rings: flat polygons in space, given by their corners. Side i runs from corner i to the next.

namespace sombrelk {

/// m: a point this close to a side lies on it.
constexpr double ring_tolerance = 1e-5;

enum class ring_location { outside, on_boundary, inside };

struct ring_position {
  ring_location where;
  std::size_t side = 0;  ///< for a point on the boundary, the first side that it lies on
};

/// Where a point in the plane of a ring lies. A point off that plane is never on the boundary; it is inside when its
/// perpendicular projection is.
ring_position point_in_plane_polygon(const vector_type0& point, std::span<const vector_type0> ring);

enum class point_projection { none, onto_plane };

/// The same for a ring whose plane is known. A tolerance of 1e-20 or less means `ring_tolerance`.
ring_location point_in_polygon(const vector_type0& point, std::span<const vector_type0> ring, const vector_type0& plane,
                               point_projection projection = point_projection::none, double tolerance = 0);

/// The pieces of the segment from `a` to `b` that lie within `rings` or on their boundary, in order from `a`: sections
/// of two points each. Segment and rings share a plane; a ring inside another is a hole. The ends may be very far away.
doorsnedes_type polygon_line_sections(const vector_type0& a, const vector_type0& b, const doorsnedes_type& rings);

struct side_crossing {
  vector_type0 point;
  std::size_t side;
};

/// Where `ring` crosses or touches the sides of the polygon `corners` in the same plane, in order round that polygon.
std::vector<side_crossing> polygon_crossings(std::span<const vector_type0> ring, std::span<const vector_type0> corners);

}  // namespace sombrelk
