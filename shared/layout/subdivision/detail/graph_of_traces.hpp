#pragma once

// The graph of a plane's traces: its vertices are the ends of the traces that the walk of the tree found, its edges
// join ends that lie on a line of another plane with a trace between them, and ends that coincide are one vertex.
// The boundary contour is fitted onto it.

#include "layout/subdivision/detail/contours.hpp"

namespace sombrelk {

/// Joins neighbouring ends on every line of another plane by an edge, where a trace runs between them. The graph has
/// its vertices, one for each end, and no edges yet.
void join_along_lines(FV_physical_plane_class& plane);

/// Merges the ends of the graph's edges that lie on one point (within `VE_points_coincide`), with the records'
/// numbers, as merging them one edge at a time would.
void collapse_coinciding_ends(FV_physical_plane_class& plane);

}  // namespace sombrelk
