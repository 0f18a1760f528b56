#include "layout/subdivision/detail/contour_tracing.hpp"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <deque>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <unordered_map>
#include <unordered_set>

#include "base/numbers/arithmetic.hpp"
#include "base/threads/parallel_for.hpp"
#include "base/threads/processors.hpp"
#include "base/user_port.hpp"
#include "geom/line.hpp"
#include "geom/plane.hpp"
#include "geom/shortest_paths.hpp"
#include "layout/subdivision/detail/contour_walk.hpp"
#include "layout/subdivision/detail/contours.hpp"

namespace sombrelk {

namespace {

/// The weights of the trace: an edge that should not be used, a wanted one, and an ordinary one's base.
constexpr std::int32_t weight_not_used = 5000;
constexpr std::int32_t weight_wanted = 1;
constexpr std::int32_t weight_ordinary_base = 10;
/// What a path's edges, and those at a vertex left, add to their weights for the rest of one trial.
constexpr std::int32_t penalty_on_path = 5000;
constexpr std::int32_t penalty_first_step = 50000;
constexpr std::int32_t penalty_later_steps = 100000;
/// A best total above this had to use edges that should not be used: the search goes deeper.
constexpr std::int64_t retry_threshold = 55000;
constexpr int first_depth_limit = 2;
constexpr int second_depth_limit = 4;
/// With this many wanted vertices or more, those on the best path so far are mostly skipped.
constexpr std::size_t many_wanted = 10;
/// The searched sets of excluded edges that are remembered.
constexpr std::size_t remembered_sets = 10000;
/// The total of a trial that found no next wanted vertex, and the best total before any was found.
constexpr std::int64_t no_path_total = std::numeric_limits<std::int32_t>::max();
/// End records lie on a face side within this distance (m).
constexpr double on_face_side = 0.0001;

using trace_path = std::vector<std::int32_t>;  // graph vertex numbers
/// A set of edges that a trial may not use: their indices, ascending. The sets are small, a few pairs of a path.
using edge_set = std::vector<std::int32_t>;

bool in_set(const edge_set& edges, std::int32_t edge) { return std::ranges::binary_search(edges, edge); }

/// What one run of a trial found: the wanted vertex reached next (0 for none), its distance and the path to it.
struct trial_run {
  std::int32_t next = 0;
  std::int32_t distance = 0;
  trace_path piece;
};

/// What a trial gave, measured against a bound: whether every step's total stayed below it and, if so, its path.
/// A trial depends only on the graph, the wanted vertices, its start and the excluded edges, and its running total
/// never falls, so one that stays below a bound stays below any higher one, and one that reaches it reaches any lower
/// one. The best total only falls while the search goes on, so a trial measured earlier, against the best of then,
/// answers as the trial run now would.
struct trial_outcome {
  bool below_bound = false;
  std::int64_t total = 0;
  trace_path path;
  /// Of a trial that excludes no edge, what it finds again for a trial from the same start that excludes some: its
  /// runs in their order, and for each edge the first of them whose path goes along it.
  std::vector<trial_run> runs;
  std::vector<std::int32_t> first_use;
};

/// What an edge weighs in a trace before its trials add to it.
std::int32_t base_weight(const VE_graph_type& graph, const VE_edge& edge) {
  const intersection_vertex_type& a = *graph.vertices[static_cast<std::size_t>(edge.from)];
  const intersection_vertex_type& b = *graph.vertices[static_cast<std::size_t>(edge.to)];
  if (a.vertex_state == not_in_contour || b.vertex_state == not_in_contour) return weight_not_used;
  switch (edge.info.fixed) {
    case edge_ordinary:
      return weight_ordinary_base + static_cast<std::int32_t>(std::trunc(point_distance(a.point, b.point)));
    case edge_wanted:
      return weight_wanted;
    default:
      return weight_not_used;
  }
}

/// The wanted vertices of a graph, in the order of their numbers.
std::vector<std::int32_t> wanted_vertices(const VE_graph_type& graph) {
  std::vector<std::int32_t> wanted;
  for (std::int32_t v = 1; v <= graph.vertex_count; ++v) {
    if (graph.vertices[static_cast<std::size_t>(v)]->vertex_state == wanted_in_contour) wanted.push_back(v);
  }
  return wanted;
}

/// An edge that no run of a trial goes along.
constexpr std::int32_t never_used = std::numeric_limits<std::int32_t>::max();
/// The most edge entries, over all starts, that the trials without excluded edges keep for the others (4 bytes each).
constexpr std::size_t most_first_uses = std::size_t{1} << 22;

/// A trial to measure: its start, as an index in the wanted vertices, and the edges that it may not use.
struct trial_key {
  edge_set excluded;
  std::size_t start = 0;
  auto operator<=>(const trial_key&) const = default;
};

struct contour_search {
  VE_graph_type& graph;
  std::vector<std::int32_t> wanted;
  edge_set excluded;
  std::int64_t best = no_path_total;
  trace_path result;
  std::set<edge_set> memory;
  /// The graph with every edge at its base weight, those weights by edge index, and its arcs: a trial changes weights
  /// only.
  graph_type base;
  std::vector<std::int32_t> base_weights;
  std::optional<graph_arcs> arcs;
  /// No trial weighs an edge below its floor: its base weight, or the weight of an excluded edge where that is lighter.
  /// With few wanted vertices, the floor distances from every vertex to each of them.
  std::optional<floor_guided_targets> guided;
  /// Trials measured so far, some of them ahead of the search on the worker pool.
  std::map<trial_key, trial_outcome> measured;
  /// The last trial that ran to its end in the search's order; the graph keeps its final weights.
  std::optional<trial_key> last_finished;
  /// What one thread needs for its trials, kept through the search: one for the calling thread, one for each trial
  /// that runs at the same time on the pool.
  struct trial_tables {
    std::vector<std::int32_t> weights;  ///< by edge index
    nearest_target_search nearest;
    floor_guided_search towards_wanted;
    /// The path of the run over the whole graph, its room kept from run to run.
    trace_path piece;
  };
  trial_tables alone;
  std::deque<trial_tables> side_by_side;
  /// The levels that descend now, each its excluded edges and its depth, the outermost first. A search abandoned
  /// leaves some behind; it is not searched again.
  std::vector<std::pair<edge_set, int>> open_levels;
  /// The work counted so far, against `FV_contour_search_work_limit`.
  std::uint64_t work = 0;

