#pragma once

#include <optional>
#include <span>

#include "geom/vector.hpp"

// A plane n·p + d = 0 is a `vector_type0` with n in x, y and z and d in w. Its positive side is the one that n points
// to. The normal need not have unit length.

namespace sombrelk {

/// n·p + d: the signed distance in units of the normal's length.
constexpr double plane_value(const vector_type0& plane, const vector_type0& point) {
  return vector_dot_product(plane, point) + plane.w;
}

/// The plane through `point` with this normal.
constexpr vector_type0 plane_with_normal(const vector_type0& normal, const vector_type0& point) {
  return {normal.x, normal.y, normal.z, -vector_dot_product(normal, point)};
}

/// The same plane with its sides exchanged.
constexpr vector_type0 plane_reversed(const vector_type0& plane) { return {-plane.x, -plane.y, -plane.z, -plane.w}; }

/// The signed distance from a point to a plane. A plane without a normal is an internal error and gives NaN.
double Afstand_van_punt_tot_vlak(const vector_type0& point, const vector_type0& plane);

struct plane_projection {
  vector_type0 point;
  int side;  ///< where the point was: +1 or -1 for the plane's positive or negative side, 0 within 1e-5 m of it
};

/// The foot of the perpendicular from a point. A plane without a normal is an internal error and gives NaN.
plane_projection projectie_van_punt_op_vlak(const vector_type0& point, const vector_type0& plane);

/// The same, moving the point along `direction`; NaN when that runs parallel to the plane.
plane_projection projectie_van_punt_op_vlak(const vector_type0& point, const vector_type0& plane,
                                            const vector_type0& direction);

/// The distance from the origin, counted along the dominant axis whichever way the normal points: the x of a
/// transverse plane, the y of a longitudinal one, the z of a deck. A plane without a normal gives its constant.
double plane_signed_offset(const vector_type0& plane);

/// Whether two planes are parallel and at most half a millimetre apart, whichever way they face.
bool planes_coincide(const vector_type0& a, const vector_type0& b);

/// The plane through `point` that is square to the dominant axis of `plane`, facing along that axis.
vector_type0 nearest_principal_plane(const vector_type0& plane, const vector_type0& point);

/// The plane with unit normal along (b - a) × (c - a); none when the points are all but in line.
std::optional<vector_type0> plane_through_points(const vector_type0& a, const vector_type0& b, const vector_type0& c);

/// The vector whose length is the area within a ring of points, towards the side from which they run counter-clockwise.
vector_type0 ring_area_vector(std::span<const vector_type0> ring);

enum class plane_facing {
  by_winding,  ///< the points run counter-clockwise, seen from the positive side
  along_axis,  ///< the dominant component of the normal is positive
};

/// The plane, with unit normal, that fits a polyline or a ring. Points within 0.1 mm of a coordinate plane give
/// exactly that plane, through the first of them. Other points that are in line give all zeros.
vector_type0 plane_through_points(std::span<const vector_type0> points, plane_facing facing);

struct plane_axes {
  vector_type0 u;
  vector_type0 v;
};

/// Two perpendicular unit vectors square to `normal`, the same for either sign of it: (y, z) for a transverse plane,
/// (x, z) for a longitudinal one and (x, y) for a deck. On every vertical plane v is z.
plane_axes in_plane_unit_vectors(const vector_type0& normal);

}  // namespace sombrelk
