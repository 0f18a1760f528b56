#include "layout/subdivision/detail/graph_of_traces.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "base/containers/flat_table.hpp"
#include "base/numbers/arithmetic.hpp"
#include "base/threads/parallel_for.hpp"
#include "layout/compartments/detail/extents.hpp"
#include "layout/subdivision/detail/contour_walk.hpp"
#include "layout/subdivision/detail/trace_grid.hpp"

namespace sombrelk {

namespace {

/// The middle of two ends on a line lies on a trace within this (m).
constexpr double on_trace = 0.001;
/// Ends of an edge may lie this far (m) outside the extent box and still be within it.
constexpr double box_margin = 0.0001;
/// Ends on one line are put in order along it, the way in which their distance from this point grows.
const vector_type0 ordering_origin = vector_make(-10000, -10000, -10000);

/// A set of unordered pairs of vertex numbers, open addressed in one array, for at most `most` of them.
class vertex_pair_set {
 public:
  explicit vertex_pair_set(std::size_t most) {
    std::size_t size = 16;
    while (size < 2 * most) size *= 2;
    slots_.assign(size, empty);
  }

  /// Adds the pair; false when it was there already.
  bool insert(std::int32_t a, std::int32_t b) {
    const auto low = static_cast<std::uint32_t>(std::min(a, b));
    const auto high = static_cast<std::uint32_t>(std::max(a, b));
    const std::uint64_t key = (std::uint64_t{low} << 32) | high;
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t at = spread(key) & mask;; at = (at + 1) & mask) {
      if (slots_[at] == key) return false;
      if (slots_[at] == empty) {
        slots_[at] = key;
        return true;
      }
    }
  }

 private:
  /// No pair: a vertex's number is 1 or more.
  static constexpr std::uint64_t empty = 0;
  static std::size_t spread(std::uint64_t key) { return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15u) >> 29); }

  std::vector<std::uint64_t> slots_;
};

/// Spreads the address of a plane over the high bits, which choose its place in a table.
struct plane_place {
  std::uint64_t operator()(const FV_physical_plane_class* plane) const {
    return static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(plane)) * flat_table_spreading_factor;
  }
};

/// The line of an end that lies on none that is joined.
constexpr std::size_t no_line = static_cast<std::size_t>(-1);

/// The ends on each other plane's line, a list for each plane of the list in the order of the list, the ends of each in
/// the order of their numbers. An end whose node's plane is not listed lies on no line that is joined.
struct ends_by_line {
  std::vector<FV_physical_plane_class*> planes;
  /// The ends on the line of `planes[i]` are `ends[first[i]]` up to `ends[first[i + 1]]`.
  std::vector<std::size_t> first;
  std::vector<intersection_vertex_type*> ends;
  /// The lines of the end of each number, and whether its record is the end of more than one vertex, which the number
  /// names as the last of them: a pair of ends may be found twice only where both lie on the same two lines, or where
  /// one of them lies on a line more than once.
  std::vector<std::array<std::size_t, 2>> on_lines;
  std::vector<char> more_than_once;

  bool may_be_found_twice(std::int32_t a, std::int32_t b) const {
    const auto count = static_cast<std::int32_t>(on_lines.size()) - 1;
    if (a < 1 || a > count || b < 1 || b > count) return true;
    if (more_than_once[static_cast<std::size_t>(a)] || more_than_once[static_cast<std::size_t>(b)]) return true;
    const auto& x = on_lines[static_cast<std::size_t>(a)];
    const auto& y = on_lines[static_cast<std::size_t>(b)];
    return x[0] != no_line && x[1] != no_line && ((x[0] == y[0] && x[1] == y[1]) || (x[0] == y[1] && x[1] == y[0]));
  }
};

