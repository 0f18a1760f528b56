#pragma once

// Joining parts of a face's boundary that coincide. Each is a few Euler operators, and none moves a point. The face
// keeps all the loops that result, in no particular order.

#include "brep/model/solid.hpp"

namespace sombrelk {

/// Lets `successor`, a half-edge of the same face that starts at the point where `h` ends, follow `h`. The two
/// half-edges that this parts them from are joined likewise, so two vertices become one, or one becomes two.
void make_successor(halfedge_type* h, halfedge_type* successor);

/// Removes a loop of two half-edges, so that the faces on its two sides meet. With its last loop the face goes too, and
/// then this gives false. A solid of nothing else is left as `MVFS` makes it.
bool remove_sliver(loop_type* loop);

/// Kills an edge from a vertex to itself. The surface comes apart at that neck, and a face of only that edge goes.
void kill_closed_edge(edge_type* edge);

}  // namespace sombrelk
