#include "layout/subdivision/derived_planes.hpp"

#include <string>

#include "layout/subdivision/detail/contours.hpp"

namespace sombrelk {

namespace {

/// A contour vertex between every two consecutive sides of the face that other planes bound.
void contour_from_face(FV_physical_plane_class& plane, const BSP_node_type& node) {
  FV_remove_all_boundary_contour_vertices(plane);
  const std::size_t k = node.face_edges.size();
  for (std::size_t i = 0; i < k; ++i) {
    const BSP_node_type* before = node.face_edges[i].ancestor;
    const BSP_node_type* after = node.face_edges[(i + 1) % k].ancestor;
    if (!before || !after || !before->physical_plane || !after->physical_plane) continue;
    FV_boundary_contour_vertex_class& vertex =
        FV_add_boundary_contour_vertex(plane, static_cast<std::int32_t>(plane.boundary_contour_vertices.size() + 1));
    vertex.plane_ID_1 = before->physical_plane->ID;
    vertex.plane_ID_2 = after->physical_plane->ID;
    vertex.fixed = 1;
    vertex.vertex_state = 2;
  }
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
      if (side.ancestor) plane->boundary_faces.push_back({0, side.side, side.ancestor});
    }
    planes.push_back(std::move(plane));
  });
  for (const auto& plane : planes) {
    for (FV_grensvlak_class& face : plane->boundary_faces) {
      face.neighbour = face.bounding_node->physical_plane ? face.bounding_node->physical_plane->ID : 0;
    }
  }
  for (const auto& plane : planes) {
    contour_from_face(*plane, *plane->leaf_nodes.front());
    FV_boundary_contours(root, true, *plane);
  }
}

void FV_planes_from_tree(BSP_node_type* root, FV_plane_list& planes) {
  planes.clear();
  FV_derive_planes_from_tree(root, planes);
  FV_set_extreme_plane_GUIDs();
}

std::unique_ptr<FV_physical_plane_class> FV_new_plane_with_contour(const RV_reference_plane_equation_type& equation) {
  std::unique_ptr<FV_physical_plane_class> plane = FV_new_physical_plane(false);
  FV_set_plane_definition(*plane, equation);
  FV_full_boundary_contour(*plane);
  return plane;
}

}  // namespace sombrelk
