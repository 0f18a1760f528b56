#pragma once

#include <optional>

#include "geom/polygon.hpp"

namespace sombrelk {

enum class clip_operation {
  difference = 0,  ///< the subject without the clip
  intersection = 1,
  unite = 3,
};

/// Combines two polygons. Their contours may be concave, cross themselves and run either way; a point is inside an
/// operand when an odd number of its contours surround it, whatever their hole flags say.
///
/// Coordinates closer than `tolerance` count as equal, and a vertex that close to an edge lies on it: neighbours unite
/// without slivers, and polygons that merely touch have no intersection. In the result the outer contours come first
/// and run clockwise; the holes run counter-clockwise. Points in the middle of a straight side are left out. Vertices
/// of the operands keep their exact coordinates; new ones are good to about a nanometre. A coordinate that is not
/// finite is a recoverable error.
Tpoly_polygon poly_polygon_clip_eps(clip_operation operation, const Tpoly_polygon& subject, const Tpoly_polygon& clip,
                                    double tolerance);

/// The part of `subject` where a·u + b·v + c >= 0; none when a and b are both 0.
std::optional<Tpoly_polygon> poly_clip_to_half_plane(const Tpoly_polygon& subject, double a, double b, double c);

}  // namespace sombrelk