  /// What a trial counts: its steps over the whole graph, whether it ends early or not.
  std::uint64_t work_of_a_trial() const {
    return wanted.size() * (static_cast<std::uint64_t>(graph.vertex_count) + graph.edges.size());
  }

  void prepare() {
    base = {graph.vertex_count, {}};
    base.edges.reserve(graph.edges.size());
    for (std::size_t e = 0; e < graph.edges.size(); ++e) {
      const VE_edge& edge = graph.edges[e];
      base.edges.push_back({.reference = static_cast<std::int32_t>(e),
                            .weight = base_weight(graph, edge),
                            .from = edge.from,
                            .to = edge.to});
    }
    base_weights.reserve(base.edges.size());
    for (const graph_edgeinfo_type& edge : base.edges) base_weights.push_back(edge.weight);
    arcs.emplace(base);
    // With few wanted vertices every pair of the best path is searched at each level, and most trials then end in a
    // run that finds nothing near enough, or go a long way round an excluded edge: a handful of runs over the whole
    // graph guides those runs, which then settle little more than the way to their target.
    if (FV_contour_runs_stop_at_bound && FV_contour_runs_bounded_from_wanted && wanted.size() < many_wanted) {
      graph_type floor = base;
      for (graph_edgeinfo_type& edge : floor.edges) edge.weight = std::min(edge.weight, weight_not_used);
      guided.emplace(floor, *arcs, wanted);
    }
  }

  /// Every edge at a vertex has an arc that leaves it, for the edges run both ways.
  bool has_free_edge(const edge_set& without, std::int32_t v) const {
    const auto arcs_out = arcs->leaving(v);
    return std::any_of(arcs_out.begin(), arcs_out.end(),
                       [&](const graph_arc& arc) { return !in_set(without, arc.edge); });
  }

  /// The trial from the same start that excludes no edge, when it kept its runs.
  const trial_outcome* unexcluded(const trial_key& key) const {
    if (key.excluded.empty() || !FV_contour_trials_share_runs) return nullptr;
    const auto found = measured.find(trial_key{{}, key.start});
    return found == measured.end() || found->second.first_use.empty() ? nullptr : &found->second;
  }

  /// How many of the first runs of the trial are those of `alike`, the trial from its start that excludes no edge. An
  /// excluded edge weighs at least what it did there, and the other edges weigh the same until a run's path differs: a
  /// run whose path goes along no edge made heavier finds what it found there, the same target at the
  /// same distance by the same path, ties included, and so leaves the same weights to the next run.
  std::size_t runs_alike(const trial_key& key, const trial_outcome* alike) const {
    if (!alike) return 0;
    std::size_t same = alike->runs.size();
    for (const std::int32_t e : key.excluded) {
      const auto edge = static_cast<std::size_t>(e);
      if (base_weights[edge] > weight_not_used) return 0;
      same = std::min(same, static_cast<std::size_t>(alike->first_use[edge]));
    }
    return same;
  }

  /// Whether a trial from `key` keeps its runs for the trials that exclude edges.
  bool keeps_runs(const trial_key& key) const {
    return key.excluded.empty() && wanted.size() * base_weights.size() <= most_first_uses;
  }

