#pragma once

#include <cstdint>
#include <vector>

#include "geom/shortest_paths.hpp"

namespace sombrelk {

struct loop_edge {
  std::int32_t number;  ///< the `reference` of the graph's edge
  std::int32_t sign;    ///< +1 where the loop runs from its start to its end, else -1
};

using CF_loop_type = std::vector<loop_edge>;

/// What gives a graph one independent equation for each of its passable edges.
struct loops_and_nodes {
  std::vector<CF_loop_type> loops;
  /// All vertices but one of each connected part, whose balance follows from that of the others.
  std::vector<std::int32_t> balanced_vertices;
};

/// Grows a tree of shortest paths from `root`, and one in each part that this does not reach. Every passable edge
/// outside the trees closes one loop. Edges must be passable both ways or not at all.
loops_and_nodes find_independent_loops(const graph_type& graph, std::int32_t root);

}  // namespace sombrelk