ends_by_line ends_on_lines(const FV_physical_plane_class& plane) {
  const VE_graph_type& graph = plane.ve_graph;
  ends_by_line lines;
  // The line of each other plane, by the plane's address, one more than its place in the list: it is asked twice for
  // each of some thousands of ends.
  flat_table<const FV_physical_plane_class*, std::size_t, plane_place> line_after;
  line_after.reserve(FV_physical_plane_list.size());
  for (const auto& other : FV_physical_plane_list) {
    if (other.get() != &plane && line_after.try_emplace(other.get(), lines.planes.size() + 1).second) {
      lines.planes.push_back(other.get());
    }
  }
  // The line of each end's two planes, found in one pass: the records and their nodes lie all over the heap, so those
  // of the ends a little ahead are fetched while the ends here are looked at.
  const auto line_of = [&line_after](const FV_physical_plane_class* on) {
    const std::size_t after = on ? line_after.find(on) : 0;
    return after != 0 ? after - 1 : no_line;
  };
  constexpr std::int32_t record_ahead = 16;
  constexpr std::int32_t nodes_ahead = 8;
  const std::int32_t count = graph.vertex_count;
  std::vector<std::array<std::size_t, 2>>& on_lines = lines.on_lines;
  on_lines.assign(static_cast<std::size_t>(count) + 1, {no_line, no_line});
  lines.more_than_once.assign(static_cast<std::size_t>(count) + 1, 0);
  for (std::int32_t v = 1; v <= count; ++v) {
    if (v + record_ahead <= count) __builtin_prefetch(graph.vertices[static_cast<std::size_t>(v + record_ahead)]);
    if (v + nodes_ahead <= count) {
      const intersection_vertex_type* ahead = graph.vertices[static_cast<std::size_t>(v + nodes_ahead)];
      if (ahead->other_node) __builtin_prefetch(&ahead->other_node->physical_plane);
      if (ahead->own_node) __builtin_prefetch(&ahead->own_node->physical_plane);
    }
    const intersection_vertex_type* record = graph.vertices[static_cast<std::size_t>(v)];
    const FV_physical_plane_class* other = record->other_node ? record->other_node->physical_plane : nullptr;
    const FV_physical_plane_class* own = record->own_node ? record->own_node->physical_plane : nullptr;
    on_lines[static_cast<std::size_t>(v)] = {line_of(other), own != other ? line_of(own) : no_line};
    if (record->number != v && record->number >= 1 && record->number <= count) {
      lines.more_than_once[static_cast<std::size_t>(record->number)] = 1;
    }
  }
  // Counted first and then placed, which keeps the order of the numbers within each line.
  lines.first.assign(lines.planes.size() + 1, 0);
  for (const auto& on : on_lines) {
    for (const std::size_t line : on) {
      if (line != no_line) ++lines.first[line + 1];
    }
  }
  for (std::size_t i = 1; i < lines.first.size(); ++i) lines.first[i] += lines.first[i - 1];
  lines.ends.resize(lines.first.back());
  std::vector<std::size_t> next(lines.first.begin(), lines.first.end() - 1);
  for (std::int32_t v = 1; v <= count; ++v) {
    for (const std::size_t line : on_lines[static_cast<std::size_t>(v)]) {
      if (line != no_line) lines.ends[next[line]++] = graph.vertices[static_cast<std::size_t>(v)];
    }
  }
  return lines;
}

/// The trace of an end, from 0: the graph's vertices are the ends of the traces in order, two to a trace.
std::size_t trace_of(const intersection_vertex_type& end) { return static_cast<std::size_t>(end.number - 1) / 2; }

