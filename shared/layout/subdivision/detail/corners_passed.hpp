#pragma once

// Whether a plane that moved parallel to itself passed a corner where two planes that a contour names meet on the
// contour's plane: the contour's vertices on the moved plane may then lie along it in another order than before.

#include <cstddef>
#include <cstdint>

#include "layout/planes/physical_planes.hpp"

namespace sombrelk {

/// Whether a move that regenerates traces again only the contours that name the moved plane where it passed a corner
/// (true), or every contour that names it, as the tests compare.
inline bool FV_retrace_only_past_corners = true;
/// How many contours that name a moved plane moves have left as the regeneration fitted them.
inline std::size_t FV_contours_left_as_fitted = 0;

/// m: a corner that lies this near the moved plane, where it was or where it is, counts as passed; the cuts do not tell
/// the two sides apart so near.
inline constexpr double corner_passing_margin = 1e-6;

/// Whether the moved plane, going from `before` to `after` (the same normal, of any length), passed a point within the
/// ship's extent box where two planes that the contour of `plane` names meet on `plane`, or lies within
/// `corner_passing_margin` of one. Also true when a plane that the contour names is not in the list, or two of them
/// meet `plane` in one line: their vertices may then come in any order. The planes' equations are read as they are
/// resolved: call it from one thread.
bool FV_move_passes_corner_of_contour(FV_physical_plane_class& plane, std::int32_t moved_ID, const vector_type0& before,
                                      const vector_type0& after);

/// Whether the plane, going from `before` to `after` (of any length), passed a point within the ship's extent box where
/// two planes that its own contour names meet on a third that it names beside both, or lies within
/// `corner_passing_margin` of one: the vertices of the contour on that third plane may then lie along it in another
/// order than before. Also true when a plane that the contour names is not in the list, or the three meet in one line.
/// Call it from one thread.
bool FV_move_passes_corner_of_own_contour(FV_physical_plane_class& plane, const vector_type0& before,
                                          const vector_type0& after);

}  // namespace sombrelk
