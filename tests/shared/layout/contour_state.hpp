#pragma once

// What the contour work leaves in the planes and the faces of the subdivision, written out to the bit, for tests that
// compare two ways of making them.

#include <cstdio>
#include <map>
#include <string>

#include "layout/subdivision/detail/contours.hpp"
#include "layout/subdivision/detail/tree.hpp"

namespace sombrelk {

inline std::string hex(double value) {
  char text[32];
  std::snprintf(text, sizeof text, " %a", value);
  return text;
}

inline std::string hex(const vector_type0& point) { return hex(point.x) + hex(point.y) + hex(point.z); }

/// What the contour work leaves in a plane, to the bit: the traces, the sections of the spaces, the graph with its
/// weights and the matched contour. Nodes by their place in the tree's pre-order.
inline std::string contour_state(const FV_physical_plane_class& plane) {
  std::map<const BSP_node_type*, int> place;
  BSP_for_each_node(BSP_tree_root.get(),
                    [&](BSP_node_type& node) { place.emplace(&node, static_cast<int>(place.size())); });
  // A node that is no longer in the tree is only named, never read.
  const auto at = [&](const BSP_node_type* node) -> std::string {
    if (!node) return "-";
    const auto found = place.find(node);
    return found == place.end() ? "gone" : std::to_string(found->second);
  };
  std::string text = "plane " + std::to_string(plane.ID) + "\n";
  for (const auto& end : plane.ve_vertices) {
    text += " end" + hex(end->point) + " " + at(end->own_node) + " " + at(end->other_node) + " " +
            std::to_string(end->number) + " " + std::to_string(end->vertex_state) + (end->pruned ? " p" : "") + "\n";
  }
  for (const intersection_connection_type& trace : plane.trace_segments) {
    text += " trace " + std::to_string(trace.vertex_1) + " " + std::to_string(trace.vertex_2) + " " + at(trace.node);
  }
  for (const intersection_solid_type& section : plane.leaf_sections) {
    text += " section " + at(section.leaf) + hex(section.area) + hex(section.centroid) +
            (section.within_contour ? " in" : "") + (section.new_in_contour ? " new" : "");
  }
  for (const VE_edge& edge : plane.ve_graph.edges) {
    text += " edge " + std::to_string(edge.from) + " " + std::to_string(edge.to) + " " +
            std::to_string(edge.info.fixed) + " " + std::to_string(edge.weight) +
            (edge.info.plane ? " " + std::to_string(edge.info.plane->ID) : "");
  }
  for (const auto& vertex : plane.boundary_contour_vertices) {
    text += " corner " + std::to_string(vertex->plane_ID_1) + "," + std::to_string(vertex->plane_ID_2) + " " +
            std::to_string(vertex->fixed) + " " + std::to_string(vertex->vertex_state) +
            (vertex->ve_vertex ? hex(vertex->ve_vertex->point) : " -");
  }
  return text + "\n";
}

inline std::string contour_state() {
  std::string text;
  for (const auto& plane : FV_physical_plane_list) text += contour_state(*plane);
  return text;
}

/// The corners of every face of the tree, in its pre-order.
inline std::string face_state() {
  std::string text;
  BSP_for_each_node(BSP_tree_root.get(), [&text](BSP_node_type& node) {
    text += "face";
    for (const grens_vertex_type& corner : node.face_vertices) text += hex(corner.ship_point);
    text += "\n";
  });
  return text;
}

}  // namespace sombrelk