/// The pairs of neighbouring ends on one line with a trace between them, in their order along the line.
void pairs_along(std::vector<intersection_vertex_type*> line, const trace_grid& traces,
                 std::vector<std::pair<std::int32_t, std::int32_t>>& pairs) {
  // The ends go in order along the line, the way in which their distance from the ordering point grows where they
  // start. The distance alone would do only where it grows all along the ends: on a long line nearly square to the way
  // to that point it falls and grows again, and ends far apart would be taken for neighbours.
  const vector_type0 start = line.front()->point;
  vector_type0 along = vector_zero();
  for (const intersection_vertex_type* end : line) {
    const vector_type0 to = vector_subtract(end->point, start);
    if (vector_dot_product(to, to) > vector_dot_product(along, along)) along = to;
  }
  if (vector_dot_product(along, vector_subtract(start, ordering_origin)) < 0) along = vector_scale(along, -1);
  std::vector<std::pair<double, intersection_vertex_type*>> keyed;
  keyed.reserve(line.size());
  for (intersection_vertex_type* end : line) {
    keyed.emplace_back(vector_dot_product(along, vector_subtract(end->point, start)), end);
  }
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (std::size_t i = 0; i < line.size(); ++i) line[i] = keyed[i].second;
  line.erase(std::unique(line.begin(), line.end()), line.end());
  if (line.size() < 2) return;
  // An end on the frame is no corner: it goes outside its neighbour.
  if (!line[1]->other_node) std::swap(line[0], line[1]);
  if (!line[line.size() - 2]->other_node) std::swap(line[line.size() - 2], line[line.size() - 1]);
  // Nearly every pair has a trace between them, most often that of one of the two ends, or else that of an end beside
  // them where several ends meet at a corner: those are tried before the grid.
  for (std::size_t i = 1; i < line.size(); ++i) {
    const vector_type0 middle = vector_scale(vector_add(line[i - 1]->point, line[i]->point), 0.5);
    const intersection_vertex_type& before = *line[i >= 2 ? i - 2 : i - 1];
    const intersection_vertex_type& after = *line[i + 1 < line.size() ? i + 1 : i];
    if (traces.near_a_trace(middle, {trace_of(*line[i - 1]), trace_of(*line[i]), trace_of(before), trace_of(after)})) {
      pairs.emplace_back(line[i - 1]->number, line[i]->number);
    }
  }
}

}  // namespace

void join_along_lines(FV_physical_plane_class& plane) {
  VE_graph_type& graph = plane.ve_graph;
  // The ends by line and the grid of the traces, each of which reads records all over the heap, are made side by side:
  // where a plane is joined beside the walk of the next, by the threads that have finished their pieces of it.
  ends_by_line lines;
  std::optional<trace_grid> grid;
  parallel_for_with_idle_help(2, [&](std::size_t task) {
    if (task == 0) {
      lines = ends_on_lines(plane);
    } else {
      grid.emplace(plane, on_trace);
    }
  });
  const trace_grid& traces = *grid;
  // The lines are searched side by side, each for itself, and their pairs joined in the order of the lines.
  std::vector<std::vector<std::pair<std::int32_t, std::int32_t>>> pairs(lines.planes.size());
  parallel_for_with_idle_help(lines.planes.size(), [&](std::size_t i) {
    if (lines.first[i + 1] - lines.first[i] < 2) return;
    pairs_along({lines.ends.begin() + static_cast<std::ptrdiff_t>(lines.first[i]),
                 lines.ends.begin() + static_cast<std::ptrdiff_t>(lines.first[i + 1])},
                traces, pairs[i]);
  });
  std::size_t total = 0;
  for (const auto& of_line : pairs) total += of_line.size();
  graph.edges.reserve(graph.edges.size() + total);
  // A pair of ends may lie on two lines; it is joined once, on the first. Only the few pairs that may be found twice
  // are looked up.
  std::size_t may_be_twice = 0;
  for (const auto& of_line : pairs) {
    for (const auto& [a, b] : of_line) may_be_twice += lines.may_be_found_twice(a, b);
  }
  vertex_pair_set joined(may_be_twice);
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    FV_physical_plane_class* line_plane = lines.planes[i];
    for (const auto& [a, b] : pairs[i]) {
      if (!lines.may_be_found_twice(a, b) || joined.insert(a, b)) {
        graph.edges.push_back({.info = {.plane = line_plane}, .weight = 1, .from = a, .to = b});
      }
    }
  }
}

