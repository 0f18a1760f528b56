// The tidy of the planes' contours after they went in: vertices on a straight run dropped, the contours fitted
// again, and the vertices that the traced contour does not hold flagged.

#include "layout/subdivision/regeneration.hpp"

#include <algorithm>
#include <cstdint>
#include <iostream>
#include <unordered_set>

#include "base/numbers/arithmetic.hpp"
#include "base/system/developer_mode.hpp"
#include "base/threads/parallel_for.hpp"
#include "geom/line.hpp"
#include "layout/subdivision/detail/box_faces.hpp"
#include "layout/subdivision/detail/contour_tracing.hpp"
#include "layout/subdivision/detail/contours.hpp"
#include "layout/subdivision/detail/insertion_path.hpp"
#include "layout/subdivision/detail/walk_bounds.hpp"

namespace sombrelk {

namespace {

/// A vertex lies on the straight run between its neighbours within this distance (m).
constexpr double straight_run = 0.0005;
/// A contour vertex is found at a vertex of the traced contour within this (squared, m²).
constexpr double found_squared = 0.001;

enum class tidy_rule { strict, coincidence };

/// Whether the two vertices share a face of the box.
bool share_a_face(const FV_boundary_contour_vertex_class& a, const FV_boundary_contour_vertex_class& b,
                  faces_of_the_box& box) {
  for (const std::int32_t ID : {a.plane_ID_1, a.plane_ID_2}) {
    if ((ID == b.plane_ID_1 || ID == b.plane_ID_2) && box.face(ID)) return true;
  }
  return false;
}

void tidy_sweep(FV_physical_plane_class& plane, tidy_rule rule) {
  auto& vertices = plane.boundary_contour_vertices;
  faces_of_the_box box;
  const std::size_t m = vertices.size();
  for (std::size_t k = m >= 2 ? m - 1 : 0; k >= 2; --k) {
    if (k >= vertices.size()) continue;
    const FV_boundary_contour_vertex_class& v1 = *vertices[k - 2];
    const FV_boundary_contour_vertex_class& v2 = *vertices[k - 1];
    const FV_boundary_contour_vertex_class& v3 = *vertices[k];
    if (!v1.ve_vertex || !v2.ve_vertex || !v3.ve_vertex || !FV_contour_vertices_share_plane(v3, v1)) continue;
    if (point_segment_distance(v2.ve_vertex->point, v1.ve_vertex->point, v3.ve_vertex->point).distance >=
        straight_run) {
      continue;
    }
    // A corner on the faces of the box stays where its neighbours share only a plane within the box: without it the
    // contour would run along that plane, a hair off the faces, and leave out the spaces between them, which the plane
    // crosses.
    const bool on_a_face = box.face(v2.plane_ID_1) || box.face(v2.plane_ID_2);
    const bool redundant =
        rule == tidy_rule::strict
            ? !(FV_contour_vertices_share_plane(v2, v3) && FV_contour_vertices_share_plane(v2, v1)) &&
                  (!on_a_face || share_a_face(v1, v3, box))
            : VE_points_coincide(*v2.ve_vertex, *v1.ve_vertex) || VE_points_coincide(*v2.ve_vertex, *v3.ve_vertex);
    if (redundant) FV_remove_boundary_contour_vertex(plane, static_cast<std::int32_t>(k));
  }
}

/// The vertices of the plane that the contour traced through its graph does not hold become wanted; true when there
/// were any.
bool flag_lost_vertices(FV_physical_plane_class& plane) {
  if (plane.boundary_contour_vertices.empty()) return false;
  std::vector<contour_path_entry> traced;
  try {
    traced = FV_trace_contour_path_again(plane.ve_graph, plane.lost_vertex_trace);
  } catch (const contour_search_abandoned&) {
    throw contour_search_abandoned(plane.ID);
  }
  if (FV_contour_round_the_box(plane)) traced = FV_path_round_the_box(plane.ve_graph, std::move(traced));
  std::vector<FV_boundary_contour_vertex_class*> lost;
  for (const auto& vertex : plane.boundary_contour_vertices) {
    const bool found = std::any_of(traced.begin(), traced.end(), [&](const contour_path_entry& entry) {
      return same_unordered_pair(entry.plane_ID_1, entry.plane_ID_2, vertex->plane_ID_1, vertex->plane_ID_2) ||
             (vertex->ve_vertex &&
              point_distance_squared(entry.record->point, vertex->ve_vertex->point) < found_squared);
    });
    if (!found) lost.push_back(vertex.get());
  }
  for (FV_boundary_contour_vertex_class* vertex : lost) vertex->vertex_state = wanted_in_contour;
  return !lost.empty();
}

void report_lost_vertices(const FV_physical_plane_class& plane) {
  if (!is_developer_user()) return;
  std::cout << "An internal repair mechanism of the layout module was invoked for this ship (plane " << plane.ID
            << ").\nPlease send the zipped ship folder to the developers.\nThis is data collection only; it affects "
               "neither the ship files nor the program.\n";
}

/// The planes in the order in which the workers best take them: those of the largest graphs first, so that none of
/// those is left for the end, in the list's order among equals.
std::vector<FV_physical_plane_class*> largest_graphs_first(const std::vector<FV_physical_plane_class*>& planes) {
  std::vector<FV_physical_plane_class*> order = planes;
  const auto size = [](const FV_physical_plane_class* plane) {
    return plane->ve_graph.edges.size() * (plane->boundary_contour_vertices.size() + 1);
  };
  std::stable_sort(order.begin(), order.end(), [&](const FV_physical_plane_class* a, const FV_physical_plane_class* b) {
    return size(a) > size(b);
  });
  return order;
}

std::vector<FV_physical_plane_class*> all_planes() {
  std::vector<FV_physical_plane_class*> planes;
  planes.reserve(FV_physical_plane_list.size());
  for (const auto& plane : FV_physical_plane_list) planes.push_back(plane.get());
  return planes;
}

}  // namespace

void FV_tidy_boundary_contours(BSP_node_type* root, const std::vector<FV_physical_plane_class*>& planes) {
  // The workers read the equations of all planes, which are resolved here first so that none of them writes one.
  for (const auto& plane : FV_physical_plane_list) FV_absolute_plane_equation(*plane);
  // A plane's tidy reads the tree and the other planes' equations and splitting nodes, and writes only its own
  // contour and graph: so the planes are tidied in any order, each on its own.
  const std::vector<FV_physical_plane_class*> order = largest_graphs_first(planes);
  const tree_walk_bounds bounds(root, unit_planes_of(planes));
  parallel_for(order.size(), [&](std::size_t i) { FV_tidy_boundary_contour_twice(root, *order[i]); });
}

namespace {

/// A contour as its fitting onto a graph reads it: its vertices, and what the fitting reads of each.
struct contour_reading {
  std::vector<const FV_boundary_contour_vertex_class*> vertices;
  std::vector<contour_value> values;
  friend bool operator==(const contour_reading&, const contour_reading&) = default;
};

contour_reading reading_of(const FV_physical_plane_class& plane) {
  contour_reading reading{.values = contour_values(plane)};
  reading.vertices.reserve(plane.boundary_contour_vertices.size());
  for (const auto& v : plane.boundary_contour_vertices) reading.vertices.push_back(v.get());
  return reading;
}

void tidy_sweeps(FV_physical_plane_class& plane) {
  if (plane.boundary_contour_vertices.empty()) return;
  tidy_sweep(plane, tidy_rule::strict);
  tidy_sweep(plane, tidy_rule::coincidence);
}

}  // namespace

void FV_tidy_boundary_contour(BSP_node_type* root, FV_physical_plane_class& plane) {
  tidy_sweeps(plane);
  FV_boundary_contours(root, true, true, true, &plane);
}

void FV_tidy_boundary_contour_twice(BSP_node_type* root, FV_physical_plane_class& plane, plane_walk* walked) {
  joined_traces traces;
  tidy_sweeps(plane);
  const contour_reading swept = reading_of(plane);
  if (walked) {
    FV_boundary_contours_walked(root, plane, std::move(*walked), true, &traces);
  } else {
    FV_boundary_contours(root, true, true, true, &plane, &traces);
  }
  tidy_sweeps(plane);
  // When neither the fitting nor the second sweeps changed the contour, fitting it again onto the same graph gives
  // what the first fitting gave.
  if (traces.plane && reading_of(plane) == swept) return;
  if (traces.plane) {
    FV_boundary_contours_again(traces, true, true);
  } else {
    FV_boundary_contours(root, true, true, true, &plane);
  }
}

bool FV_contour_vertices_share_plane(const FV_boundary_contour_vertex_class& a,
                                     const FV_boundary_contour_vertex_class& b) {
  return a.plane_ID_1 == b.plane_ID_1 || a.plane_ID_1 == b.plane_ID_2 || a.plane_ID_2 == b.plane_ID_1 ||
         a.plane_ID_2 == b.plane_ID_2;
}

void FV_flag_lost_contour_vertices(FV_physical_plane_class& plane) {
  if (flag_lost_vertices(plane)) report_lost_vertices(plane);
}

void FV_flag_lost_contour_vertices_all() {
  const std::vector<FV_physical_plane_class*> planes = all_planes();
  const std::vector<FV_physical_plane_class*> order = largest_graphs_first(planes);
  // Each plane's trace reads and marks only its own graph and contour.
  std::unordered_set<const FV_physical_plane_class*> found;
  std::vector<char> lost(order.size(), 0);
  parallel_for(order.size(), [&](std::size_t i) { lost[i] = flag_lost_vertices(*order[i]) ? 1 : 0; });
  for (std::size_t i = 0; i < order.size(); ++i) {
    if (lost[i]) found.insert(order[i]);
  }
  for (FV_physical_plane_class* plane : planes) {
    if (found.contains(plane)) report_lost_vertices(*plane);
  }
}

}  // namespace sombrelk