  /// The closed path of one trial from `w`, and its total, while every step's total stays below `bound`. The final
  /// weights go to `final_weights` when given. It reads only what the search does not change, so trials may run side
  /// by side. The runs that it makes as the trial without excluded edges made them are taken from that trial.
  trial_outcome run_trial(const trial_key& key, std::int64_t bound, trial_tables& tables,
                          std::vector<VE_edge>* final_weights) const {
    std::vector<std::int32_t>& weights = tables.weights;
    nearest_target_search& nearest = tables.nearest;
    weights.assign(base_weights.begin(), base_weights.end());
    for (const std::int32_t e : key.excluded) weights[static_cast<std::size_t>(e)] = weight_not_used;
    nearest.aim_at(base.vertex_count, wanted);
    const trial_outcome* alike = unexcluded(key);
    const std::size_t taken = runs_alike(key, alike);
    const bool keep = keeps_runs(key);
    const std::int32_t w = wanted[key.start];
    trial_outcome outcome{.path = {w}};
    if (keep) outcome.first_use.assign(base_weights.size(), never_used);
    std::int64_t& total = outcome.total;
    trace_path& path = outcome.path;
    std::int32_t cur = w;
    for (std::size_t step = 0; step < wanted.size(); ++step) {
      // What the run found; its path is read where it lies, in the trial without excluded edges or in the search that
      // made it, and copied only into the runs that a trial keeps.
      std::int32_t next = 0;
      std::int32_t distance = 0;
      const trace_path* found = nullptr;
      if (step < taken) {
        const trial_run& same = alike->runs[step];
        next = same.next;
        distance = same.distance;
        found = &same.piece;
      } else {
        // A trial that keeps no runs only asks whether its total stays below the bound: a run need not find a target
        // as far as that.
        const std::int64_t room = bound - total;
        const std::int32_t limit = keep || !FV_contour_runs_stop_at_bound || room >= unreachable_distance
                                       ? unreachable_distance
                                       : static_cast<std::int32_t>(room);
        // A run that can find no target within the limit leaves the trial at or above its bound, whatever it finds.
        if (limit != unreachable_distance && guided) {
          next = tables.towards_wanted.run(*guided, cur, weights, limit);
          if (next) distance = tables.towards_wanted.distance();
          found = &tables.towards_wanted.path_to_target();
        } else {
          next = nearest.run(cur, *arcs, weights, limit);
          if (next) distance = nearest.distance(next);
          nearest.path_to_target(tables.piece);
          found = &tables.piece;
        }
      }
      const trace_path& piece = *found;
      if (keep) {
        // A trial that keeps its runs made them all: the search holds the path of this one.
        for (std::size_t i = 1; i < piece.size(); ++i) {
          const auto e = static_cast<std::size_t>(nearest.edge_to(piece[i]));
          if (outcome.first_use[e] == never_used) outcome.first_use[e] = static_cast<std::int32_t>(step);
        }
        outcome.runs.push_back({.next = next, .distance = distance, .piece = piece});
      }
      total += next ? distance : no_path_total;
      if (total >= bound) {
        outcome.path.clear();
        return outcome;
      }
      for (std::size_t i = 1; i < piece.size(); ++i) {
        path.push_back(piece[i]);
        // Every edge between the two, whichever way it runs, leaves the first once (a path has no loops).
        for (const graph_arc& arc : arcs->leaving(piece[i - 1])) {
          if (arc.to == piece[i]) weights[static_cast<std::size_t>(arc.edge)] += penalty_on_path;
        }
      }
      // Every edge at the vertex, once: a loop leaves it both ways, one arc after the other.
      const graph_arc* before = nullptr;
      for (const graph_arc& arc : arcs->leaving(cur)) {
        if (!(before && before->edge == arc.edge)) {
          weights[static_cast<std::size_t>(arc.edge)] += step == 0 ? penalty_first_step : penalty_later_steps;
        }
        before = &arc;
      }
      cur = next;
    }
    if (final_weights) {
      for (std::size_t e = 0; e < final_weights->size(); ++e) (*final_weights)[e].weight = weights[e];
    }
    outcome.below_bound = true;
    return outcome;
  }

  /// The trials that a level of the search at `depth` would run over `without` if the best path stayed as it is.
  void level_trials(const edge_set& without, int depth, std::size_t from, std::vector<trial_key>& out) const {
    const std::size_t k = wanted.size();
    for (std::size_t i = from; i < k; ++i) {
      const std::int32_t w = wanted[i];
      if (k >= many_wanted && (depth > 1 || i % 10 > 0) && std::find(result.begin(), result.end(), w) != result.end()) {
        continue;
      }
      if (!has_free_edge(without, w)) continue;
      out.push_back({without, i});
      if (depth > 2) break;
    }
  }

