#pragma once

// The corners of a face from the lines that bound it in its plane: every crossing of two lines that no other line puts
// outside. A face of a ship's tree has dozens of lines, one for each ancestor, and only a few of them bound it.

#include <span>
#include <vector>

#include "layout/subdivision/detail/tree.hpp"

namespace sombrelk {

/// A corner lies on a line within this distance (m); one outside a line by more is no corner.
inline constexpr double face_corner_on_line = 1e-8;
/// Corners closer than this (m) are one.
inline constexpr double face_same_corner = 1e-9;
/// Two lines whose normals' cross product is no more than this times their lengths give no corner.
inline constexpr double face_parallel_limit = 1e-15;

/// A corner of a face in the coordinates of its plane.
struct BSP_face_corner {
  double u = 0;
  double v = 0;
};

/// Signed distance of (u, v) from a line whose normal is `length` long, positive on the face's side.
inline double BSP_inside_distance(const grens_lijn_type& line, double length, double u, double v) {
  return line.side() * (line.line.x * u + line.line.y * v + line.line.w) / length;
}

/// The corners of the face that `lines` bound, whose normals are `lengths` long: of each pair of lines (i, j), i < j,
/// in that order, the crossing that no third line puts outside by more than `face_corner_on_line`, unless one found
/// before lies within `face_same_corner` of it; in `corners`, whose room is used again.
void BSP_face_corners(std::span<const grens_lijn_type> lines, std::span<const double> lengths,
                      std::vector<BSP_face_corner>& corners);

}  // namespace sombrelk