namespace {

/// A vertex's number after vertex v was merged into w.
void renumber_merged(std::int32_t& end, std::int32_t v, std::int32_t w) {
  if (end == v) end = w;
  if (end > v) end -= 1;
}

/// `VE_merge_vertex` on the graph alone, the records' numbers left as they were; returns w.
std::int32_t merge_in_graph(VE_graph_type& graph, std::int32_t v, std::int32_t k) {
  const VE_edge& merged = graph.edges[static_cast<std::size_t>(k - 1)];
  const std::int32_t w = merged.from == v ? merged.to : merged.to == v ? merged.from : 0;
  // One pass renumbers the edges and drops edge k and the loops, the others keeping their order.
  std::size_t kept = 0;
  for (std::size_t e = 0; e < graph.edges.size(); ++e) {
    if (static_cast<std::int32_t>(e) == k - 1) continue;
    VE_edge& edge = graph.edges[e];
    renumber_merged(edge.from, v, w);
    renumber_merged(edge.to, v, w);
    if (edge.from == edge.to) continue;
    if (kept != e) graph.edges[kept] = std::move(edge);
    ++kept;
  }
  graph.edges.resize(kept);
  graph.vertices.erase(graph.vertices.begin() + v);
  graph.vertex_count -= 1;
  return w;
}

/// The merge of coinciding ends one edge at a time, each merge renumbering the records too.
void merge_coinciding_ends_with_loops(FV_physical_plane_class& plane) {
  VE_graph_type& graph = plane.ve_graph;
  for (std::int32_t k = 1; k <= graph.edge_count();) {
    const VE_edge& edge = graph.edges[static_cast<std::size_t>(k - 1)];
    intersection_vertex_type& a = *graph.vertices[static_cast<std::size_t>(edge.from)];
    intersection_vertex_type& b = *graph.vertices[static_cast<std::size_t>(edge.to)];
    if (!VE_points_coincide(b, a)) {
      ++k;
      continue;
    }
    const bool a_ordinary = a.vertex_state == ordinary_in_contour;
    std::int32_t removed = a_ordinary ? edge.from : edge.to;
    if (a_ordinary) {
      a.vertex_state = b.vertex_state;
    } else {
      b.vertex_state = a.vertex_state;
    }
    // The vertex that the contour holds survives.
    const intersection_vertex_type* chosen = graph.vertices[static_cast<std::size_t>(removed)];
    for (const auto& vertex : plane.boundary_contour_vertices) {
      if (vertex->ve_vertex == chosen) {
        removed = removed == edge.from ? edge.to : edge.from;
        break;
      }
    }
    VE_merge_vertex(plane, removed, k);
  }
}

/// The classes of vertices that merged into one, each named by the vertex that the others went into, with the edges
/// that meet each class: a list of edge ends for each class, linked through one array.
class merged_vertices {
 public:
  explicit merged_vertices(const VE_graph_type& graph)
      : into_(static_cast<std::size_t>(graph.vertex_count) + 1),
        classes_(into_.size()),
        edge_(2 * graph.edges.size()),
        next_(edge_.size(), no_end) {
    for (std::size_t v = 0; v < into_.size(); ++v) into_[v] = static_cast<std::int32_t>(v);
    std::size_t end = 0;
    for (std::size_t e = 0; e < graph.edges.size(); ++e) {
      for (const std::int32_t v : {graph.edges[e].from, graph.edges[e].to}) {
        edge_[end] = static_cast<std::int32_t>(e);
        ends& of = classes_[static_cast<std::size_t>(v)];
        (of.count == 0 ? of.first : next_[static_cast<std::size_t>(of.last)]) = static_cast<std::int32_t>(end);
        of.last = static_cast<std::int32_t>(end);
        ++of.count;
        ++end;
      }
    }
  }

  std::int32_t find(std::int32_t v) {
    while (into_[static_cast<std::size_t>(v)] != v) {
      auto& up = into_[static_cast<std::size_t>(v)];
      up = into_[static_cast<std::size_t>(up)];
      v = up;
    }
    return v;
  }

  bool kept(std::int32_t v) const { return into_[static_cast<std::size_t>(v)] == v; }