  /// Measures, side by side on the worker pool, those of the trials not measured yet. Only when threads of the pool
  /// can take some: the whole pool, or inside a loop over planes those of its threads that are done with their own.
  /// Alone, the thread measures each trial when the search comes to it, against the best of then.
  void measure_ahead(std::vector<trial_key>& keys) {
    if (!idle_help_at_hand()) return;
    std::erase_if(keys, [&](const trial_key& key) { return measured.contains(key); });
    std::ranges::sort(keys);
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    if (keys.size() < 2) return;
    std::vector<trial_outcome> outcomes(keys.size());
    // As many trials run at once as there are threads, each on tables of its own; each takes the next trial not
    // begun until none is left.
    const std::size_t slots = std::min(keys.size(), static_cast<std::size_t>(worker_thread_limit()));
    while (side_by_side.size() < slots) side_by_side.emplace_back();
    std::atomic<std::size_t> next{0};
    parallel_for_with_idle_help(slots, [&](std::size_t slot) {
      for (std::size_t n = next++; n < keys.size(); n = next++) {
        outcomes[n] = run_trial(keys[n], best, side_by_side[slot], nullptr);
      }
    });
    for (std::size_t n = 0; n < keys.size(); ++n) measured.emplace(std::move(keys[n]), std::move(outcomes[n]));
  }

  /// The trial from wanted vertex `i` over the excluded edges, as the level at `depth` runs it: its path and total
  /// when it stays below the best.
  bool trial(std::size_t i, int depth, trace_path& path, std::int64_t& total) {
    work += work_of_a_trial();
    if (work > FV_contour_search_work_limit) throw contour_search_abandoned();
    trial_key key{excluded, i};
    auto found = measured.find(key);
    if (found == measured.end()) {
      // The best path changed since the level was measured ahead, and with it the trials that the level runs; or the
      // levels were reached while no thread could help. Threads that have come free since take the rest of this level
      // and the levels below every open one as well, all that the search goes on to if the best path stays.
      std::vector<trial_key> keys;
      level_trials(excluded, depth, i, keys);
      if (idle_help_at_hand()) {
        for (const auto& [above, at] : open_levels) next_level_trials(above, at, keys);
      }
      measure_ahead(keys);
      found = measured.find(key);
    }
    if (found == measured.end()) found = measured.emplace(key, run_trial(key, best, alone, nullptr)).first;
    const trial_outcome& outcome = found->second;
    if (!outcome.below_bound || outcome.total >= best) return false;
    path = outcome.path;
    total = outcome.total;
    last_finished = std::move(key);
    return true;
  }

  /// Measures ahead the levels below this one, one for each pair of the best path that the loop below descends from.
  void measure_next_level(int depth) {
    std::vector<trial_key> keys;
    next_level_trials(excluded, depth, keys);
    measure_ahead(keys);
  }

  /// The trials of the levels below the level at `depth` over `without`, one for each pair of the best path.
  void next_level_trials(const edge_set& without, int depth, std::vector<trial_key>& out) const {
    for (std::size_t j = 1; j < result.size(); ++j) {
      edge_set flags = without;
      excluding_between(result[j - 1], result[j], flags);
      if (!memory.contains(flags)) level_trials(flags, depth + 1, 0, out);
    }
  }

  /// Excludes every edge between two vertices, whichever way it runs.
  void excluding_between(std::int32_t a, std::int32_t b, edge_set& flags) const {
    for (const graph_arc& arc : arcs->leaving(a)) {
      if (arc.to != b) continue;
      const auto place = std::ranges::lower_bound(flags, arc.edge);
      if (place == flags.end() || *place != arc.edge) flags.insert(place, arc.edge);
    }
  }

  /// One level of the search; true when it or a deeper level improved the best path.
  bool search(int depth, int limit) {
    Y_process_pending_messages();
    if (memory.size() < remembered_sets) memory.insert(excluded);
    {
      std::vector<trial_key> keys;
      level_trials(excluded, depth, 0, keys);
      measure_ahead(keys);
    }
    bool improved_here = false;
    const std::size_t k = wanted.size();
    for (std::size_t i = 0; i < k; ++i) {
      const std::int32_t w = wanted[i];
      if (k >= many_wanted && (depth > 1 || i % 10 > 0) && std::find(result.begin(), result.end(), w) != result.end()) {
        continue;
      }
      const bool tried = has_free_edge(excluded, w);
      if (tried) {
        trace_path path;
        std::int64_t total = 0;
        if (trial(i, depth, path, total) && total < best && path.size() > 1) {
          best = total;
          result = std::move(path);
          improved_here = true;
        }
      }
      if (depth > 2 && tried) break;
    }
    if ((!improved_here && k >= many_wanted) || depth >= limit) return improved_here;
    bool improved = improved_here;
    measure_next_level(depth);
    open_levels.emplace_back(excluded, depth);
    for (std::size_t j = 1; j < result.size(); ++j) {
      edge_set flags = excluded;
      excluding_between(result[j - 1], result[j], flags);
      if (memory.contains(flags)) continue;
      std::swap(excluded, flags);
      const bool deeper = search(depth + 1, limit);
      std::swap(excluded, flags);
      if (deeper) {
        improved = true;
        j = 0;  // again from the first pair of the new path
        measure_next_level(depth);
      }
    }
    open_levels.pop_back();
    return improved;
  }

