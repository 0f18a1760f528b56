#pragma once

#include <span>
#include <vector>

#include "geom/matrix.hpp"
#include "geom/polygon.hpp"

namespace sombrelk {

/// A section: a polyline in ship coordinates. Where it stands for a ring, it may or may not repeat its first point.
using een_doorsnede_type = std::vector<vector_type0>;

/// A list of sections, such as the rings in which a plane cuts a body.
using doorsnedes_type = std::vector<een_doorsnede_type>;

/// The sections with every point transformed.
doorsnedes_type doorsnedes_transform(const matrix_4x4& matrix, doorsnedes_type sections);

/// One section for each contour, of its vertices (x, y, 0, 1) transformed. The first point is not repeated.
doorsnedes_type doorsnedes_transform(const matrix_4x4& matrix, const Tpoly_polygon& polygon);

/// A polygon in the frame of `plane` (see `transformation_matrix`) as sections in ship coordinates.
doorsnedes_type doorsnedes_transform_by(const vector_type0& plane, const Tpoly_polygon& polygon);

struct bounding_box {
  vector_type0 minimum;
  vector_type0 maximum;
};

/// The least and greatest x, y and z of all points; 1e10 and -1e10 when there are none.
bounding_box polygon_bounding_box(const doorsnedes_type& sections);

struct area_and_centroid {
  double area;
  vector_type0 centroid;
};

/// The area within rings in one plane, and its centre. A ring inside another is a hole, whichever way it runs. Moments
/// are taken about `reference`, which is also the centre of what has no area.
area_and_centroid doorsnedes_area_centroid(const doorsnedes_type& rings, const vector_type0& reference);

struct polyline_crossing {
  vector_type0 point;
  double position;  ///< 0 at the polyline's first point, 1.5 halfway between its second and third
};

/// Where an open polyline meets a plane, in its own order. Each of its points within 1e-8 m of the plane counts once.
std::vector<polyline_crossing> polyline_plane_intersections(std::span<const vector_type0> polyline,
                                                            const vector_type0& plane);

}  // namespace sombrelk