  /// Merges the class of `gone` into that of `stays`, and calls `joined(e)` for each edge of the one class that
  /// meets the other, which may have been dropped already: it costs what the smaller class's edges take.
  template <typename Joined>
  void merge(std::int32_t gone, std::int32_t stays, const VE_graph_type& graph, Joined joined) {
    into_[static_cast<std::size_t>(gone)] = stays;
    ends& a = classes_[static_cast<std::size_t>(gone)];
    ends& b = classes_[static_cast<std::size_t>(stays)];
    const ends& smaller = a.count > b.count ? b : a;
    for (std::int32_t end = smaller.count ? smaller.first : no_end; end != no_end;
         end = next_[static_cast<std::size_t>(end)]) {
      const std::int32_t e = edge_[static_cast<std::size_t>(end)];
      const VE_edge& edge = graph.edges[static_cast<std::size_t>(e)];
      if (find(edge.from) == find(edge.to)) joined(e);
    }
    // The class that stays has the edge ends of both.
    if (a.count > 0 && b.count > 0) {
      next_[static_cast<std::size_t>(b.last)] = a.first;
      b.last = a.last;
    } else if (a.count > 0) {
      b.first = a.first;
      b.last = a.last;
    }
    b.count += a.count;
    a = {};
  }

 private:
  static constexpr std::int32_t no_end = -1;
  /// A class's edge ends: the first and the last in the list, and how many.
  struct ends {
    std::int32_t first = no_end;
    std::int32_t last = no_end;
    std::int32_t count = 0;
  };

  std::vector<std::int32_t> into_;
  std::vector<ends> classes_;
  std::vector<std::int32_t> edge_;  ///< the edge of each end
  std::vector<std::int32_t> next_;  ///< the next end of the same class
};

/// Merges the ends of the graph's edges that coincide, edge by edge, when the graph has no loop. This is what merging
/// one edge at a time with `merge_in_graph` gives, which renumbers and compacts the whole graph at each merge: an edge
/// whose ends merge goes with its loops, and the next edge looked at is the one that then takes the merged edge's
/// place in the list, which is as many edges on as loops went before it. Here the graph is made once at the end.
/// Returns whether any merged; `renumbered` gets the number that each vertex of the graph as it was has now, the
/// number of the vertex that it went into for one that went.
bool merge_coinciding_ends(FV_physical_plane_class& plane, std::vector<std::int32_t>& renumbered) {
  VE_graph_type& graph = plane.ve_graph;
  const auto m = static_cast<std::int32_t>(graph.edges.size());
  std::vector<const intersection_vertex_type*> held;
  held.reserve(plane.boundary_contour_vertices.size());
  for (const auto& vertex : plane.boundary_contour_vertices) held.push_back(vertex->ve_vertex);
  std::sort(held.begin(), held.end());
  merged_vertices classes(graph);
  // The edges still in the graph, as a list in their order.
  std::vector<std::int32_t> next(static_cast<std::size_t>(m));
  std::vector<std::int32_t> previous(static_cast<std::size_t>(m));
  std::vector<char> in_graph(static_cast<std::size_t>(m), 1);
  for (std::int32_t e = 0; e < m; ++e) {
    next[static_cast<std::size_t>(e)] = e + 1;
    previous[static_cast<std::size_t>(e)] = e - 1;
  }
  std::int32_t first = 0;
  const auto drop = [&](std::int32_t e) {
    in_graph[static_cast<std::size_t>(e)] = 0;
    const std::int32_t before = previous[static_cast<std::size_t>(e)];
    const std::int32_t after = next[static_cast<std::size_t>(e)];
    (before < 0 ? first : next[static_cast<std::size_t>(before)]) = after;
    if (after < m) previous[static_cast<std::size_t>(after)] = before;
  };
  // A dropped edge keeps its link to what followed it then: from it, the first edge after it still in the graph.
  const auto still_in_graph = [&](std::int32_t e) {
    while (e < m && !in_graph[static_cast<std::size_t>(e)]) e = next[static_cast<std::size_t>(e)];
    return e;
  };
  bool merged = false;
  for (std::int32_t e = first; e < m;) {
    const VE_edge& edge = graph.edges[static_cast<std::size_t>(e)];
    const std::int32_t from = classes.find(edge.from);
    const std::int32_t to = classes.find(edge.to);
    intersection_vertex_type& a = *graph.vertices[static_cast<std::size_t>(from)];
    intersection_vertex_type& b = *graph.vertices[static_cast<std::size_t>(to)];
    if (!VE_points_coincide(b, a)) {
      e = next[static_cast<std::size_t>(e)];
      continue;
    }
    const bool a_ordinary = a.vertex_state == ordinary_in_contour;
    std::int32_t removed = a_ordinary ? from : to;
    if (a_ordinary) {
      a.vertex_state = b.vertex_state;
    } else {
      b.vertex_state = a.vertex_state;
    }
    // The vertex that the contour holds survives.
    if (std::binary_search(held.begin(), held.end(), graph.vertices[static_cast<std::size_t>(removed)])) {
      removed = removed == from ? to : from;
    }
    const std::int32_t stays = removed == from ? to : from;
    merged = true;
    drop(e);
    std::int32_t loops_before = 0;
    classes.merge(removed, stays, graph, [&](std::int32_t loop) {
      if (!in_graph[static_cast<std::size_t>(loop)]) return;
      drop(loop);
      if (loop < e) ++loops_before;
    });
    e = still_in_graph(next[static_cast<std::size_t>(e)]);
    for (; loops_before > 0 && e < m; --loops_before) e = next[static_cast<std::size_t>(e)];
  }
  if (!merged) return false;
  std::vector<std::int32_t> number(graph.vertices.size(), 0);
  std::vector<intersection_vertex_type*> vertices{nullptr};
  for (std::int32_t v = 1; v <= graph.vertex_count; ++v) {
    if (!classes.kept(v)) continue;
    vertices.push_back(graph.vertices[static_cast<std::size_t>(v)]);
    number[static_cast<std::size_t>(v)] = static_cast<std::int32_t>(vertices.size()) - 1;
  }
  renumbered.assign(graph.vertices.size(), 0);
  for (std::int32_t v = 1; v <= graph.vertex_count; ++v) {
    renumbered[static_cast<std::size_t>(v)] = number[static_cast<std::size_t>(classes.find(v))];
  }
  std::vector<VE_edge> edges;
  edges.reserve(static_cast<std::size_t>(m));
  for (std::int32_t e = first; e < m; e = next[static_cast<std::size_t>(e)]) {
    VE_edge& edge = graph.edges[static_cast<std::size_t>(e)];
    edge.from = renumbered[static_cast<std::size_t>(edge.from)];
    edge.to = renumbered[static_cast<std::size_t>(edge.to)];
    edges.push_back(std::move(edge));
  }
  graph.edges = std::move(edges);
  graph.vertices = std::move(vertices);
  graph.vertex_count = static_cast<std::int32_t>(graph.vertices.size()) - 1;
  return true;
}

}  // namespace

