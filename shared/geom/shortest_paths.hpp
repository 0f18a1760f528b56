#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <utility>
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
  /// The same into `path`, whose room is kept: for a caller that asks for many paths, one after another.
  void path_to(int32_t target, std::vector<int32_t>& path) const;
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
  /// The indices of the edges of the arcs that arrive at the vertex, in the order of the edges.
  std::span<const int32_t> arriving(int32_t vertex) const;
  /// The edges of the graph that the arcs were made from.
  std::size_t edge_count() const { return edge_count_; }

 private:
  std::size_t edge_count_ = 0;
  std::vector<graph_arc> arcs_;
  std::vector<std::size_t>
      first_;                      ///< the arcs that leave vertex v are `arcs_[first_[v]]` up to `arcs_[first_[v + 1]]`
  std::vector<int32_t> arriving_;  ///< by the vertex reached, as `arcs_` by the vertex left
  std::vector<std::size_t> first_arriving_;
};

/// Dijkstra's algorithm. Of equally short paths, the one through the predecessor nearest to the source wins, then
/// that through the lowest-numbered one, then the first edge in the list.
shortest_paths dijkstra_shortest_paths(const graph_type& graph, int32_t source);
/// The same over arcs made from the graph as it is but for its weights, for a caller that searches one graph often.
shortest_paths dijkstra_shortest_paths(const graph_type& graph, int32_t source, const graph_arcs& arcs);

/// Finds, among some target vertices, the one nearest to a source, by the same algorithm as
/// `dijkstra_shortest_paths` but stopping as soon as the nearest target is known: once every vertex no farther than
/// it is settled, or earlier, once no vertex left to settle could offer any target a path as short as the shortest
/// one a target holds, however light the edges that arrive at the targets are. Up to that point it does what the full
/// run does, step by step, so the target found, its distance and its path are those that the full run gives, ties
/// included. It keeps its tables from run to run: a run costs what it settles, not the size of the graph. One object
/// serves one thread.
class nearest_target_search {
 public:
  /// The first of `targets`, in their order, of those nearest to `source` (the source itself not counted), or 0 when
  /// none can be reached. A negative weight met on the way is an error.
  int32_t run(const graph_type& graph, int32_t source, const graph_arcs& arcs, std::span<const int32_t> targets);

  /// For a caller that searches one graph many times towards the same targets: they are taken once, for the runs
  /// below until the next call, on a graph of `vertex_count` vertices.
  void aim_at(int32_t vertex_count, std::span<const int32_t> targets);
  /// The same as the run above towards the targets last aimed at, the weight of each edge read from `weights` by its
  /// index in the graph's edges. Its cost is what it settles, whatever the number of targets. With a `limit`, a
  /// target nearer than that is found as without it, but 0 may come back as soon as none can be: a caller that has no
  /// use for a target so far away settles less.
  int32_t run(int32_t source, const graph_arcs& arcs, std::span<const int32_t> weights,
              int32_t limit = unreachable_distance);
  /// From the last run: the distance of the target found, or of any vertex on its path.
  int32_t distance(int32_t vertex) const { return paths_.distance[static_cast<std::size_t>(vertex)]; }
  /// From the last run: the vertices from the source to the target found, both included; empty when none was found.
  /// A run whose weights differ only on edges off that path (by `edge_to` of its vertices), and only by being heavier,
  /// finds what the last run found: the same target at the same distance by the same path.
  std::vector<int32_t> path_to_target() const;
  /// The same into `path`, whose room is kept.
  void path_to_target(std::vector<int32_t>& path) const;
  /// From the last run: every vertex that it gave a distance, the source among them.
  std::span<const int32_t> reached() const { return touched_; }
  /// From the last run: the index of the edge by which it reached `vertex` last, -1 for the source.
  int32_t edge_to(int32_t vertex) const { return paths_.last_edge[static_cast<std::size_t>(vertex)]; }

 private:
  shortest_paths paths_;
  template <typename Weight>
  int32_t settle_towards_targets(int32_t source, const graph_arcs& arcs, const Weight& weight_of, int32_t limit);
  /// The lightest weight of an arc that arrives at a target other than the source; never below 0.
  template <typename Weight>
  int64_t lightest_arrival_at_targets(int32_t source, const graph_arcs& arcs, const Weight& weight_of) const;

  /// Makes the tables fit a graph of `vertex_count` vertices and clears what the last run left in them.
  void begin(int32_t vertex_count);

  std::vector<int32_t> touched_;       ///< the vertices whose entries the last run changed
  std::vector<uint32_t> target_mark_;  ///< by vertex number: `aim_` when the vertex is one of the targets
  std::vector<int32_t> target_place_;  ///< by vertex number: its first place among the targets, when it is one
  std::vector<int32_t> targets_;       ///< the targets last aimed at, each once
  std::vector<uint64_t> open_;         ///< a heap of distances and vertices, each pair as one key, least first
  uint32_t aim_ = 0;                   ///< the number of the last aim taken
  int32_t found_ = 0;
};

/// Targets for `floor_guided_search`, with the floor of every edge: the least weight that it has in any run, and the
/// distance at floor weights from every vertex to each target. Made once for many runs; any number of threads may
/// read it.
class floor_guided_targets {
 public:
  /// Towards `targets` (each taken once, at its first place), over the arcs made from `floor`, whose edge weights are
  /// the floors. No floor is 0: with an edge that weighs nothing, which of equally short paths the nearest-target
  /// search takes depends on more than the distances.
  floor_guided_targets(const graph_type& floor, const graph_arcs& arcs, std::span<const int32_t> targets);

 private:
  friend class floor_guided_search;
  const graph_arcs* arcs_;
  std::vector<int32_t> targets_;
  std::vector<int32_t> floors_;                    ///< by edge index
  std::vector<std::pair<int32_t, int32_t>> ends_;  ///< by edge index: its from and its to
  std::vector<int32_t> apart_;   ///< of vertex v and the target at place i: `apart_[v * targets_.size() + i]`
  std::vector<char> is_target_;  ///< by vertex number
};

/// Finds what `nearest_target_search` finds within a limit, on weights no lighter than the floors, the same target at
/// the same distance by the same path, ties included; but nothing where no target is nearer than the limit. It settles
/// vertices by their distance plus a bound on what is left from there to a target, which the floor distances give:
/// where the weights lie near their floors, the vertices on the way to the nearest target and few others. One object
/// serves one thread.
class floor_guided_search {
 public:
  /// The first of the targets, in their order, of those nearest to `source` (the source itself not counted), when
  /// nearer than `limit`; else 0. The weight of each edge is read from `weights` by its index.
  int32_t run(const floor_guided_targets& towards, int32_t source, std::span<const int32_t> weights, int32_t limit);
  /// From the last run: the distance of the target found.
  int32_t distance() const { return distance_; }
  /// From the last run: the vertices from the source to the target found, both included; empty when none was found.
  const std::vector<int32_t>& path_to_target() const { return path_; }

 private:
  std::vector<int64_t> reach_;    ///< by vertex number: the shortest distance found from the source
  std::vector<int64_t> left_;     ///< by vertex number: the bound on what is left to a target, -1 until asked for
  std::vector<int32_t> touched_;  ///< the vertices whose entries the last run changed
  std::vector<uint64_t> open_;    ///< a heap of bounded distances and vertices, each pair as one key, least first
  std::vector<int64_t> above_;    ///< by target place: the least that an arc arriving there weighs above its floor
  int32_t distance_ = 0;
  std::vector<int32_t> path_;
};

}  // namespace sombrelk
