#pragma once

// What a physical plane keeps of the subdivision while its boundary contour is worked on: the traces of the other
// planes on it, the graph that joins them, and its sections with the spaces. Rebuilt from the tree on every rebuild of
// the contour, and owned by the plane.

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "geom/polygon.hpp"
#include "geom/vector.hpp"

namespace sombrelk {

struct BSP_node_type;
class FV_physical_plane_class;

/// Whether a vertex is wanted in the contour.
inline constexpr std::uint8_t not_in_contour = 0;
inline constexpr std::uint8_t ordinary_in_contour = 1;
inline constexpr std::uint8_t wanted_in_contour = 2;

/// An end of a trace: where the plane crosses a side of another node's face.
struct intersection_vertex_type {
  vector_type0 point = vector_zero();
  std::uint8_t vertex_state = ordinary_in_contour;
  std::int32_t plane_ID_1 = 0;          ///< the plane of `other_node`, 0 without one
  std::int32_t plane_ID_2 = 0;          ///< the plane of `own_node`
  std::int32_t number = 0;              ///< its vertex of the graph, 0 until registered
  BSP_node_type* own_node = nullptr;    ///< the node whose face was crossed
  BSP_node_type* other_node = nullptr;  ///< the node that carries the crossed side; none for the frame
  bool pruned = false;                  ///< merged away as a dangling end
};

/// The trace of the plane across one face: two records of `ve_vertices`, 1-based.
struct intersection_connection_type {
  std::int32_t vertex_1 = 0;
  std::int32_t vertex_2 = 0;
  BSP_node_type* node = nullptr;
};

/// A space that the plane cuts, and its section.
struct intersection_solid_type {
  BSP_node_type* leaf = nullptr;
  Tpoly_polygon polygon;  ///< in the plane's coordinates
  double area = std::numeric_limits<double>::quiet_NaN();
  vector_type0 centroid = vector_zero();
  bool new_in_contour = false;
  bool within_contour = false;
};

/// The edge classes of the contour, as its vertices' `fixed` holds them too.
inline constexpr std::uint8_t edge_not_used = 0;
inline constexpr std::uint8_t edge_ordinary = 1;
inline constexpr std::uint8_t edge_wanted = 2;

struct VE_edge_info {
  std::uint8_t fixed = edge_not_used;
  bool inside_model_box = true;              ///< beside `fixed`, in the room that it leaves
  FV_physical_plane_class* plane = nullptr;  ///< whose intersection line carries the edge
  vector_type0 end_1 = vector_zero();
  vector_type0 end_2 = vector_zero();
};

struct VE_edge {
  VE_edge_info info;
  std::int32_t weight = 1;
  std::int32_t from = 0;
  std::int32_t to = 0;
};

/// A trace of a plane's graph kept for the next: all that it read of the graph, one number after another, the vertex
/// numbers of the path that it gave, and the weights that it left on the edges.
struct VE_kept_trace {
  std::vector<std::int32_t> reading;
  std::vector<std::int32_t> path;
  std::vector<std::int32_t> weights;
};

/// The vertex-edge graph of a plane: a vertex for each trace end (records at one point may share it), an edge along
/// an intersection line between neighbouring ends.
struct VE_graph_type {
  std::int32_t vertex_count = 0;
  std::vector<intersection_vertex_type*> vertices{nullptr};  ///< 1..vertex_count
  std::vector<VE_edge> edges;

  std::int32_t edge_count() const { return static_cast<std::int32_t>(edges.size()); }
};

}  // namespace sombrelk