void collapse_coinciding_ends(FV_physical_plane_class& plane) {
  VE_graph_type& graph = plane.ve_graph;
  // A loop would merge a vertex into itself, which the records' numbers cannot follow by the vertices they name: with
  // one, the vertices merge one at a time, the records renumbered at each.
  if (std::any_of(graph.edges.begin(), graph.edges.end(), [](const VE_edge& edge) { return edge.from == edge.to; })) {
    merge_coinciding_ends_with_loops(plane);
    return;
  }
  // The records' numbers are set once at the end, from the vertex that each one's first vertex went into: nothing
  // reads them meanwhile.
  std::vector<std::int32_t> renumbered;
  if (!merge_coinciding_ends(plane, renumbered)) return;
  const auto last = static_cast<std::int32_t>(renumbered.size()) - 1;
  for (const auto& record : plane.ve_vertices) {
    if (record->number < 1 || record->number > last) continue;
    record->number = renumbered[static_cast<std::size_t>(record->number)];
  }
}

void VE_add_vertex(VE_graph_type& graph, intersection_vertex_type& record) {
  graph.vertex_count += 1;
  record.number = graph.vertex_count;
  graph.vertices.resize(static_cast<std::size_t>(graph.vertex_count + 1));
  graph.vertices[static_cast<std::size_t>(graph.vertex_count)] = &record;
}

void VE_add_edge(VE_graph_type& graph, std::int32_t a, std::int32_t b, FV_physical_plane_class* line_plane) {
  for (const VE_edge& edge : graph.edges) {
    if (FV_edge_connects(edge, a, b)) return;
  }
  graph.edges.push_back({.info = {.plane = line_plane}, .weight = 1, .from = a, .to = b});
}