  /// The graph's weights become those that the last trial to run to its end left.
  void keep_final_weights() {
    if (!last_finished) return;
    run_trial(*last_finished, std::numeric_limits<std::int64_t>::max(), alone, &graph.edges);
  }
};

/// The edges at each vertex of a graph, in the order of the edges; a loop once.
class vertex_edges {
 public:
  explicit vertex_edges(const VE_graph_type& graph) {
    const auto size = static_cast<std::size_t>(graph.vertex_count) + 2;
    first_.assign(size, 0);
    const auto each = [&graph](const auto& take) {
      for (std::size_t e = 0; e < graph.edges.size(); ++e) {
        const VE_edge& edge = graph.edges[e];
        take(edge.from, e);
        if (edge.to != edge.from) take(edge.to, e);
      }
    };
    each([this](std::int32_t v, std::size_t) { ++first_[static_cast<std::size_t>(v) + 1]; });
    for (std::size_t v = 1; v < size; ++v) first_[v] += first_[v - 1];
    edges_.resize(first_[size - 1]);
    std::vector<std::size_t> next(first_.begin(), first_.end() - 1);
    each([&](std::int32_t v, std::size_t e) {
      edges_[next[static_cast<std::size_t>(v)]++] = static_cast<std::int32_t>(e);
    });
  }

  /// Empty for a number that is no vertex of the graph.
  std::span<const std::int32_t> of(std::int32_t v) const {
    if (v < 1 || static_cast<std::size_t>(v) + 1 >= first_.size()) return {};
    const auto at = static_cast<std::size_t>(v);
    return {edges_.data() + first_[at], edges_.data() + first_[at + 1]};
  }

 private:
  std::vector<std::int32_t> edges_;
  std::vector<std::size_t> first_;
};

std::int32_t plane_ID_of(const BSP_node_type* node) {
  return node && node->physical_plane ? node->physical_plane->ID : 0;
}

/// The nodes that carry a side of a face of the plane's nodes, and the faces' corners. A side along the line where two
/// planes meet, as an edge of the extent box or the line of a sheaf of planes, is carried by both, though the face
/// names only one: the graph's records there may name the other. A node that no side names is asked once whether its
/// plane holds one of the sides. A corner where more planes meet, as where the plane passes through a corner of the
/// box, is one whichever of them its records name.
class carriers_of_face_sides {
 public:
  explicit carriers_of_face_sides(const FV_physical_plane_class& plane) {
    for (const BSP_node_type* node : plane.leaf_nodes) {
      for (const grens_edge_type& side : node->face_edges) {
        if (side.ancestor()) known_.emplace(side.ancestor(), true);
        sides_.push_back({node->face_vertices[static_cast<std::size_t>(side.from - 1)].ship_point,
                          node->face_vertices[static_cast<std::size_t>(side.to - 1)].ship_point});
      }
      for (const grens_vertex_type& corner : node->face_vertices) corners_.push_back(corner.ship_point);
    }
    std::ranges::sort(corners_, {}, &vector_type0::x);
  }

  bool carries(BSP_node_type* node) {
    if (!node) return false;
    const auto [at, added] = known_.try_emplace(node, false);
    if (added) {
      const vector_type0 unit = unit_plane(BSP_node_equation(*node));
      at->second = std::any_of(sides_.begin(), sides_.end(), [&unit](const std::array<vector_type0, 2>& side) {
        return std::abs(plane_value(unit, side[0])) < on_face_side &&
               std::abs(plane_value(unit, side[1])) < on_face_side;
      });
    }
    return at->second;
  }

  /// Whether the point is a corner of one of the faces.
  bool at_corner(const vector_type0& point) const {
    const auto from = std::ranges::lower_bound(corners_, point.x - on_face_side, {}, &vector_type0::x);
    for (auto c = from; c != corners_.end() && c->x <= point.x + on_face_side; ++c) {
      if (std::abs(c->y - point.y) < on_face_side && std::abs(c->z - point.z) < on_face_side) return true;
    }
    return false;
  }

