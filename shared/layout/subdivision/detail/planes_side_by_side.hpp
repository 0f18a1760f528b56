#pragma once

// Work on many planes of the layout at once, on the worker pool.

#include <functional>
#include <vector>

#include "layout/planes/physical_planes.hpp"
#include "layout/subdivision/detail/tree.hpp"

namespace sombrelk {

/// The work on each of the planes, on the worker pool: each reads the tree and the planes' equations and changes only
/// its own plane, except that the check of a plane classifies the sections of those that lie on it: planes that lie on
/// others are done one after another on this thread, after the rest. The largest checks start first: they take the
/// longest, and one that starts last holds up the whole. Where contour searches gave up, the first plane of them in
/// order is reported. With `faces_below`, every face contour of that tree is made again beside the work, and before the
/// work on a plane reads the faces of its nodes.
void each_plane_side_by_side(const std::vector<FV_physical_plane_class*>& planes,
                             const std::function<void(FV_physical_plane_class&)>& work,
                             BSP_node_type* faces_below = nullptr);

}  // namespace sombrelk