bool VE_points_coincide(const intersection_vertex_type& a, const intersection_vertex_type& b) {
  return point_distance_squared(a.point, b.point) < coinciding_squared;
}

void VE_for_each_record_of_vertex(FV_physical_plane_class& plane, std::int32_t number,
                                  const std::function<void(intersection_vertex_type&)>& action) {
  for (const auto& record : plane.ve_vertices) {
    if (record->number == number) action(*record);
  }
}

void VE_remove_edge(VE_graph_type& graph, std::int32_t k) {
  if (k < 1 || k > graph.edge_count()) return;
  graph.edges.erase(graph.edges.begin() + (k - 1));
}

void VE_merge_vertex(FV_physical_plane_class& plane, std::int32_t v, std::int32_t k) {
  const std::int32_t w = merge_in_graph(plane.ve_graph, v, k);
  for (const auto& record : plane.ve_vertices) renumber_merged(record->number, v, w);
}

namespace {

/// The merges of the dangling vertices one at a time, the graph and the records renumbered at each: with a loop, which
/// the first merge drops.
bool prune_one_at_a_time(FV_physical_plane_class& plane) {
  VE_graph_type& graph = plane.ve_graph;
  // The edge ends at each vertex, counted again after each merge, which renumbers vertices and drops loops.
  std::vector<std::int32_t> ends;
  const auto count_ends = [&] {
    ends.assign(static_cast<std::size_t>(graph.vertex_count) + 1, 0);
    for (const VE_edge& edge : graph.edges) {
      ++ends[static_cast<std::size_t>(edge.from)];
      ++ends[static_cast<std::size_t>(edge.to)];
    }
  };
  count_ends();
  bool pruned = false;
  for (std::int32_t v = 1; v <= graph.vertex_count;) {
    if (ends[static_cast<std::size_t>(v)] != 1) {
      ++v;
      continue;
    }
    std::int32_t edge_of_v = 0;
    for (std::int32_t k = 1; k <= graph.edge_count(); ++k) {
      const VE_edge& edge = graph.edges[static_cast<std::size_t>(k - 1)];
      if (edge.from == v || edge.to == v) edge_of_v = k;
    }
    VE_for_each_record_of_vertex(plane, v, [](intersection_vertex_type& record) { record.pruned = true; });
    pruned = true;
    VE_merge_vertex(plane, v, edge_of_v);
    count_ends();
  }
  return pruned;
}

/// The merges of `prune_one_at_a_time` without loops, which renumber nothing else and so are found first, in the
/// numbers that the vertices had, and carried out together. Going up the numbers, a vertex with one edge left goes into
/// the other end of that edge, which loses it; a neighbour below it is passed already and stays.
bool prune_in_one_pass(FV_physical_plane_class& plane) {
  VE_graph_type& graph = plane.ve_graph;
  const auto count = static_cast<std::size_t>(graph.vertex_count);
  std::vector<std::int32_t> degree(count + 1, 0);
  std::vector<std::size_t> first(count + 2, 0);
  for (const VE_edge& edge : graph.edges) {
    ++degree[static_cast<std::size_t>(edge.from)];
    ++degree[static_cast<std::size_t>(edge.to)];
    ++first[static_cast<std::size_t>(edge.from) + 1];
    ++first[static_cast<std::size_t>(edge.to) + 1];
  }
  for (std::size_t v = 1; v < first.size(); ++v) first[v] += first[v - 1];
  std::vector<std::size_t> at(first.size() - 1, 0);
  for (std::size_t v = 0; v < at.size(); ++v) at[v] = first[v];
  std::vector<std::size_t> edges_at(2 * graph.edges.size());
  for (std::size_t e = 0; e < graph.edges.size(); ++e) {
    edges_at[at[static_cast<std::size_t>(graph.edges[e].from)]++] = e;
    edges_at[at[static_cast<std::size_t>(graph.edges[e].to)]++] = e;
  }
  std::vector<char> edge_gone(graph.edges.size(), 0);
  // The vertex that each went into; itself while it stays.
  std::vector<std::int32_t> into(count + 1);
  for (std::size_t v = 0; v <= count; ++v) into[v] = static_cast<std::int32_t>(v);
  std::int32_t merges = 0;
  for (std::size_t v = 1; v <= count; ++v) {
    if (degree[v] != 1) continue;
    std::size_t e = 0;
    for (std::size_t k = first[v]; k < first[v + 1]; ++k) {
      if (!edge_gone[edges_at[k]]) e = edges_at[k];
    }
    const VE_edge& edge = graph.edges[e];
    const auto w = static_cast<std::size_t>(edge.from == static_cast<std::int32_t>(v) ? edge.to : edge.from);
    edge_gone[e] = 1;
    degree[v] = 0;
    --degree[w];
    into[v] = static_cast<std::int32_t>(w);
    ++merges;
  }
  if (merges == 0) return false;
  // The numbers of the vertices that stay close up, in their order.
  std::vector<std::int32_t> renumbered(count + 1, 0);
  std::vector<intersection_vertex_type*> vertices{graph.vertices.front()};
  for (std::size_t v = 1; v <= count; ++v) {
    if (into[v] != static_cast<std::int32_t>(v)) continue;
    vertices.push_back(graph.vertices[v]);
    renumbered[v] = static_cast<std::int32_t>(vertices.size()) - 1;
  }
  vertices.insert(vertices.end(), graph.vertices.begin() + static_cast<std::ptrdiff_t>(count + 1),
                  graph.vertices.end());
  const auto last_into = [&into](std::int32_t v) {
    while (into[static_cast<std::size_t>(v)] != v) v = into[static_cast<std::size_t>(v)];
    return v;
  };
  // A record goes with its vertex, and is pruned when that vertex went; one numbered beyond the graph moves down
  // with each merge.
  for (const auto& record : plane.ve_vertices) {
    std::int32_t& number = record->number;
    if (number < 1) continue;
    if (number > graph.vertex_count) {
      number -= merges;
      continue;
    }
    if (into[static_cast<std::size_t>(number)] != number) record->pruned = true;
    number = renumbered[static_cast<std::size_t>(last_into(number))];
  }
  std::size_t kept = 0;
  for (std::size_t e = 0; e < graph.edges.size(); ++e) {
    if (edge_gone[e]) continue;
    VE_edge& edge = graph.edges[e];
    edge.from = renumbered[static_cast<std::size_t>(edge.from)];
    edge.to = renumbered[static_cast<std::size_t>(edge.to)];
    if (kept != e) graph.edges[kept] = std::move(edge);
    ++kept;
  }
  graph.edges.resize(kept);
  graph.vertices = std::move(vertices);
  graph.vertex_count -= merges;
  return true;
}

}  // namespace

