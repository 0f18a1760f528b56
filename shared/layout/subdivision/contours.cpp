#include "layout/subdivision/detail/contours.hpp"

#include <cmath>
#include <mutex>
#include <optional>
#include <thread>

#include "base/numbers/arithmetic.hpp"
#include "base/threads/parallel_for.hpp"
#include "geom/polygon_clip.hpp"
#include "layout/subdivision/detail/contour_walk.hpp"
#include "layout/subdivision/detail/graph_of_traces.hpp"

namespace sombrelk {

namespace {

/// What the plane keeps of the walk and of its graph lives as long as the tree, 150 planes of it: without the room
/// that growing them and merging the graph's ends left.
void trim_contour_data(FV_physical_plane_class& plane) {
  plane.ve_vertices.shrink_to_fit();
  plane.trace_segments.shrink_to_fit();
  plane.leaf_sections.shrink_to_fit();
  plane.ve_graph.vertices.shrink_to_fit();
  plane.ve_graph.edges.shrink_to_fit();
}

/// The contour fitted onto the graph as the walk and the joining left it.
void fit_contour(BSP_node_type* root, bool collapse_coincident, bool strict, FV_physical_plane_class& plane) {
  FV_match_boundary_contour(&plane, {.match = true, .strict = strict, .root = root});
  if (collapse_coincident) collapse_coinciding_ends(plane);
  VE_prune_dangling_vertices(plane);
  FV_match_boundary_contour(&plane, {.match = true, .strict = strict, .fill_gaps = true, .root = root});
  VE_set_edge_geometry(plane.ve_graph);
  trim_contour_data(plane);
}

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
  /// The edges that the joining of the traces made, when they were kept too.
  std::optional<std::vector<joined_traces::edge>> joined;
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

/// Gives the plane the traces and sections of its kept walk when that walk was of this tree as it is, at this
/// equation, with the same other planes, and `joined` the edges of their joining when those were kept; the copy goes
/// either way once the plane asks for it.
bool take_kept_walk(FV_physical_plane_class& plane, const BSP_node_type* root, const vector_type0& equation,
                    std::optional<std::vector<joined_traces::edge>>& joined) {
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
  joined = std::move(kept->joined);
  return true;
}

bool has_kept_walk(const FV_physical_plane_class& plane) {
  const std::lock_guard<std::mutex> hold(kept_walk_lock);
  return the_kept_walk && the_kept_walk->plane == &plane;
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

/// A plane whose walk goes beside the joining and fitting of another's contour, and where the walk goes.
struct walk_beside {
  FV_physical_plane_class* plane = nullptr;
  std::optional<walk_ahead>* walk = nullptr;
};

/// The walk of `beside`'s plane ahead of the insertion of `plane`, when it may go so: the walk of a plane kept from
/// before is taken instead, and a tree that is one leaf has no node to stop below.
std::optional<walk_ahead> walk_ahead_of(const walk_beside& beside, BSP_node_type* root,
                                        const FV_physical_plane_class& plane) {
  if (!beside.plane || !root || root->is_leaf() || has_kept_walk(*beside.plane)) return std::nullopt;
  const vector_type0 equation = FV_absolute_plane_equation(*beside.plane);
  if (std::isnan(equation.w)) return std::nullopt;
  return walk_ahead(*beside.plane, root, equation, plane.leaf_sections);
}

/// `FV_boundary_contours`, with the walk's findings given when `walked` is, and the walk of `beside`'s plane made
/// meanwhile when that is given.
void boundary_contours(BSP_node_type* root, bool build_graph, bool collapse_coincident, bool strict,
                       FV_physical_plane_class* plane, joined_traces* keep, plane_walk* walked,
                       walk_beside beside = {}) {
  if (keep) *keep = {};
  if (!plane) return;
  FV_release_contour_data(*plane);
  const vector_type0 equation = FV_absolute_plane_equation(*plane);
  if (std::isnan(equation.w)) return;
  std::optional<std::vector<joined_traces::edge>> joined;
  if (walked) {
    drop_kept_walk_of(*plane);
    give_walk(*plane, std::move(*walked));
  } else if (!take_kept_walk(*plane, root, equation, joined)) {
    walk_tree_for_traces(*plane, root, equation);
  }
  if (!build_graph) {
    trim_contour_data(*plane);
    return;
  }
  register_trace_ends(*plane);
  const auto join_and_fit = [&] {
    if (joined) {
      plane->ve_graph.edges.reserve(joined->size());
      for (const joined_traces::edge& edge : *joined) {
        plane->ve_graph.edges.push_back(
            {.info = {.plane = edge.line_plane}, .weight = 1, .from = edge.from, .to = edge.to});
      }
    } else {
      join_along_lines(*plane);
    }
    if (keep) {
      keep->plane = plane;
      keep->root = root;
      keep->edges.reserve(plane->ve_graph.edges.size());
      for (const VE_edge& edge : plane->ve_graph.edges) keep->edges.push_back({edge.from, edge.to, edge.info.plane});
    }
    fit_contour(root, collapse_coincident, strict, *plane);
  };
  std::optional<walk_ahead> ahead = walk_ahead_of(beside, root, *plane);
  if (!ahead) {
    join_and_fit();
    return;
  }
  // The joining and the fitting read the tree and write only this plane; the walk reads the tree and the other plane
  // and writes only what it finds. This thread joins and fits before the first piece of the walk that it takes, while
  // the other threads take the pieces, and help with the joining's own loops once the pieces run out. The graph and
  // contour are so made on the thread that inserts the plane next, as they were before: made on a worker, the insertion
  // ran slower.
  const std::thread::id caller = std::this_thread::get_id();
  bool fitted = false;
  parallel_for(ahead->pieces(), [&](std::size_t piece) {
    if (std::this_thread::get_id() == caller && !fitted) {
      fitted = true;
      join_and_fit();
    }
    ahead->walk_piece(piece);
  });
  if (!fitted) join_and_fit();
  *beside.walk = std::move(ahead);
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

void FV_boundary_contours_walking_ahead(BSP_node_type* root, FV_physical_plane_class& plane,
                                        std::optional<walk_ahead>& ahead, FV_physical_plane_class* next) {
  std::optional<walk_ahead> own = std::move(ahead);
  ahead.reset();
  const walk_beside beside{.plane = next, .walk = &ahead};
  if (!own || &own->plane() != &plane || own->root() != root) {
    boundary_contours(root, true, true, false, &plane, nullptr, nullptr, beside);
  } else {
    plane_walk walked = own->finish();
    boundary_contours(root, true, true, false, &plane, nullptr, &walked, beside);
  }
}

void FV_keep_walk(FV_physical_plane_class& plane, BSP_node_type* root, const joined_traces* joined) {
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
  if (joined && joined->plane == &plane && joined->root == root) kept.joined = joined->edges;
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

std::vector<contour_value> contour_values(const FV_physical_plane_class& plane) {
  std::vector<contour_value> values;
  values.reserve(plane.boundary_contour_vertices.size());
  for (const auto& v : plane.boundary_contour_vertices) {
    values.push_back({v->plane_ID_1, v->plane_ID_2, v->fixed, v->vertex_state});
  }
  return values;
}

void FV_release_contour_data(FV_physical_plane_class& plane) {
  plane.sections_classified = false;
  for (const auto& vertex : plane.boundary_contour_vertices) vertex->ve_vertex = nullptr;
  // Their room goes too: a plane that is not walked again holds none of it while the tree stands.
  plane.trace_segments.clear();
  plane.leaf_sections.clear();
  plane.ve_vertices.clear();
  plane.ve_graph.edges.clear();
  plane.ve_graph.vertices.assign(1, nullptr);
  plane.ve_graph.vertex_count = 0;
  trim_contour_data(plane);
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
