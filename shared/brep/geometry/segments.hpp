#pragma once

#include <optional>

#include "geom/line.hpp"

namespace sombrelk {

/// The foot of `point` on the line from `a` to `b`, if its squared distance from that foot is below the tolerance.
std::optional<point_on_line> point_on_segment_test(const vector_type0& a, const vector_type0& b,
                                                   const vector_type0& point, line_extent extent,
                                                   double squared_tolerance);

inline std::optional<point_on_line> point_on_segment(const vector_type0& a, const vector_type0& b,
                                                     const vector_type0& point, double squared_tolerance) {
  return point_on_segment_test(a, b, point, line_extent::segment, squared_tolerance);
}

enum class closest_point_choice { on_first, midway, on_second };

/// Where the segments a1-a2 and b1-b2 meet, if their squared distance is below the tolerance.
std::optional<vector_type0> segments_closest_point(const vector_type0& a1, const vector_type0& a2,
                                                   const vector_type0& b1, const vector_type0& b2,
                                                   closest_point_choice choice, double squared_tolerance);

struct projected_intersection {
  enum kind_type {
    crossing = 0,  ///< of the two lines, wherever that is
    parallel = 2,  ///< `s` and `t` mean nothing
    overlap = 3,   ///< almost parallel, and meeting within both segments
  };

  kind_type kind;
  double s = 0;  ///< from 0 at a1 to 1 at a2
  double t = 0;  ///< from 0 at b1 to 1 at b2
};

/// Intersects a1-a2 and b1-b2 as seen along the dominant axis of `normal`. They are almost parallel when the cross
/// product of their projections is below `tolerance`.
projected_intersection intersect_segments_projected(const vector_type0& a1, const vector_type0& a2,
                                                    const vector_type0& b1, const vector_type0& b2,
                                                    const vector_type0& normal, double tolerance);

/// Where the line through `a` and `b`, which is not parallel to the plane, crosses it.
vector_type0 plane_crossing(const vector_type0& a, const vector_type0& b, const vector_type0& plane);

}  // namespace sombrelk
