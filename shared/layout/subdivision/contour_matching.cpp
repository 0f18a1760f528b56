#include "layout/subdivision/detail/contours.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <unordered_set>
#include <vector>

#include "base/threads/parallel_for.hpp"
#include "geom/plane.hpp"
#include "geom/polygon_clip.hpp"
#include "geom/ring.hpp"
#include "geom/shortest_paths.hpp"
#include "layout/subdivision/detail/contour_tracing.hpp"
#include "layout/subdivision/detail/contour_walk.hpp"

namespace sombrelk {

namespace {

/// Three unit normals span a volume of at least this when their planes meet in one point.
constexpr double meeting_planes = 1e-9;

/// The weights of the gap filling: an edge along the gap's common plane, another, and one of the contour already.
constexpr std::int32_t along_common_plane = 1;
constexpr std::int32_t off_common_plane = 500;
constexpr std::int32_t contour_edge = 5000;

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
  // A plane on a face of the extent box, and one whose contour runs round its whole section of the box, take every
  // section: the ring would say the same where its points lie right, and a full plane must divide every space it
  // crosses wherever they lie.
  const bool interior = FV_plane_position_kind(plane) == plane_position::interior && !FV_contour_round_the_box(plane);
  // A plane that goes in before one that its contour ends on has sections that the other will cut yet: one that
  // reaches into the contour bounds a space there, though its middle lies beyond.
  const contour_ring ring = interior ? ring_of(plane) : contour_ring{};
  const plane_frame frame = ring.waits ? transformation_matrix(equation) : plane_frame{};
  // Each section is judged against the ring alone, a plane's thousands of them side by side (also where the contour is
  // fitted beside the walk of another plane, by the threads that have finished theirs); what they are follows in their
  // order.
  std::vector<intersection_solid_type>& sections = plane.leaf_sections;
  std::vector<char> within(sections.size(), interior ? 0 : 1);
  if (interior) {
    constexpr std::size_t few = 16;
    parallel_for_with_idle_help((sections.size() + few - 1) / few, [&](std::size_t b) {
      for (std::size_t i = b * few; i < std::min(sections.size(), (b + 1) * few); ++i) {
        const intersection_solid_type& section = sections[i];
        const vector_type0 centre =
            vector_subtract(section.centroid, vector_scale(unit, plane_value(unit, section.centroid)));
        within[i] = inside_ring(centre, ring, unit) || (ring.waits && reaches_into(section, ring, frame)) ? 1 : 0;
      }
    });
  }
  for (std::size_t i = 0; i < sections.size(); ++i) {
    intersection_solid_type& section = sections[i];
    section.new_in_contour = false;
    section.within_contour = false;
    if (!within[i]) continue;
    section.within_contour = true;
    if (claimed.contains(section.leaf)) {
      plane.overlaps_coincident_plane = true;
    } else {
      section.new_in_contour = true;
      ++count;
    }
  }
}

/// The records that hold vertices of the graph, in order of their numbers, those of one number in the order of the
/// plane's list: one flat list, counted out by number.
std::vector<intersection_vertex_type*> records_by_number(FV_physical_plane_class& plane) {
  const auto count = static_cast<std::size_t>(plane.ve_graph.vertex_count);
  std::vector<std::size_t> first(count + 2, 0);
  const auto numbered = [count](const intersection_vertex_type& record) {
    return record.number >= 1 && static_cast<std::size_t>(record.number) <= count;
  };
  for (const auto& record : plane.ve_vertices) {
    if (numbered(*record)) ++first[static_cast<std::size_t>(record->number) + 1];
  }
  for (std::size_t n = 1; n < first.size(); ++n) first[n] += first[n - 1];
  std::vector<intersection_vertex_type*> by_number(first.back());
  for (const auto& record : plane.ve_vertices) {
    if (numbered(*record)) by_number[first[static_cast<std::size_t>(record->number)]++] = record.get();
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
intersection_vertex_type* record_by_a_plane_lying_together(const std::vector<intersection_vertex_type*>& by_number,
                                                           const std::vector<std::int32_t>& first,
                                                           const std::vector<std::int32_t>& second) {
  const auto among = [](const std::vector<std::int32_t>& IDs, std::int32_t ID) {
    return std::find(IDs.begin(), IDs.end(), ID) != IDs.end();
  };
  intersection_vertex_type* found = nullptr;
  for (intersection_vertex_type* record : by_number) {
    if ((among(first, record->plane_ID_1) && among(second, record->plane_ID_2)) ||
        (among(first, record->plane_ID_2) && among(second, record->plane_ID_1))) {
      found = record;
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

/// A node's face lies in its cell, so a face that holds a point, on its edge within the tolerance of rings, lies in
/// a cell that comes within this (m) of the point: well more than that tolerance and the rounding of the faces.
constexpr double near_cell = 1e-3;

/// Calls `visit` for the splitting nodes below `node` whose cells come within `near_cell` of the point, in pre-order,
/// the positive subtree first, while it answers true. A point meets a thin slice of the tree: the nodes of the planes
/// through it and those on the way down, where every node of a large tree would be read otherwise.
template <typename Visit>
bool for_each_node_near(BSP_node_type* node, const vector_type0& point, const Visit& visit) {
  while (node && !node->is_leaf()) {
    if (!visit(*node)) return false;
    const double d = Afstand_van_punt_tot_vlak(point, BSP_node_equation(*node));
    if (d > -near_cell && d < near_cell) {
      if (!for_each_node_near(node->positive_child.get(), point, visit)) return false;
      node = node->negative_child.get();
    } else {
      node = d > 0 ? node->positive_child.get() : node->negative_child.get();
    }
  }
  return true;
}

/// An unordered pair of numbers as one key.
std::uint64_t pair_key(std::int32_t a, std::int32_t b) {
  const auto low = static_cast<std::uint32_t>(std::min(a, b));
  const auto high = static_cast<std::uint32_t>(std::max(a, b));
  return (std::uint64_t{low} << 32) | high;
}

/// Entries under a key, sorted by it and, under one key, in the order in which they were listed.
template <typename Value>
class keyed_list {
 public:
  void add(std::uint64_t key, Value value) { entries_.push_back({key, entries_.size(), value}); }
  void sort() { std::sort(entries_.begin(), entries_.end()); }

  /// Calls `visit` with each value under the key, in their order; returns whether there was any.
  template <typename Visit>
  bool for_each_of(std::uint64_t key, Visit visit) const {
    auto at = std::lower_bound(entries_.begin(), entries_.end(), key,
                               [](const entry& e, std::uint64_t k) { return e.key < k; });
    if (at == entries_.end() || at->key != key) return false;
    for (; at != entries_.end() && at->key == key; ++at) visit(at->value);
    return true;
  }

 private:
  struct entry {
    std::uint64_t key;
    std::size_t order;
    Value value;
    bool operator<(const entry& other) const { return key < other.key || (key == other.key && order < other.order); }
  };
  std::vector<entry> entries_;
};

/// The places of the graph's edges by the pair of vertices that each joins.
keyed_list<std::size_t> edges_by_ends(const VE_graph_type& graph) {
  keyed_list<std::size_t> by_ends;
  for (std::size_t e = 0; e < graph.edges.size(); ++e) by_ends.add(pair_key(graph.edges[e].from, graph.edges[e].to), e);
  by_ends.sort();
  return by_ends;
}

std::vector<contour_gap> match_contour(FV_physical_plane_class& plane, bool strict, BSP_node_type* root) {
  std::vector<contour_gap> gaps;
  VE_graph_type& graph = plane.ve_graph;
  auto& vertices = plane.boundary_contour_vertices;
  // The records of each pair of planes that a corner names, in the order of their numbers and, under one number, of
  // the plane's list: a plane has thousands of records and its contour tens of corners, which the matching only takes
  // away from. All the records by number are wanted only for a corner on planes that lie on others.
  std::vector<std::uint64_t> corners;
  corners.reserve(vertices.size());
  for (const auto& vertex : vertices) corners.push_back(pair_key(vertex->plane_ID_1, vertex->plane_ID_2));
  std::sort(corners.begin(), corners.end());
  struct named_record {
    std::int32_t number;
    std::size_t listed;
    intersection_vertex_type* record;
  };
  std::vector<named_record> named;
  const std::int32_t count = graph.vertex_count;
  // Each record is ordinary until a corner takes it, which the pass that looks for the corners' records makes so: the
  // records lie all over the heap, and those a little ahead are fetched while these are looked at.
  constexpr std::size_t ahead = 8;
  for (std::size_t i = 0; i < plane.ve_vertices.size(); ++i) {
    if (i + ahead < plane.ve_vertices.size()) __builtin_prefetch(&plane.ve_vertices[i + ahead]->vertex_state, 1);
    intersection_vertex_type* record = plane.ve_vertices[i].get();
    record->vertex_state = ordinary_in_contour;
    if (record->number < 1 || record->number > count) continue;
    if (std::binary_search(corners.begin(), corners.end(), pair_key(record->plane_ID_1, record->plane_ID_2))) {
      named.push_back({record->number, i, record});
    }
  }
  std::sort(named.begin(), named.end(), [](const named_record& x, const named_record& y) {
    return x.number < y.number || (x.number == y.number && x.listed < y.listed);
  });
  keyed_list<intersection_vertex_type*> by_planes;
  for (const named_record& n : named) by_planes.add(pair_key(n.record->plane_ID_1, n.record->plane_ID_2), n.record);
  by_planes.sort();
  std::optional<std::vector<intersection_vertex_type*>> by_number;
  // Neighbouring corners that both have a record, looked for among the edges once all corners are matched: the graph
  // does not change meanwhile.
  struct neighbours {
    std::int32_t before;
    std::int32_t here;
    std::int32_t insert_after;
    std::uint8_t fixed;
    std::int32_t common_plane;
    bool coincide;
  };
  std::vector<neighbours> pairs;
  std::optional<bool> lies_on_another;
  for (std::size_t j = 0; j < vertices.size();) {
    FV_boundary_contour_vertex_class& vertex = *vertices[j];
    vertex.ve_vertex = nullptr;
    // The last record of the pair is the vertex's, and all of them take its state.
    by_planes.for_each_of(pair_key(vertex.plane_ID_1, vertex.plane_ID_2), [&vertex](intersection_vertex_type* record) {
      vertex.ve_vertex = record;
      record->vertex_state = vertex.vertex_state;
    });
    // A corner on a plane that lies on another is kept for when they part; so are all corners of a plane that lies
    // on another, which has no faces of its own there.
    bool kept = false;
    if (!vertex.ve_vertex) {
      const std::vector<std::int32_t> first = lying_together(vertex.plane_ID_1);
      const std::vector<std::int32_t> second = lying_together(vertex.plane_ID_2);
      kept = first.size() > 1 || second.size() > 1;
      if (kept) {
        if (!by_number) by_number = records_by_number(plane);
        if (intersection_vertex_type* record = record_by_a_plane_lying_together(*by_number, first, second)) {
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
      pairs.push_back({before.number, here.number, static_cast<std::int32_t>(j), vertex.fixed,
                       common_plane_ID(before, here), VE_points_coincide(before, here)});
    }
    ++j;
  }
  // The edges of each pair of neighbours, in their order. Each edge is ordinary until a pair takes it; one whose ends
  // are not both of some pair, as nearly all are, is none of theirs.
  std::vector<std::uint64_t> joining;
  joining.reserve(pairs.size());
  std::vector<char> of_a_pair(static_cast<std::size_t>(std::max(count, 0)) + 1, 0);
  const auto numbered = [count](std::int32_t v) { return v >= 0 && v <= count; };
  bool all_numbered = true;
  for (const neighbours& pair : pairs) {
    joining.push_back(pair_key(pair.before, pair.here));
    for (const std::int32_t v : {pair.before, pair.here}) {
      if (numbered(v)) {
        of_a_pair[static_cast<std::size_t>(v)] = 1;
      } else {
        all_numbered = false;
      }
    }
  }
  std::sort(joining.begin(), joining.end());
  keyed_list<std::size_t> by_ends;
  for (std::size_t e = 0; e < graph.edges.size(); ++e) {
    VE_edge& edge = graph.edges[e];
    edge.info.fixed = edge_ordinary;
    if (all_numbered && numbered(edge.from) && numbered(edge.to) &&
        !(of_a_pair[static_cast<std::size_t>(edge.from)] && of_a_pair[static_cast<std::size_t>(edge.to)])) {
      continue;
    }
    const std::uint64_t key = pair_key(edge.from, edge.to);
    if (std::binary_search(joining.begin(), joining.end(), key)) by_ends.add(key, e);
  }
  by_ends.sort();
  for (const neighbours& pair : pairs) {
    const bool joined = by_ends.for_each_of(pair_key(pair.before, pair.here),
                                            [&](std::size_t e) { graph.edges[e].info.fixed = pair.fixed; });
    if (!joined && !pair.coincide) gaps.push_back({pair.before, pair.here, pair.insert_after, pair.common_plane});
  }
  return gaps;
}

void fill_gaps(FV_physical_plane_class& plane, const std::vector<contour_gap>& gaps) {
  VE_graph_type& graph = plane.ve_graph;
  // The graph does not change while the gaps are filled; the contour does.
  const keyed_list<std::size_t> by_ends = edges_by_ends(graph);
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
      by_ends.for_each_of(pair_key(vertices[j - 1]->ve_vertex->number, vertices[j]->ve_vertex->number),
                          [&weighted](std::size_t e) { weighted.edges[e].weight = contour_edge; });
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
  const auto look_at = [&](BSP_node_type& node) {
    if (!node.physical_plane) return true;
    if (node.physical_plane == &plane)
      on_own = on_own || face_holds(node, *point);
    else if (node.physical_plane == first || node.physical_plane == second)
      on_other = on_other || face_holds(node, *point);
    return !(on_own && on_other);
  };
  for_each_node_near(root, *point, look_at);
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

}  // namespace sombrelk
