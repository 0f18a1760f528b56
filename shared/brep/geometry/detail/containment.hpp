#pragma once

// Where a point or a solid lies with respect to a plane or a solid. Tolerances are distances, in metres.

#include <cstdint>
#include <optional>

#include "brep/geometry/point_in_face.hpp"
#include "brep/geometry/tolerances.hpp"

namespace sombrelk {

/// `ABOVE` on the side that the normal points to, `BELOW` on the other, or `ON`.
int plane_side(const vector_type0& plane, const vector_type0& point);

/// The side of an end point when the face has no plane.
constexpr int no_side = 2;

struct face_plane_crossing {
  std::optional<vector_type0> point;  ///< of the whole line; none when it is parallel or the face has no plane
  int side_0 = no_side;
  int side_1 = no_side;
  bool grazing = false;  ///< the line is all but parallel
};

/// Where the line through `p0` and `p1` crosses the plane of a face, and on which sides of it they lie.
face_plane_crossing segment_face_plane_intersection(const face_type* face, const vector_type0& p0,
                                                    const vector_type0& p1, double tolerance);

enum class boundary_check { off, on };

/// Without the boundary check a point on the boundary of a convex solid is inside, and of another as a rule
/// undetermined.
point_class point_in_solid(const vector_type0& point, const solid_type* solid, boundary_check check, double tolerance);

enum class relative_position : uint8_t { inside, outside, undetermined, partly_inside };
enum class test_points { until_decided, all };

/// Where `p` lies with respect to `q`, judged by its vertices, its face centres and points just behind those. Only with
/// all of them can it be found partly inside.
relative_position solid_position(const solid_type* p, const solid_type* q, double tolerance, test_points points);

enum class relation_of_solids : uint8_t {
  first_in_second,
  second_in_first,
  overlapping,      ///< their boundaries cross, or no test point tells them apart
  first_partly_in,  ///< no crossing was seen, but the first has test points inside and outside the second
  apart,            ///< also when either is null
};

relation_of_solids solid_relation(const solid_type* p, const solid_type* q, double tolerance);

}  // namespace sombrelk