bool VE_prune_dangling_vertices(FV_physical_plane_class& plane) {
  const std::vector<VE_edge>& edges = plane.ve_graph.edges;
  if (std::any_of(edges.begin(), edges.end(), [](const VE_edge& edge) { return edge.from == edge.to; })) {
    return prune_one_at_a_time(plane);
  }
  return prune_in_one_pass(plane);
}

void VE_set_edge_geometry(VE_graph_type& graph) {
  const vector_type0& lo = ship_extents.minimum;
  const vector_type0& hi = ship_extents.maximum;
  const auto outside = [&](const vector_type0& p) {
    for (int axis = 0; axis < 3; ++axis) {
      if (p[axis] < lo[axis] - box_margin || p[axis] > hi[axis] + box_margin) return true;
    }
    return false;
  };
  for (VE_edge& edge : graph.edges) {
    edge.info.end_1 = graph.vertices[static_cast<std::size_t>(edge.from)]->point;
    edge.info.end_2 = graph.vertices[static_cast<std::size_t>(edge.to)]->point;
    edge.info.inside_model_box = !outside(edge.info.end_1) && !outside(edge.info.end_2);
  }
}

bool FV_edge_connects(const VE_edge& edge, std::int32_t a, std::int32_t b) {
  return same_unordered_pair(edge.from, edge.to, a, b);
}

}  // namespace sombrelk
