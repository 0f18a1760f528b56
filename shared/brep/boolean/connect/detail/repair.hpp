#pragma once

#include <vector>

#include "brep/boolean/detail/context.hpp"

namespace sombrelk {

/// Two ends with their sides in the same faces, that are to be joined.
struct stretch {
  per_operand<halfedge_type*> from;
  per_operand<halfedge_type*> to;
};

/// Whether two sides of null edges are neighbours that lie at different points, so that an edge can join them.
bool strict_neighbours(const halfedge_type* h1, const halfedge_type* h2);

/// Where the cut runs all but along an edge, its two ends may have put it on different sides of that edge. This moves
/// such ends across edges until they share their faces, and gives the stretches. Ends that find no partner stay.
std::vector<stretch> repair_loose_ends(std::vector<cut_end>& loose_ends);

}  // namespace sombrelk