 private:
  std::unordered_map<const BSP_node_type*, bool> known_;
  std::vector<std::array<vector_type0, 2>> sides_;
  std::vector<vector_type0> corners_;  ///< by x
};

enum class check_outcome { done, finished_early, traced_again };

/// What one round of the check reads of the plane's nodes, found once for the round: which nodes have a new section
/// of the plane below them, whether every new section has one of the nodes above it, how many of the nodes have a
/// side on each ancestor, and for each ancestor the graph's edges whose both ends lie on it, in the graph's order.
class faces_of_nodes {
 public:
  explicit faces_of_nodes(FV_physical_plane_class& plane) {
    const std::vector<BSP_node_type*>& nodes = plane.leaf_nodes;
    const std::unordered_set<const BSP_node_type*> own(nodes.begin(), nodes.end());
    for (const intersection_solid_type& section : plane.leaf_sections) {
      if (!section.new_in_contour) continue;
      bool under_any = false;
      for (const BSP_node_type* up = section.leaf; up; up = up->parent) {
        if (!own.contains(up)) continue;
        under_any = true;
        covering_.insert(up);
      }
      all_inside_ = all_inside_ && under_any;
    }
    for (const BSP_node_type* node : own) {
      std::unordered_set<const BSP_node_type*> ancestors;
      for (const grens_edge_type& side : node->face_edges) ancestors.insert(side.ancestor());
      for (const BSP_node_type* ancestor : ancestors) ++nodes_with_side_on_[ancestor];
    }
    const VE_graph_type& graph = plane.ve_graph;
    for (std::size_t e = 0; e < graph.edges.size(); ++e) {
      const intersection_vertex_type& from = *graph.vertices[static_cast<std::size_t>(graph.edges[e].from)];
      const intersection_vertex_type& to = *graph.vertices[static_cast<std::size_t>(graph.edges[e].to)];
      const BSP_node_type* both[2] = {from.own_node, from.other_node};
      for (int k = 0; k < 2; ++k) {
        if (k == 1 && both[1] == both[0]) break;
        if (to.own_node == both[k] || to.other_node == both[k]) edges_on_[both[k]].push_back(e);
      }
    }
  }

  /// Whether every new section of the plane has one of its nodes above it.
  bool all_inside() const { return all_inside_; }
  /// Whether a new section of the plane lies below the node.
  bool covers(const BSP_node_type* node) const { return covering_.contains(node); }
  /// Whether another of the plane's nodes has a side on the ancestor that a side of `node` lies on.
  bool shared_with_another(const BSP_node_type* ancestor) const {
    const auto found = nodes_with_side_on_.find(ancestor);
    return found != nodes_with_side_on_.end() && found->second > 1;
  }
  /// The edges whose both ends lie on the node, or on the frame for none, in the graph's order.
  const std::vector<std::size_t>& edges_on(const BSP_node_type* node) const {
    const auto found = edges_on_.find(node);
    return found == edges_on_.end() ? none_ : found->second;
  }

