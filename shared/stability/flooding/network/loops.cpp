/*
 * Turns a graph into the shape of its flow equations. The trees record for each vertex the edge to
 * its parent; vertices with such an edge get a balance, and passable edges that no vertex recorded
 * close a loop. A triangle gives two balances and one loop, for three edges.
 */
#include "stability/flooding/network/detail/loops.hpp"

namespace sombrelk {
namespace {

constexpr std::int32_t no_edge = -1;

/// A vertex in its tree.
struct tree_place {
  std::int32_t depth = unreachable_distance;
  std::int32_t parent = 0;
  std::int32_t edge = no_edge;  ///< the index of the one to its parent
};

/// By vertex number.
using forest = std::vector<tree_place>;

void grow_tree(forest& trees, const graph_type& graph, std::int32_t root) {
  const shortest_paths paths = dijkstra_shortest_paths(graph, root);
  for (std::int32_t vertex = 1; vertex <= graph.vertex_count; ++vertex) {
    if (paths.distance[vertex] == unreachable_distance) continue;
    trees[vertex] = {paths.distance[vertex], paths.predecessor[vertex], paths.last_edge[vertex]};
  }
}

/// The edge itself and the way back through the tree, which is climbed from both its ends until they meet.
CF_loop_type loop_closed_by(const graph_edgeinfo_type& closing, const graph_type& graph, const forest& trees) {
  CF_loop_type loop{{closing.reference, 1}};
  std::int32_t ahead = closing.to;
  std::int32_t behind = closing.from;
  while (ahead != behind) {
    // The deeper end climbs, so neither passes the meeting point. The loop runs up from `ahead`
    // and down to `behind`, hence the opposite signs: with edges 1→2 and 1→3 in the tree, 2→3
    // closes a loop of +(2→3), -(1→3), +(1→2).
    const bool forward = trees[ahead].depth >= trees[behind].depth;
    std::int32_t& vertex = forward ? ahead : behind;
    const graph_edgeinfo_type& edge = graph.edges[trees[vertex].edge];
    loop.push_back({edge.reference, (edge.from == vertex) == forward ? 1 : -1});
    vertex = trees[vertex].parent;
  }
  return loop;
}

}  // namespace

loops_and_nodes find_independent_loops(const graph_type& graph, std::int32_t root) {
  forest trees(graph.vertex_count + 1);
  grow_tree(trees, graph, root);

  loops_and_nodes found;
  for (std::int32_t vertex = 1; vertex <= graph.vertex_count; ++vertex) {
    // An unreached vertex becomes a root before the next test, so it gets no balance.
    if (trees[vertex].depth == unreachable_distance) grow_tree(trees, graph, vertex);
    if (trees[vertex].edge != no_edge) found.balanced_vertices.push_back(vertex);
  }
  for (std::int32_t index = 0; index < std::ssize(graph.edges); ++index) {
    const graph_edgeinfo_type& edge = graph.edges[index];
    // Compared by index, so the second of two parallel pipes still closes a loop.
    const bool in_tree = trees[edge.from].edge == index || trees[edge.to].edge == index;
    if (edge.directions != edge_directions::none && !in_tree) found.loops.push_back(loop_closed_by(edge, graph, trees));
  }
  return found;
}

}  // namespace sombrelk
