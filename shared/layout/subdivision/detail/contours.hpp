#pragma once

// The boundary contour of one physical plane against the subdivision. The traces of the other planes' faces on the
// plane are joined into its vertex-edge graph; the contour vertices are matched to the graph's vertices by the pair of
// planes that they name, and gaps between them are filled with shortest paths through it. The plane's sections with
// the spaces tell, by their centres, which spaces it bounds.

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "geom/polygon.hpp"
#include "layout/planes/physical_planes.hpp"
#include "layout/subdivision/detail/tree.hpp"

namespace sombrelk {

/// Rebuilds the plane's traces, sections and, with `build_graph`, its graph, then matches the contour to it; with
/// `collapse_coincident`, ends of an edge at one point become one vertex. With `strict`, a contour vertex that the
/// graph does not have leaves the contour. Nothing for a null plane.
struct joined_traces;
void FV_boundary_contours(BSP_node_type* root, bool build_graph, bool collapse_coincident, bool strict,
                          FV_physical_plane_class* plane, joined_traces* keep = nullptr);

struct plane_walk;
/// `FV_boundary_contours` with the graph built and the ends of an edge at one point made one, from what the plane's
/// walk of the tree from `root` found.
void FV_boundary_contours_walked(BSP_node_type* root, FV_physical_plane_class& plane, plane_walk&& walked, bool strict,
                                 joined_traces* keep = nullptr);

class walk_ahead;
/// `FV_boundary_contours` with the graph built and the ends of an edge at one point made one, for a plane that goes
/// into the tree from `root` next, with `ahead` as the walk that was begun for it before the plane ahead of it went
/// in, if any. While its traces are joined and its contour fitted, the walk of `next`, the plane that goes in after
/// it, is begun in the same tree, and `ahead` becomes that walk, or none when `next` walks once it is its turn.
void FV_boundary_contours_walking_ahead(BSP_node_type* root, FV_physical_plane_class& plane,
                                        std::optional<walk_ahead>& ahead, FV_physical_plane_class* next);

/// What a plane's walk of the tree and the joining of its traces gave, before the contour was fitted onto the graph:
/// the traces and sections stay in the plane, and their records and graph are as the joining left them here.
struct joined_traces {
  FV_physical_plane_class* plane = nullptr;
  BSP_node_type* root = nullptr;
  /// The edges that the joining made, in their order.
  struct edge {
    std::int32_t from = 0;
    std::int32_t to = 0;
    FV_physical_plane_class* line_plane = nullptr;
  };
  std::vector<edge> edges;
};

/// Keeps a copy of the traces and sections that the plane's last walk of the tree from `root` found, before anything
/// changes: the plane's next `FV_boundary_contours` takes them instead of walking again, when the tree, the plane's
/// equation and the other planes of the list are as they were. So a plane made against the tree and then inserted
/// into it walks it once. With `joined`, what the joining of those traces gave goes with them, and that call joins them
/// no more either: the joining reads only the traces and the other planes. One copy is kept, the last; the plane's next
/// call ends it.
void FV_keep_walk(FV_physical_plane_class& plane, BSP_node_type* root, const joined_traces* joined = nullptr);

/// `FV_boundary_contours` with the graph built, once more, from what an earlier call kept: the same to the bit as the
/// walk made again, while the tree, the planes and the plane's traces are as they were then; only the contour vertices
/// may have changed.
void FV_boundary_contours_again(const joined_traces& kept, bool collapse_coincident, bool strict);

/// What the fitting of a contour onto its graph, and the order of insertion, read of one of its vertices.
struct contour_value {
  std::int32_t plane_ID_1 = 0;
  std::int32_t plane_ID_2 = 0;
  std::uint8_t fixed = 0;
  std::uint8_t vertex_state = 0;
  friend bool operator==(const contour_value&, const contour_value&) = default;
};

/// Those of the plane's contour vertices, in the contour's order.
std::vector<contour_value> contour_values(const FV_physical_plane_class& plane);

/// Forgets the traces, sections and graph, which point into a tree, and the contour's matches with them.
void FV_release_contour_data(FV_physical_plane_class& plane);

/// What `FV_match_boundary_contour` is to do.
struct contour_match_steps {
  bool classify = false;   ///< which sections lie within the contour
  bool match = false;      ///< the contour vertices to the graph
  bool strict = false;     ///< unmatched vertices go; the coinciding planes' spaces are not claimed again
  bool fill_gaps = false;  ///< gaps between matched vertices are filled from the graph
  /// With `strict`: the tree in which a corner of two planes that end on each other is found (and kept) although the
  /// graph lacks it.
  BSP_node_type* root = nullptr;
};

/// The classification, matching and gap filling on what `FV_boundary_contours` left in the plane. Returns the number of
/// sections that came out new within the contour (counted only by the classification).
std::int32_t FV_match_boundary_contour(FV_physical_plane_class* plane, contour_match_steps steps);

/// The leaves that other planes coinciding with this one claim within their contours, each such plane classified
/// first when it was not since its last rebuild.
std::vector<BSP_node_type*> FV_coincident_plane_spaces(FV_physical_plane_class& plane);

/// Whether the plane bounds no space and lies on another plane of the list, which bounds the faces there.
bool FV_lies_on_another_plane(const FV_physical_plane_class& plane);

/// Whether the vertex is a corner where the plane and one of the vertex's planes end on each other (an L): a face of
/// each holds the point where the three planes meet. The subdivision carries one of the two across the other's edge,
/// so the graph of that one has no vertex there.
bool FV_corner_of_planes_ending_on_each_other(BSP_node_type* root, FV_physical_plane_class& plane,
                                              const FV_boundary_contour_vertex_class& vertex);

/// Whether the point, projected on the plane, lies within the polygon of its matched contour vertices.
bool FV_point_inside_boundary_contour(const vector_type0& point, FV_physical_plane_class& plane);

// The graph's own operations. Vertices and edges are numbered from 1.

/// Registers the record as the next vertex; a record keeps its number.
void VE_add_vertex(VE_graph_type& graph, intersection_vertex_type& record);
/// An edge of weight 1 along the plane's line, unless one joins the two already.
void VE_add_edge(VE_graph_type& graph, std::int32_t a, std::int32_t b, FV_physical_plane_class* line_plane);
bool VE_points_coincide(const intersection_vertex_type& a, const intersection_vertex_type& b);
void VE_for_each_record_of_vertex(FV_physical_plane_class& plane, std::int32_t number,
                                  const std::function<void(intersection_vertex_type&)>& action);
void VE_remove_edge(VE_graph_type& graph, std::int32_t k);
/// Vertex v becomes the other end of edge k; the vertices above v close up, and edge k and loops go.
void VE_merge_vertex(FV_physical_plane_class& plane, std::int32_t v, std::int32_t k);
/// Merges every vertex with one edge into its neighbour, until none is left; true when any was.
bool VE_prune_dangling_vertices(FV_physical_plane_class& plane);
/// Each edge's end points, and whether it lies within the ship's extent box.
void VE_set_edge_geometry(VE_graph_type& graph);
/// Whether edge k joins vertices a and b, either way round.
bool FV_edge_connects(const VE_edge& edge, std::int32_t a, std::int32_t b);

/// The union of polygons by the polygon clipper.
Tpoly_polygon FV_unite_polygons(const std::vector<const Tpoly_polygon*>& polygons);

/// Tolerance of the clipper on plane polygons (m).
inline constexpr double plane_polygon_tolerance = 1e-5;

}  // namespace sombrelk