 private:
  bool all_inside_ = true;
  std::unordered_set<const BSP_node_type*> covering_;
  std::unordered_map<const BSP_node_type*, int> nodes_with_side_on_;
  std::unordered_map<const BSP_node_type*, std::vector<std::size_t>> edges_on_;
  std::vector<std::size_t> none_;
};

/// One round of the check's comparison of the contour with the faces of the plane's nodes.
check_outcome compare_with_faces(FV_physical_plane_class& plane) {
  VE_graph_type& graph = plane.ve_graph;
  if (plane.leaf_nodes.empty()) return check_outcome::done;
  const faces_of_nodes faces(plane);
  const bool all_inside = faces.all_inside();
  const bool no_sections = plane.leaf_sections.empty();
  for (const BSP_node_type* node : plane.leaf_nodes) {
    if ((no_sections || faces.covers(node)) && all_inside) continue;
    for (const grens_edge_type& side : node->face_edges) {
      const BSP_node_type* ancestor = side.ancestor();
      if (ancestor && ancestor->physical_plane && ancestor->physical_plane->being_removed) continue;
      if (faces.shared_with_another(ancestor)) continue;
      const vector_type0& a = node->face_vertices[static_cast<std::size_t>(side.from - 1)].ship_point;
      const vector_type0& b = node->face_vertices[static_cast<std::size_t>(side.to - 1)].ship_point;
      const std::vector<std::size_t>& along = faces.edges_on(ancestor);
      for (const std::size_t e : along) {
        VE_edge& edge = graph.edges[e];
        const intersection_vertex_type& from = *graph.vertices[static_cast<std::size_t>(edge.from)];
        const intersection_vertex_type& to = *graph.vertices[static_cast<std::size_t>(edge.to)];
        if (edge.info.fixed == edge_ordinary && point_segment_distance(from.point, a, b).distance < on_face_side &&
            point_segment_distance(to.point, a, b).distance < on_face_side) {
          edge.info.fixed = edge_wanted;
          return check_outcome::traced_again;
        }
      }
      if (along.empty()) {
        if (all_inside) return check_outcome::finished_early;
        break;
      }
    }
  }
  return check_outcome::done;
}

}  // namespace

vertex_records::vertex_records(const FV_physical_plane_class& plane) {
  if (plane.ve_vertices.empty()) return;
  const auto [low, high] =
      std::ranges::minmax_element(plane.ve_vertices, {}, [](const auto& record) { return record->number; });
  lowest_ = (*low)->number;
  const auto place = [this](const intersection_vertex_type& record) {
    return static_cast<std::size_t>(std::int64_t{record.number} - lowest_);
  };
  const std::size_t size = place(**high) + 2;
  first_.assign(size, 0);
  // A counting sort by number, stable, so that each number keeps its records in the plane's order.
  for (const auto& record : plane.ve_vertices) ++first_[place(*record) + 1];
  for (std::size_t n = 1; n < size; ++n) first_[n] += first_[n - 1];
  records_.resize(first_[size - 1]);
  std::vector<std::size_t> next(first_.begin(), first_.end() - 1);
  for (const auto& record : plane.ve_vertices) records_[next[place(*record)]++] = record.get();
}

std::span<intersection_vertex_type* const> vertex_records::of(std::int32_t number) const {
  const std::int64_t n = std::int64_t{number} - lowest_;
  if (n < 0 || static_cast<std::size_t>(n) + 1 >= first_.size()) return {};
  const auto at = static_cast<std::size_t>(n);
  return {records_.data() + first_[at], records_.data() + first_[at + 1]};
}

namespace {

/// The vertex numbers of the best closed path through the graph; the graph's edge weights are overwritten.
std::vector<std::int32_t> traced_numbers(VE_graph_type& graph) {
  contour_search search{graph};
  search.wanted = wanted_vertices(graph);
  search.prepare();
  search.search(1, first_depth_limit);
  if (search.best > retry_threshold) {
    search.memory.clear();
    search.search(1, second_depth_limit);
  }
  search.keep_final_weights();
  return std::move(search.result);
}

std::vector<contour_path_entry> entries_of(const VE_graph_type& graph, std::span<const std::int32_t> numbers) {
  std::vector<contour_path_entry> path;
  for (const std::int32_t v : numbers) {
    intersection_vertex_type* record = graph.vertices[static_cast<std::size_t>(v)];
    path.push_back({plane_ID_of(record->own_node), plane_ID_of(record->other_node), record});
  }
  return path;
}

/// All that a trace reads of a graph, one number after another: the vertex count, the wanted vertices, and each
/// edge's ends and weight.
std::vector<std::int32_t> reading_of(const VE_graph_type& graph) {
  const std::vector<std::int32_t> wanted = wanted_vertices(graph);
  std::vector<std::int32_t> reading;
  reading.reserve(2 + wanted.size() + 3 * graph.edges.size());
  reading.push_back(graph.vertex_count);
  reading.push_back(static_cast<std::int32_t>(wanted.size()));
  reading.insert(reading.end(), wanted.begin(), wanted.end());
  for (const VE_edge& edge : graph.edges) {
    reading.push_back(edge.from);
    reading.push_back(edge.to);
    reading.push_back(base_weight(graph, edge));
  }
  return reading;
}

/// Whether the graph reads as it read for the kept trace; if so, its edges take the weights that the trace left.
bool takes_kept_trace(VE_graph_type& graph, const std::vector<std::int32_t>& reading, const VE_kept_trace& kept) {
  if (reading != kept.reading) return false;
  for (std::size_t e = 0; e < graph.edges.size(); ++e) graph.edges[e].weight = kept.weights[e];
  return true;
}

}  // namespace

std::vector<contour_path_entry> FV_contour_path_entries(const VE_graph_type& graph,
                                                        std::span<const std::int32_t> numbers) {
  return entries_of(graph, numbers);
}

std::vector<contour_path_entry> FV_trace_contour_path(VE_graph_type& graph) {
  return entries_of(graph, traced_numbers(graph));
}

std::vector<contour_path_entry> FV_trace_contour_path_or_kept(VE_graph_type& graph, const VE_kept_trace& kept) {
  if (takes_kept_trace(graph, reading_of(graph), kept)) return entries_of(graph, kept.path);
  return FV_trace_contour_path(graph);
}

std::vector<contour_path_entry> FV_trace_contour_path_again(VE_graph_type& graph, VE_kept_trace& kept) {
  std::vector<std::int32_t> reading = reading_of(graph);
  if (!takes_kept_trace(graph, reading, kept)) {
    kept = {};
    kept.path = traced_numbers(graph);
    kept.weights.reserve(graph.edges.size());
    for (const VE_edge& edge : graph.edges) kept.weights.push_back(edge.weight);
    kept.reading = std::move(reading);
  }
  return entries_of(graph, kept.path);
}

void FV_contour_from_graph(FV_physical_plane_class& plane, const VE_kept_trace* kept, bool whole_box) {
  VE_graph_type& graph = plane.ve_graph;
  const bool round_the_box = whole_box || FV_contour_round_the_box(plane);
  std::vector<contour_path_entry> path;
  try {
    path = kept ? FV_trace_contour_path_or_kept(graph, *kept) : FV_trace_contour_path(graph);
  } catch (const contour_search_abandoned&) {
    throw contour_search_abandoned(plane.ID);
  }
  if (round_the_box) path = FV_path_round_the_box(graph, std::move(path));
  FV_remove_all_boundary_contour_vertices(plane);
  auto& vertices = plane.boundary_contour_vertices;
  const vertex_edges edges_at(graph);
  for (std::size_t i = 0; i < path.size(); ++i) {
    FV_boundary_contour_vertex_class& vertex = FV_add_boundary_contour_vertex(plane, 2147483647);
    vertex.plane_ID_1 = path[i].plane_ID_1;
    vertex.plane_ID_2 = path[i].plane_ID_2;
    vertex.ve_vertex = path[i].record;
    vertex.vertex_state = path[i].record->vertex_state;
    if (i == 0) {
      vertex.fixed = edge_ordinary;
      continue;
    }
    for (const std::int32_t e : edges_at.of(path[i - 1].record->number)) {
      const VE_edge& edge = graph.edges[static_cast<std::size_t>(e)];
      if (!FV_edge_connects(edge, path[i - 1].record->number, path[i].record->number)) continue;
      vertex.fixed = edge.info.fixed;
      if (edge.info.fixed == edge_wanted) {
        vertex.vertex_state = wanted_in_contour;
        vertices[i - 1]->vertex_state = wanted_in_contour;
      }
    }
  }
  // Records that were merged into a vertex of the path get contour vertices of their own, before it.
  const vertex_records records(plane);
  std::unordered_set<const intersection_vertex_type*> in_contour;
  for (const auto& v : vertices) in_contour.insert(v->ve_vertex);
  for (std::size_t j = 0; j < vertices.size(); ++j) {
    const intersection_vertex_type* own = vertices[j]->ve_vertex;
    if (!own) continue;
    for (intersection_vertex_type* r : records.of(own->number)) {
      if (r == own || r->pruned || in_contour.contains(r)) continue;
      auto copy = std::make_unique<FV_boundary_contour_vertex_class>(*vertices[j]);
      copy->ve_vertex = r;
      copy->plane_ID_1 = r->plane_ID_1;
      copy->plane_ID_2 = r->plane_ID_2;
      in_contour.insert(r);
      vertices.insert(vertices.begin() + static_cast<std::ptrdiff_t>(j), std::move(copy));
      ++j;
    }
  }
}

bool FV_check_contour(FV_physical_plane_class& plane, std::span<const std::int32_t> kept) {
  // Lying on another plane it bounds no face of its own: its contour stays for when it moves away.
  if (FV_lies_on_another_plane(plane)) return true;
  VE_graph_type& graph = plane.ve_graph;
  // Each vertex asks whether both its nodes carry a side of one of the plane's faces: each node is asked once.
  carriers_of_face_sides carriers(plane);
  for (std::int32_t v = 1; v <= graph.vertex_count; ++v) {
    intersection_vertex_type& record = *graph.vertices[static_cast<std::size_t>(v)];
    if ((!carriers.carries(record.own_node) || !carriers.carries(record.other_node)) &&
        !carriers.at_corner(record.point)) {
      record.vertex_state = ordinary_in_contour;
    }
  }
  for (const std::int32_t v : kept) {
    if (v >= 1 && v <= graph.vertex_count)
      graph.vertices[static_cast<std::size_t>(v)]->vertex_state = wanted_in_contour;
  }
  for (;;) {
    // A check often finds the graph as the last search for the contour's lost vertices read it, after the
    // regeneration before: the path of that search is the one that a search would find now.
    if (!graph.edges.empty()) FV_contour_from_graph(plane, &plane.lost_vertex_trace);
    FV_match_boundary_contour(&plane, {.classify = true, .strict = true});
    const check_outcome outcome = compare_with_faces(plane);
    if (outcome == check_outcome::finished_early) return true;
    if (outcome == check_outcome::done) break;
  }
  for (const auto& record : plane.ve_vertices) {
    if (record->number >= 1 && record->number <= graph.vertex_count) {
      record->vertex_state = graph.vertices[static_cast<std::size_t>(record->number)]->vertex_state;
    }
  }
  return true;
}

bool FV_section_under_node(const BSP_node_type* node, const intersection_solid_type& section) {
  for (const BSP_node_type* up = section.leaf; up; up = up->parent) {
    if (up == node) return true;
  }
  return false;
}

}  // namespace sombrelk
