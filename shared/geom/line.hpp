#pragma once

#include <optional>

#include "geom/vector.hpp"

namespace sombrelk {

enum class line_extent {
  segment,    ///< only parameters from 0 to 1
  unbounded,  ///< the whole line
};

/// A point with its parameter on a line: 0 at the line's first point and 1 at its second.
struct point_on_line {
  vector_type0 point;
  double t;
};

/// Where the line from `a` to `b` meets a plane; none when it runs parallel, or ends short of it.
std::optional<point_on_line> intersect_segment_plane(const vector_type0& a, const vector_type0& b,
                                                     const vector_type0& plane,
                                                     line_extent extent = line_extent::segment);

struct segment_distance {
  double distance;
  double t;  ///< of the nearest point of the segment, from 0 to 1
};

segment_distance point_segment_distance(const vector_type0& point, const vector_type0& a, const vector_type0& b);

/// Where two lines come closest.
struct closest_points {
  vector_type0 on_first;
  vector_type0 on_second;
  bool meet;  ///< their squared distance is below the tolerance

  vector_type0 midpoint() const { return point_between(on_first, on_second, 0.5); }
};

/// The closest points of the lines a + s·direction_a and b + t·direction_b. None when the lines are parallel or, for
/// segments, when s or t lies outside 0 to 1.
std::optional<closest_points> lines_closest_points(const vector_type0& a, const vector_type0& direction_a,
                                                   const vector_type0& b, const vector_type0& direction_b,
                                                   line_extent extent, double squared_tolerance);

}  // namespace sombrelk
