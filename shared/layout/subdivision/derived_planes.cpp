/*
 * Makes planes with their boundary contours, either one for each splitting node of a BSP tree or a
 * single one from an equation. The contour graph is built first, since the corners wanted in the
 * contour are then marked both on the walk's records and on the graph's vertices. A plane from the
 * tree has them where two of its bounding faces meet, the single plane where two faces of the box
 * meet. Corners are recognised by the plane IDs in a record, so the neighbours' IDs must be known
 * before the marking.
 */
#include "layout/subdivision/derived_planes.hpp"

#include <string>
#include <unordered_map>

#include "base/numbers/arithmetic.hpp"
#include "geom/plane.hpp"
#include "layout/subdivision/detail/box_faces.hpp"
#include "layout/subdivision/detail/contour_tracing.hpp"
#include "layout/subdivision/detail/contours.hpp"

namespace sombrelk {

namespace {

/// A corner lies beyond a plane that bounds the face by more than this (m).
constexpr double wrong_side = -1e-6;

/// Whether the point lies beyond one of the plane's bounding faces other than the two named.
bool beyond_other_face(const FV_physical_plane_class& plane, const vector_type0& point, std::size_t a, std::size_t b) {
  for (std::size_t c = 0; c < plane.boundary_faces.size(); ++c) {
    if (c == a || c == b) continue;
    const FV_grensvlak_class& face = plane.boundary_faces[c];
    FV_physical_plane_class* bounding = FV_find_physical_plane_by_ID(FV_physical_plane_list, face.neighbour, false);
    if (!bounding) continue;
    // The face's side gives the distance its sign: a product of -5e-7 still counts as on the
    // plane, one of -2e-6 lies beyond it.
    if (Afstand_van_punt_tot_vlak(point, FV_absolute_plane_equation(*bounding)) * face.side < wrong_side) return true;
  }
  return false;
}

}  // namespace

void FV_derive_planes_from_tree(BSP_node_type* root, FV_plane_list& planes) {
  int angled = 0;
  BSP_for_each_node(root, [&](BSP_node_type& node) {
    if (node.soort != BSP_soort_node::splitting_node) return;
    std::unique_ptr<FV_physical_plane_class> plane = FV_new_physical_plane(true);
    FV_set_plane_definition(*plane, node.plane);
    if (RV_reference_plane_orientation(plane->plane_definition) == 3) {
      plane->name += " " + std::to_string(++angled);
    }
    node.physical_plane = plane.get();
    plane->leaf_nodes = {&node};
    for (const grens_edge_type& side : node.face_edges) {
      // A side without an ancestor gives no face. The neighbour stays 0 here, as the ancestor's
      // plane gets its ID from the pass below.
      if (side.ancestor()) plane->boundary_faces.push_back({0, side.side(), side.ancestor()});
    }
    planes.push_back(std::move(plane));
  });
  // A separate pass, so that looking up a neighbour does not depend on the order in which the
  // nodes were visited.
  for (const auto& plane : planes) {
    for (FV_grensvlak_class& face : plane->boundary_faces) {
      face.neighbour = face.bounding_node->physical_plane ? face.bounding_node->physical_plane->ID : 0;
    }
  }
  for (const auto& plane : planes) {
    FV_boundary_contours(root, true, true, true, plane.get());
    FV_flag_boundary_face_corners(*plane);
  }
}

void FV_planes_from_tree(BSP_node_type* root, FV_plane_list& planes) {
  planes.clear();
  FV_derive_planes_from_tree(root, planes);
  FV_set_extreme_plane_GUIDs();
}

// The walk is kept under the plane's address, which moving the returned pointer leaves as it is.
// It is used again only while the tree, the equation and the other planes stay the same; adding
// this plane itself to the list does not spoil it.
std::unique_ptr<FV_physical_plane_class> FV_new_plane_with_contour(const RV_reference_plane_equation_type& equation,
                                                                   const std::array<RV_point, 3>* points) {
  std::unique_ptr<FV_physical_plane_class> plane = FV_new_physical_plane(false);
  FV_set_plane_definition(*plane, equation);
  joined_traces joined;
  FV_boundary_contours(BSP_tree_root.get(), true, true, true, plane.get(), &joined);
  // The plane goes into this very tree next, as a rule.
  FV_keep_walk(*plane, BSP_tree_root.get(), &joined);
  FV_flag_extreme_corners(*plane);
  FV_contour_from_graph(*plane, nullptr, true);
  if (points) plane->definition_points = *points;
  return plane;
}

// Needs the graph, and must run before the contour is traced from it. One vertex can have several
// records, and a single one naming two box faces is enough to mark it.
void FV_flag_extreme_corners(FV_physical_plane_class& plane) {
  VE_graph_type& graph = plane.ve_graph;
  const vertex_records records(plane);
  faces_of_the_box box;
  for (const VE_edge& edge : graph.edges) {
    if (!edge.info.inside_model_box) continue;
    for (const std::int32_t end : {edge.from, edge.to}) {
      for (intersection_vertex_type* record : records.of(end)) {
        if (!box.face(record->plane_ID_1) || !box.face(record->plane_ID_2)) continue;
        record->vertex_state = wanted_in_contour;
        // The trace starts from the graph's own record of the vertex.
        graph.vertices[static_cast<std::size_t>(end)]->vertex_state = wanted_in_contour;
      }
    }
  }
}

void FV_flag_boundary_face_corners(FV_physical_plane_class& plane) {
  // Without bounding faces the marks and edges stay as they were, and the contour is not checked.
  if (plane.boundary_faces.empty()) return;
  VE_graph_type& graph = plane.ve_graph;
  for (const auto& record : plane.ve_vertices) record->vertex_state = ordinary_in_contour;
  for (VE_edge& edge : graph.edges) edge.info.fixed = edge_ordinary;
  const std::size_t n = plane.boundary_faces.size();
  for (std::size_t a = 0; a < n; ++a) {
    for (std::size_t b = 0; b < n; ++b) {
      if (a == b) continue;
      const std::int32_t first = plane.boundary_faces[a].neighbour;
      const std::int32_t second = plane.boundary_faces[b].neighbour;
      // Vertex 0 is the graph's empty placeholder, so counting starts at 1.
      for (std::int32_t v = 1; v <= graph.vertex_count; ++v) {
        VE_for_each_record_of_vertex(plane, v, [&](intersection_vertex_type& record) {
          if (!same_unordered_pair(record.plane_ID_1, record.plane_ID_2, first, second)) return;
          // With faces on planes 4, 7 and 9, the corner of 4 and 7 is wanted only if it does not
          // lie beyond 9. Each pair comes by in both orders with the same outcome.
          record.vertex_state = beyond_other_face(plane, record.point, a, b) ? ordinary_in_contour : wanted_in_contour;
          graph.vertices[static_cast<std::size_t>(v)]->vertex_state = record.vertex_state;
        });
      }
    }
  }
  FV_check_contour(plane);
}

}  // namespace sombrelk
