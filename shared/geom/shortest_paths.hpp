#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <vector>

namespace sombrelk {

/// The ways in which an edge may be passed; `forward` is from its `from` to its `to`.
enum class edge_directions : int32_t { none = 0, forward = 1, backward = 2, both = 3 };

struct graph_edgeinfo_type {
  int32_t reference = 0;  ///< for the caller: the number of its own record of this edge
  int32_t weight = 0;     ///< not negative
  int32_t from = 0;
  int32_t to = 0;
  edge_directions directions = edge_directions::both;
};

/// Vertices are numbered from 1 to `vertex_count`.
struct graph_type {
  int32_t vertex_count = 0;
  std::vector<graph_edgeinfo_type> edges;
};

constexpr int32_t unreachable_distance = std::numeric_limits<int32_t>::max();

/// The shortest paths from one vertex. The three tables are indexed by vertex number; their element 0 is not used.
struct shortest_paths {
  std::vector<int32_t> distance;     ///< a sum too large to hold stops just below `unreachable_distance`
  std::vector<int32_t> predecessor;  ///< 0 for the source and for what cannot be reached
  std::vector<int32_t> last_edge;    ///< index in `edges` of the edge from the predecessor; -1 without one

  /// The vertices from the source to `target`, both included; empty when there is no path.
  std::vector<int32_t> path_to(int32_t target) const;
};

/// One passable direction of an edge: from vertex `from` along edge `edge` (its index) to vertex `to`.
struct graph_arc {
  int32_t from;
  int32_t edge;
  int32_t to;
};

/// The passable directions of a graph's edges, in the order of the vertices they leave and for each vertex in the
/// order of the edges. They hold while the graph keeps its vertices, edges, ends and directions; weights may change.
class graph_arcs {
 public:
  explicit graph_arcs(const graph_type& graph);
  std::span<const graph_arc> leaving(int32_t vertex) const;

 private:
  std::vector<graph_arc> arcs_;
  std::vector<std::size_t>
      first_;  ///< the arcs that leave vertex v are `arcs_[first_[v]]` up to `arcs_[first_[v + 1]]`
};

/// Dijkstra's algorithm. Of equally short paths, the one through the predecessor nearest to the source wins, then
/// that through the lowest-numbered one, then the first edge in the list.
shortest_paths dijkstra_shortest_paths(const graph_type& graph, int32_t source);
/// The same over arcs made from the graph as it is but for its weights, for a caller that searches one graph often.
shortest_paths dijkstra_shortest_paths(const graph_type& graph, int32_t source, const graph_arcs& arcs);

}  // namespace sombrelk
