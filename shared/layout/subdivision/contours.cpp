#include "layout/subdivision/detail/contours.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <unordered_set>

#include "base/numbers/arithmetic.hpp"
#include "geom/line.hpp"
#include "geom/matrix.hpp"
#include "geom/plane.hpp"
#include "geom/polygon_clip.hpp"
#include "geom/ring.hpp"
#include "geom/shortest_paths.hpp"
#include "layout/compartments/detail/extents.hpp"
#include "layout/subdivision/detail/contour_walk.hpp"
#include "layout/subdivision/detail/trace_grid.hpp"

namespace sombrelk {

namespace {

/// The middle of two ends on a line lies on a trace within this (m).
constexpr double on_trace = 0.001;
/// Ends of an edge may lie this far (m) outside the extent box and still be within it.
constexpr double box_margin = 0.0001;
/// Ends on one line are put in order by their distance from this point.
const vector_type0 ordering_origin = vector_make(-10000, -10000, -10000);

/// Three unit normals span a volume of at least this when their planes meet in one point.
constexpr double meeting_planes = 1e-9;

/// The weights of the gap filling: an edge along the gap's common plane, another, and one of the contour already.
constexpr std::int32_t along_common_plane = 1;
constexpr std::int32_t off_common_plane = 500;
constexpr std::int32_t contour_edge = 5000;

/// Joins neighbouring ends on every line of another plane by an edge, where a trace runs between them. The graph has
/// no edges yet.
void join_along_lines(FV_physical_plane_class& plane) {
  VE_graph_type& graph = plane.ve_graph;
  // The ends on each other plane's line, in the order of their numbers.
  std::unordered_map<const FV_physical_plane_class*, std::vector<intersection_vertex_type*>> ends_on;
  for (std::int32_t v = 1; v <= graph.vertex_count; ++v) {
    intersection_vertex_type* record = graph.vertices[static_cast<std::size_t>(v)];
    const FV_physical_plane_class* other = record->other_node ? record->other_node->physical_plane : nullptr;
    const FV_physical_plane_class* own = record->own_node ? record->own_node->physical_plane : nullptr;
    if (other) ends_on[other].push_back(record);
    if (own && own != other) ends_on[own].push_back(record);
  }
  const trace_grid traces(plane, on_trace);
  std::unordered_set<std::uint64_t> joined;
  const auto join = [&](std::int32_t a, std::int32_t b, FV_physical_plane_class* line_plane) {
    const auto low = static_cast<std::uint32_t>(std::min(a, b));
    const auto high = static_cast<std::uint32_t>(std::max(a, b));
    if (joined.insert((std::uint64_t{low} << 32) | high).second) {
      graph.edges.push_back({.info = {.plane = line_plane}, .weight = 1, .from = a, .to = b});
    }
  };
  for (const auto& other : FV_physical_plane_list) {
    if (other.get() == &plane) continue;
    const auto at = ends_on.find(other.get());
    if (at == ends_on.end()) continue;
    std::vector<intersection_vertex_type*>& line = at->second;
    std::stable_sort(
        line.begin(), line.end(), [](const intersection_vertex_type* a, const intersection_vertex_type* b) {
          return point_distance_squared(a->point, ordering_origin) < point_distance_squared(b->point, ordering_origin);
        });
    line.erase(std::unique(line.begin(), line.end()), line.end());
    if (line.size() < 2) continue;
    // An end on the frame is no corner: it goes outside its neighbour.
    if (!line[1]->other_node) std::swap(line[0], line[1]);
    if (!line[line.size() - 2]->other_node) std::swap(line[line.size() - 2], line[line.size() - 1]);
    for (std::size_t i = 1; i < line.size(); ++i) {
      const vector_type0 middle = vector_scale(vector_add(line[i - 1]->point, line[i]->point), 0.5);
      if (traces.near_a_trace(middle)) join(line[i - 1]->number, line[i]->number, other.get());
    }
  }
}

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
/// that meet each class.
class merged_vertices {
 public:
  explicit merged_vertices(const VE_graph_type& graph)
      : into_(static_cast<std::size_t>(graph.vertex_count) + 1), edges_(into_.size()) {
    for (std::size_t v = 0; v < into_.size(); ++v) into_[v] = static_cast<std::int32_t>(v);
    for (std::size_t e = 0; e < graph.edges.size(); ++e) {
      edges_[static_cast<std::size_t>(graph.edges[e].from)].push_back(static_cast<std::int32_t>(e));
      edges_[static_cast<std::size_t>(graph.edges[e].to)].push_back(static_cast<std::int32_t>(e));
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
    std::vector<std::int32_t>& a = edges_[static_cast<std::size_t>(gone)];
    std::vector<std::int32_t>& b = edges_[static_cast<std::size_t>(stays)];
    if (a.size() > b.size()) a.swap(b);
    for (const std::int32_t e : a) {
      const VE_edge& edge = graph.edges[static_cast<std::size_t>(e)];
      if (find(edge.from) == find(edge.to)) joined(e);
    }
    b.insert(b.end(), a.begin(), a.end());
    std::vector<std::int32_t>().swap(a);
  }

 private:
  std::vector<std::int32_t> into_;
  std::vector<std::vector<std::int32_t>> edges_;
};

/// Merges the ends of the graph's edges that coincide, edge by edge, when the graph has no loop. This is what merging
/// one edge at a time with `merge_in_graph` gives, which renumbers and compacts the whole graph at each merge: an edge
/// whose ends merge goes with its loops, and the next edge looked at is the one that then takes the merged edge's
/// place in the list, which is as many edges on as loops went before it. Here the graph is made once at the end.
/// Returns whether any merged; `went_into` gets the record of each vertex that went and the one that it went into.
bool merge_coinciding_ends(FV_physical_plane_class& plane,
                           std::unordered_map<const intersection_vertex_type*, intersection_vertex_type*>& went_into) {
  VE_graph_type& graph = plane.ve_graph;
  const auto m = static_cast<std::int32_t>(graph.edges.size());
  std::unordered_set<const intersection_vertex_type*> held;
  for (const auto& vertex : plane.boundary_contour_vertices) held.insert(vertex->ve_vertex);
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
    if (held.contains(graph.vertices[static_cast<std::size_t>(removed)])) removed = removed == from ? to : from;
    const std::int32_t stays = removed == from ? to : from;
    went_into[graph.vertices[static_cast<std::size_t>(removed)]] = graph.vertices[static_cast<std::size_t>(stays)];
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
  std::vector<VE_edge> edges;
  edges.reserve(static_cast<std::size_t>(m));
  for (std::int32_t e = first; e < m; e = next[static_cast<std::size_t>(e)]) {
    VE_edge& edge = graph.edges[static_cast<std::size_t>(e)];
    edge.from = number[static_cast<std::size_t>(classes.find(edge.from))];
    edge.to = number[static_cast<std::size_t>(classes.find(edge.to))];
    edges.push_back(std::move(edge));
  }
  graph.edges = std::move(edges);
  graph.vertices = std::move(vertices);
  graph.vertex_count = static_cast<std::int32_t>(graph.vertices.size()) - 1;
  return true;
}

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
  const std::vector<intersection_vertex_type*> first_vertices = graph.vertices;
  std::unordered_map<const intersection_vertex_type*, intersection_vertex_type*> went_into;
  if (!merge_coinciding_ends(plane, went_into)) return;
  std::unordered_map<const intersection_vertex_type*, std::int32_t> number_of;
  for (std::int32_t v = 1; v <= graph.vertex_count; ++v) number_of[graph.vertices[static_cast<std::size_t>(v)]] = v;
  const auto last = static_cast<std::int32_t>(first_vertices.size()) - 1;
  for (const auto& record : plane.ve_vertices) {
    if (record->number < 1 || record->number > last) continue;
    const intersection_vertex_type* vertex = first_vertices[static_cast<std::size_t>(record->number)];
    for (auto at = went_into.find(vertex); at != went_into.end(); at = went_into.find(vertex)) vertex = at->second;
    record->number = number_of.at(vertex);
  }
}

/// The plane's common to two records: one of `b`'s that `a` names too, else 0.
std::int32_t common_plane_ID(const intersection_vertex_type& a, const intersection_vertex_type& b) {
  if (b.plane_ID_1 == a.plane_ID_1 || b.plane_ID_1 == a.plane_ID_2) return b.plane_ID_1;
  if (b.plane_ID_2 == a.plane_ID_1 || b.plane_ID_2 == a.plane_ID_2) return b.plane_ID_2;
  return 0;
}

struct contour_gap {
  std::int32_t first;         ///< graph vertex of the vertex before the gap
  std::int32_t second;        ///< and of the one after it
  std::int32_t insert_after;  ///< 1-based place in the contour of the vertex before it
  std::int32_t common_plane;
};

std::optional<vector_type0> corner_of_plane_not_yet_in(FV_physical_plane_class& plane,
                                                       const FV_boundary_contour_vertex_class& vertex);

/// The corners of the contour that the subdivision can place, in contour order.
struct contour_ring {
  std::vector<vector_type0> points;
  bool waits = false;  ///< some of them lie on a plane that bounds no space yet
};

contour_ring ring_of(FV_physical_plane_class& plane) {
  contour_ring ring;
  for (const auto& vertex : plane.boundary_contour_vertices) {
    if (vertex->ve_vertex) {
      ring.points.push_back(vertex->ve_vertex->point);
    } else if (const auto ahead = corner_of_plane_not_yet_in(plane, *vertex)) {
      ring.points.push_back(*ahead);
      ring.waits = true;
    }
  }
  return ring;
}

bool inside_ring(const vector_type0& point, const contour_ring& ring, const vector_type0& unit) {
  if (ring.points.size() < 3) return false;
  return point_in_polygon(point, ring.points, unit, point_projection::onto_plane) != ring_location::outside;
}

/// A section reaches into the contour when it shares more than this part of its area with it; touching is not enough.
constexpr double reaching_share = 1e-6;
/// Corners of a section and the contour closer than this (m) are one to the clipper.
constexpr double clipping_tolerance = 1e-9;

/// Whether some of the section lies within the ring, the section being in the plane's frame and the ring in the ship.
bool reaches_into(const intersection_solid_type& section, const contour_ring& ring, const plane_frame& frame) {
  if (ring.points.size() < 3) return false;
  Tpoly_polygon contour{.contours = {{}}};
  for (const vector_type0& p : ring.points) {
    const vector_type0 q = matrix_times_vector(frame.to_plane, p);
    contour.contours.front().vertices.push_back({q.x, q.y});
  }
  const double whole = std::abs(poly_polygon_area(section.polygon));
  if (!(whole > 0)) return false;
  const Tpoly_polygon shared =
      poly_polygon_clip_eps(clip_operation::intersection, section.polygon, contour, clipping_tolerance);
  return std::abs(poly_polygon_area(shared)) > reaching_share * whole;
}

void classify_sections(FV_physical_plane_class& plane, bool strict, std::int32_t& count) {
  plane.sections_classified = true;
  plane.overlaps_coincident_plane = false;
  std::unordered_set<const BSP_node_type*> claimed;
  if (strict) {
    for (const BSP_node_type* leaf : FV_coincident_plane_spaces(plane)) claimed.insert(leaf);
  }
  const vector_type0 equation = FV_absolute_plane_equation(plane);
  const vector_type0 unit = unit_plane(equation);
  const bool interior = FV_plane_position_kind(plane) == plane_position::interior;
  // A plane that goes in before one that its contour ends on has sections that the other will cut yet: one that
  // reaches into the contour bounds a space there, though its middle lies beyond.
  const contour_ring ring = interior ? ring_of(plane) : contour_ring{};
  const plane_frame frame = ring.waits ? transformation_matrix(equation) : plane_frame{};
  for (intersection_solid_type& section : plane.leaf_sections) {
    section.new_in_contour = false;
    section.within_contour = false;
    const vector_type0 centre =
        vector_subtract(section.centroid, vector_scale(unit, plane_value(unit, section.centroid)));
    if (interior && !inside_ring(centre, ring, unit) && !(ring.waits && reaches_into(section, ring, frame))) {
      continue;
    }
    section.within_contour = true;
    if (claimed.contains(section.leaf)) {
      plane.overlaps_coincident_plane = true;
    } else {
      section.new_in_contour = true;
      ++count;
    }
  }
}

/// The graph vertices that the records of the vertices hold, in order of their numbers.
std::vector<std::vector<intersection_vertex_type*>> records_by_number(FV_physical_plane_class& plane) {
  std::vector<std::vector<intersection_vertex_type*>> by_number(
      static_cast<std::size_t>(plane.ve_graph.vertex_count + 1));
  for (const auto& record : plane.ve_vertices) {
    if (record->number >= 1 && record->number <= plane.ve_graph.vertex_count) {
      by_number[static_cast<std::size_t>(record->number)].push_back(record.get());
    }
  }
  return by_number;
}

/// The IDs of the plane with the ID and, when it bounds no space, of the other planes that it lies on: the subdivision
/// knows the faces there by one of them only. Coplanar planes that each bound spaces of their own are apart.
std::vector<std::int32_t> lying_together(std::int32_t ID) {
  std::vector<std::int32_t> IDs{ID};
  FV_physical_plane_class* plane = FV_physical_plane_with_ID(ID);
  if (!plane || !plane->leaf_nodes.empty()) return IDs;
  const vector_type0 own = FV_absolute_plane_equation(*plane);
  for (const auto& other : FV_physical_plane_list) {
    if (other.get() != plane && planes_coincide(FV_absolute_plane_equation(*other), own)) IDs.push_back(other->ID);
  }
  return IDs;
}

/// A corner that names a plane lying on another is found where the other plane gives the corner.
intersection_vertex_type* record_by_a_plane_lying_together(
    const std::vector<std::vector<intersection_vertex_type*>>& by_number, const std::vector<std::int32_t>& first,
    const std::vector<std::int32_t>& second) {
  const auto among = [](const std::vector<std::int32_t>& IDs, std::int32_t ID) {
    return std::find(IDs.begin(), IDs.end(), ID) != IDs.end();
  };
  intersection_vertex_type* found = nullptr;
  for (const auto& records : by_number) {
    for (intersection_vertex_type* record : records) {
      if ((among(first, record->plane_ID_1) && among(second, record->plane_ID_2)) ||
          (among(first, record->plane_ID_2) && among(second, record->plane_ID_1))) {
        found = record;
      }
    }
  }
  return found;
}

/// Where the plane meets the two planes of a contour vertex; none when one is missing or the three have no single
/// common point.
std::optional<vector_type0> meeting_point(FV_physical_plane_class& plane, FV_physical_plane_class* first,
                                          FV_physical_plane_class* second) {
  if (!first || !second) return std::nullopt;
  const vector_type0 a = unit_plane(FV_absolute_plane_equation(plane));
  const vector_type0 b = unit_plane(FV_absolute_plane_equation(*first));
  const vector_type0 c = unit_plane(FV_absolute_plane_equation(*second));
  const vector_type0 bc = vector_cross_product(b, c), ca = vector_cross_product(c, a), ab = vector_cross_product(a, b);
  const double volume = dot3(a, bc);
  if (!(std::abs(volume) > meeting_planes)) return std::nullopt;
  // n·p = -d for each of the three.
  vector_type0 corner = vector_scale(
      vector_add(vector_add(vector_scale(bc, a.w), vector_scale(ca, b.w)), vector_scale(ab, c.w)), -1 / volume);
  corner.w = 1;
  return corner;
}

/// The point of a contour vertex that the graph does not hold, when one of its planes bounds no space yet: the
/// subdivision has no corner there until that plane goes in, and two planes that end on each other cannot both wait
/// for the other.
std::optional<vector_type0> corner_of_plane_not_yet_in(FV_physical_plane_class& plane,
                                                       const FV_boundary_contour_vertex_class& vertex) {
  FV_physical_plane_class* first = FV_physical_plane_with_ID(vertex.plane_ID_1);
  FV_physical_plane_class* second = FV_physical_plane_with_ID(vertex.plane_ID_2);
  if (first && second && !first->leaf_nodes.empty() && !second->leaf_nodes.empty()) return std::nullopt;
  return meeting_point(plane, first, second);
}

/// Whether the face of a node holds the point, inside or on its edge.
bool face_holds(BSP_node_type& node, const vector_type0& point) {
  if (node.face_vertices.size() < 3) return false;
  std::vector<vector_type0> ring;
  ring.reserve(node.face_vertices.size());
  for (const grens_vertex_type& corner : node.face_vertices) ring.push_back(corner.ship_point);
  return point_in_polygon(point, ring, unit_plane(BSP_node_equation(node)), point_projection::onto_plane) !=
         ring_location::outside;
}

/// An unordered pair of numbers as one key.
std::uint64_t pair_key(std::int32_t a, std::int32_t b) {
  const auto low = static_cast<std::uint32_t>(std::min(a, b));
  const auto high = static_cast<std::uint32_t>(std::max(a, b));
  return (std::uint64_t{low} << 32) | high;
}

/// The places of the graph's edges by the pair of vertices that each joins.
std::unordered_map<std::uint64_t, std::vector<std::size_t>> edges_by_ends(const VE_graph_type& graph) {
  std::unordered_map<std::uint64_t, std::vector<std::size_t>> by_ends;
  by_ends.reserve(graph.edges.size());
  for (std::size_t e = 0; e < graph.edges.size(); ++e) {
    by_ends[pair_key(graph.edges[e].from, graph.edges[e].to)].push_back(e);
  }
  return by_ends;
}

const std::vector<std::size_t>* edges_joining(
    const std::unordered_map<std::uint64_t, std::vector<std::size_t>>& by_ends, std::int32_t a, std::int32_t b) {
  const auto at = by_ends.find(pair_key(a, b));
  return at == by_ends.end() ? nullptr : &at->second;
}

std::vector<contour_gap> match_contour(FV_physical_plane_class& plane, bool strict, BSP_node_type* root) {
  std::vector<contour_gap> gaps;
  VE_graph_type& graph = plane.ve_graph;
  for (VE_edge& edge : graph.edges) edge.info.fixed = edge_ordinary;
  for (const auto& record : plane.ve_vertices) record->vertex_state = ordinary_in_contour;
  const auto by_number = records_by_number(plane);
  // The records of each pair of planes, in the order of their numbers, and the edges of each pair of vertices: the
  // graph does not change while the contour is matched to it.
  std::unordered_map<std::uint64_t, std::vector<intersection_vertex_type*>> by_planes;
  for (const auto& records : by_number) {
    for (intersection_vertex_type* record : records) {
      by_planes[pair_key(record->plane_ID_1, record->plane_ID_2)].push_back(record);
    }
  }
  const auto by_ends = edges_by_ends(graph);
  auto& vertices = plane.boundary_contour_vertices;
  std::optional<bool> lies_on_another;
  for (std::size_t j = 0; j < vertices.size();) {
    FV_boundary_contour_vertex_class& vertex = *vertices[j];
    vertex.ve_vertex = nullptr;
    // The last record of the pair is the vertex's, and all of them take its state.
    if (const auto at = by_planes.find(pair_key(vertex.plane_ID_1, vertex.plane_ID_2)); at != by_planes.end()) {
      for (intersection_vertex_type* record : at->second) {
        vertex.ve_vertex = record;
        record->vertex_state = vertex.vertex_state;
      }
    }
    // A corner on a plane that lies on another is kept for when they part; so are all corners of a plane that lies
    // on another, which has no faces of its own there.
    bool kept = false;
    if (!vertex.ve_vertex) {
      const std::vector<std::int32_t> first = lying_together(vertex.plane_ID_1);
      const std::vector<std::int32_t> second = lying_together(vertex.plane_ID_2);
      kept = first.size() > 1 || second.size() > 1;
      if (kept) {
        if (intersection_vertex_type* record = record_by_a_plane_lying_together(by_number, first, second)) {
          vertex.ve_vertex = record;
          record->vertex_state = vertex.vertex_state;
        }
      }
    }
    if (strict && !vertex.ve_vertex && !kept) kept = FV_corner_of_planes_ending_on_each_other(root, plane, vertex);
    if (strict && !vertex.ve_vertex && !kept && !lies_on_another) lies_on_another = FV_lies_on_another_plane(plane);
    if (strict && !vertex.ve_vertex && !kept && !*lies_on_another) {
      FV_remove_boundary_contour_vertex(plane, static_cast<std::int32_t>(j + 1));
      continue;
    }
    if (j > 0 && vertex.ve_vertex && vertices[j - 1]->ve_vertex) {
      const intersection_vertex_type& before = *vertices[j - 1]->ve_vertex;
      const intersection_vertex_type& here = *vertex.ve_vertex;
      bool joined = false;
      if (const std::vector<std::size_t>* edges = edges_joining(by_ends, before.number, here.number)) {
        for (const std::size_t e : *edges) graph.edges[e].info.fixed = vertex.fixed;
        joined = true;
      }
      if (!joined && !VE_points_coincide(before, here)) {
        gaps.push_back({before.number, here.number, static_cast<std::int32_t>(j), common_plane_ID(before, here)});
      }
    }
    ++j;
  }
  return gaps;
}

void fill_gaps(FV_physical_plane_class& plane, const std::vector<contour_gap>& gaps) {
  VE_graph_type& graph = plane.ve_graph;
  // The graph does not change while the gaps are filled; the contour does.
  const auto by_ends = edges_by_ends(graph);
  for (auto gap = gaps.rbegin(); gap != gaps.rend(); ++gap) {
    if (gap->common_plane == 0) continue;
    graph_type weighted{graph.vertex_count, {}};
    for (const VE_edge& edge : graph.edges) {
      const bool along = edge.info.plane && edge.info.plane->ID == gap->common_plane;
      weighted.edges.push_back(
          {.weight = along ? along_common_plane : off_common_plane, .from = edge.from, .to = edge.to});
    }
    const auto& vertices = plane.boundary_contour_vertices;
    for (std::size_t j = 1; j < vertices.size(); ++j) {
      if (!vertices[j - 1]->ve_vertex || !vertices[j]->ve_vertex) continue;
      if (const std::vector<std::size_t>* edges =
              edges_joining(by_ends, vertices[j - 1]->ve_vertex->number, vertices[j]->ve_vertex->number)) {
        for (const std::size_t e : *edges) weighted.edges[e].weight = contour_edge;
      }
    }
    const shortest_paths paths = dijkstra_shortest_paths(weighted, gap->first);
    const std::vector<std::int32_t> path = paths.path_to(gap->second);
    // Without a path the gap stays open.
    if (path.size() < 3) continue;
    for (std::size_t i = path.size() - 2; i >= 1; --i) {
      intersection_vertex_type* record = graph.vertices[static_cast<std::size_t>(path[i])];
      FV_boundary_contour_vertex_class& added = FV_add_boundary_contour_vertex(plane, gap->insert_after + 1);
      added.ve_vertex = record;
      added.plane_ID_1 = record->plane_ID_1;
      added.plane_ID_2 = record->plane_ID_2;
      // An ordinary corner on an ordinary edge: a vertex that the trace should avoid would send the contour round it.
      added.vertex_state = ordinary_in_contour;
      added.fixed = edge_ordinary;
    }
  }
}

}  // namespace

namespace {

/// The contour fitted onto the graph as the walk and the joining left it.
void fit_contour(BSP_node_type* root, bool collapse_coincident, bool strict, FV_physical_plane_class& plane) {
  FV_match_boundary_contour(&plane, {.match = true, .strict = strict, .root = root});
  if (collapse_coincident) collapse_coinciding_ends(plane);
  VE_prune_dangling_vertices(plane);
  FV_match_boundary_contour(&plane, {.match = true, .strict = strict, .fill_gaps = true, .root = root});
  VE_set_edge_geometry(plane.ve_graph);
}

}  // namespace

namespace {

/// A copy of what one plane's walk of a tree found, and what that walk read besides the tree.
struct kept_walk {
  const FV_physical_plane_class* plane = nullptr;
  const BSP_node_type* root = nullptr;
  std::uint64_t tree_changes = 0;
  vector_type0 equation = vector_all_zero();
  bool extreme = false;
  /// The other planes of the list, in its order, with their IDs: the joining goes over them.
  std::vector<std::pair<const FV_physical_plane_class*, std::int32_t>> others;
  std::vector<intersection_vertex_type> records;
  std::vector<intersection_connection_type> traces;
  std::vector<intersection_solid_type> sections;
};

std::mutex kept_walk_lock;
std::optional<kept_walk> the_kept_walk;

std::vector<std::pair<const FV_physical_plane_class*, std::int32_t>> other_planes(
    const FV_physical_plane_class& plane) {
  std::vector<std::pair<const FV_physical_plane_class*, std::int32_t>> others;
  others.reserve(FV_physical_plane_list.size());
  for (const auto& other : FV_physical_plane_list) {
    if (other.get() != &plane) others.emplace_back(other.get(), other->ID);
  }
  return others;
}

bool same_bits(const vector_type0& a, const vector_type0& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

/// Gives the plane the traces and sections of its kept walk when that walk was of this tree as it is, at this
/// equation, with the same other planes; the copy goes either way once the plane asks for it.
bool take_kept_walk(FV_physical_plane_class& plane, const BSP_node_type* root, const vector_type0& equation) {
  std::optional<kept_walk> kept;
  {
    const std::lock_guard<std::mutex> hold(kept_walk_lock);
    if (!the_kept_walk || the_kept_walk->plane != &plane) return false;
    kept = std::move(the_kept_walk);
    the_kept_walk.reset();
  }
  if (kept->root != root || kept->tree_changes != BSP_tree_changes || !same_bits(kept->equation, equation) ||
      kept->extreme != FV_is_extreme(plane) || kept->others != other_planes(plane)) {
    return false;
  }
  plane.ve_vertices.reserve(kept->records.size());
  for (const intersection_vertex_type& record : kept->records) {
    plane.ve_vertices.push_back(std::make_unique<intersection_vertex_type>(record));
  }
  plane.trace_segments = std::move(kept->traces);
  plane.leaf_sections = std::move(kept->sections);
  return true;
}

void drop_kept_walk_of(const FV_physical_plane_class& plane) {
  const std::lock_guard<std::mutex> hold(kept_walk_lock);
  if (the_kept_walk && the_kept_walk->plane == &plane) the_kept_walk.reset();
}

/// The graph's vertices, one for each end of each trace in order: the first end of the first trace is vertex 1.
void register_trace_ends(FV_physical_plane_class& plane) {
  plane.ve_graph.vertices.reserve(plane.ve_vertices.size() + 1);
  for (const intersection_connection_type& segment : plane.trace_segments) {
    VE_add_vertex(plane.ve_graph, *plane.ve_vertices[static_cast<std::size_t>(segment.vertex_1 - 1)]);
    VE_add_vertex(plane.ve_graph, *plane.ve_vertices[static_cast<std::size_t>(segment.vertex_2 - 1)]);
  }
}

}  // namespace

namespace {

/// `FV_boundary_contours`, with the walk's findings given when `walked` is.
void boundary_contours(BSP_node_type* root, bool build_graph, bool collapse_coincident, bool strict,
                       FV_physical_plane_class* plane, joined_traces* keep, plane_walk* walked) {
  if (keep) *keep = {};
  if (!plane) return;
  FV_release_contour_data(*plane);
  const vector_type0 equation = FV_absolute_plane_equation(*plane);
  if (std::isnan(equation.w)) return;
  if (walked) {
    drop_kept_walk_of(*plane);
    give_walk(*plane, std::move(*walked));
  } else if (!take_kept_walk(*plane, root, equation)) {
    walk_tree_for_traces(*plane, root, equation);
  }
  if (!build_graph) return;
  register_trace_ends(*plane);
  join_along_lines(*plane);
  if (keep) {
    keep->plane = plane;
    keep->root = root;
    keep->edges.reserve(plane->ve_graph.edges.size());
    for (const VE_edge& edge : plane->ve_graph.edges) keep->edges.push_back({edge.from, edge.to, edge.info.plane});
  }
  fit_contour(root, collapse_coincident, strict, *plane);
}

}  // namespace

void FV_boundary_contours(BSP_node_type* root, bool build_graph, bool collapse_coincident, bool strict,
                          FV_physical_plane_class* plane, joined_traces* keep) {
  boundary_contours(root, build_graph, collapse_coincident, strict, plane, keep, nullptr);
}

void FV_boundary_contours_walked(BSP_node_type* root, FV_physical_plane_class& plane, plane_walk&& walked, bool strict,
                                 joined_traces* keep) {
  boundary_contours(root, true, true, strict, &plane, keep, &walked);
}

void FV_keep_walk(FV_physical_plane_class& plane, BSP_node_type* root) {
  kept_walk kept{.plane = &plane,
                 .root = root,
                 .tree_changes = BSP_tree_changes,
                 .equation = FV_absolute_plane_equation(plane),
                 .extreme = FV_is_extreme(plane),
                 .others = other_planes(plane),
                 .traces = plane.trace_segments,
                 .sections = plane.leaf_sections};
  kept.records.reserve(plane.ve_vertices.size());
  // The records as the walk made them: what the contour's fitting changed in them goes back.
  for (const auto& record : plane.ve_vertices) {
    intersection_vertex_type& copy = kept.records.emplace_back(*record);
    copy.vertex_state = ordinary_in_contour;
    copy.number = 0;
    copy.pruned = false;
  }
  for (intersection_solid_type& section : kept.sections) {
    section.new_in_contour = false;
    section.within_contour = false;
  }
  const std::lock_guard<std::mutex> hold(kept_walk_lock);
  the_kept_walk = std::move(kept);
}

void FV_boundary_contours_again(const joined_traces& kept, bool collapse_coincident, bool strict) {
  FV_physical_plane_class& plane = *kept.plane;
  plane.sections_classified = false;
  for (const auto& vertex : plane.boundary_contour_vertices) vertex->ve_vertex = nullptr;
  // The records and the graph as the walk made them and the joining left them.
  for (const auto& record : plane.ve_vertices) {
    record->vertex_state = ordinary_in_contour;
    record->pruned = false;
  }
  plane.ve_graph.edges.clear();
  plane.ve_graph.vertices.assign(1, nullptr);
  plane.ve_graph.vertex_count = 0;
  register_trace_ends(plane);
  plane.ve_graph.edges.reserve(kept.edges.size());
  for (const joined_traces::edge& edge : kept.edges) {
    plane.ve_graph.edges.push_back({.info = {.plane = edge.line_plane}, .weight = 1, .from = edge.from, .to = edge.to});
  }
  fit_contour(kept.root, collapse_coincident, strict, plane);
}

void FV_release_contour_data(FV_physical_plane_class& plane) {
  plane.sections_classified = false;
  for (const auto& vertex : plane.boundary_contour_vertices) vertex->ve_vertex = nullptr;
  plane.trace_segments.clear();
  plane.leaf_sections.clear();
  plane.ve_vertices.clear();
  plane.ve_graph.edges.clear();
  plane.ve_graph.vertices.assign(1, nullptr);
  plane.ve_graph.vertex_count = 0;
}

std::int32_t FV_match_boundary_contour(FV_physical_plane_class* plane, contour_match_steps steps) {
  if (!plane) return 0;
  std::int32_t count = 0;
  if (steps.classify) classify_sections(*plane, steps.strict, count);
  if (!steps.match || plane->ve_graph.edges.empty()) return count;
  const std::vector<contour_gap> gaps = match_contour(*plane, steps.strict, steps.root);
  if (steps.fill_gaps && !gaps.empty() && !plane->leaf_nodes.empty()) fill_gaps(*plane, gaps);
  return count;
}

bool FV_lies_on_another_plane(const FV_physical_plane_class& plane) { return lying_together(plane.ID).size() > 1; }

bool FV_corner_of_planes_ending_on_each_other(BSP_node_type* root, FV_physical_plane_class& plane,
                                              const FV_boundary_contour_vertex_class& vertex) {
  FV_physical_plane_class* first = FV_physical_plane_with_ID(vertex.plane_ID_1);
  FV_physical_plane_class* second = FV_physical_plane_with_ID(vertex.plane_ID_2);
  const std::optional<vector_type0> point = meeting_point(plane, first, second);
  if (!root || !point) return false;
  bool on_own = false;
  bool on_other = false;
  BSP_for_each_node_while(root, [&](BSP_node_type& node) {
    if (!node.physical_plane || node.is_leaf()) return true;
    if (node.physical_plane == &plane)
      on_own = on_own || face_holds(node, *point);
    else if (node.physical_plane == first || node.physical_plane == second)
      on_other = on_other || face_holds(node, *point);
    return !(on_own && on_other);
  });
  return on_own && on_other;
}

std::vector<BSP_node_type*> FV_coincident_plane_spaces(FV_physical_plane_class& plane) {
  std::vector<BSP_node_type*> leaves;
  const vector_type0 own = FV_absolute_plane_equation(plane);
  for (const auto& other : FV_physical_plane_list) {
    if (other.get() == &plane || !planes_coincide(FV_absolute_plane_equation(*other), own)) continue;
    if (!other->sections_classified) FV_match_boundary_contour(other.get(), {.classify = true, .strict = true});
    for (const intersection_solid_type& section : other->leaf_sections) {
      if (section.new_in_contour) leaves.push_back(section.leaf);
    }
  }
  return leaves;
}

bool FV_point_inside_boundary_contour(const vector_type0& point, FV_physical_plane_class& plane) {
  return inside_ring(point, ring_of(plane), unit_plane(FV_absolute_plane_equation(plane)));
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

bool VE_prune_dangling_vertices(FV_physical_plane_class& plane) {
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

Tpoly_polygon FV_unite_polygons(const std::vector<const Tpoly_polygon*>& polygons) {
  Tpoly_polygon united;
  for (const Tpoly_polygon* polygon : polygons) {
    if (polygon->contours.empty()) continue;
    united = united.contours.empty()
                 ? poly_polygon_clip_eps(clip_operation::unite, *polygon, Tpoly_polygon{}, plane_polygon_tolerance)
                 : poly_polygon_clip_eps(clip_operation::unite, united, *polygon, plane_polygon_tolerance);
  }
  return united;
}

}  // namespace sombrelk
