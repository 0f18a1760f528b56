#include "brep/cuts/section.hpp"

#include <algorithm>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "brep/cuts/detail/contours.hpp"
#include "brep/cuts/plane_sides.hpp"
#include "brep/geometry/detail/point_order.hpp"
#include "brep/geometry/face_planes.hpp"
#include "brep/model/detail/hooks.hpp"
#include "brep/model/walks.hpp"
#include "geom/polygon_clip.hpp"

namespace sombrelk {
namespace {

/// Metres: shadows of faces that come this near each other are one.
constexpr double shadow_tolerance = 1e-4;

/// Collects the outline of a section as that of two regions which never overlap: the section a hair above the plane,
/// and the faces in the plane that have nothing above them.
class section_builder {
 public:
  explicit section_builder(const vector_type0& plane) : plane_(plane) {}

  void add_face(const face_type* face) {
    if (auto* hooks = geometry_hooks()) hooks->section_reaches_face(face);
    if (!lies_in_plane(face))
      add_cut_across(face);
    else if (has_nothing_above(face))
      add_outline_of(face);
  }

  doorsnedes_type contours() { return graph_.take_contours(plane_); }

 private:
  /// A place where the boundary of a face comes down from above (+1) or goes up (-1).
  struct crossing {
    int32_t node = 0;
    int change = 0;
  };

  int side_of(const vertex_type* vertex) const { return side_by_value(plane_, vertex->point); }

  bool lies_in_plane(const face_type* face) const {
    return std::ranges::all_of(halfedges_of(face->outer_loop()), [&](auto* h) { return side_of(h->vertex) == ON; });
  }

  bool has_nothing_above(const face_type* face) {
    if (!inside_out_) inside_out_ = solid_volume(face->solid) < 0;
    return (vector_dot_product(loop_area_vector(face->outer_loop()), plane_) > 0) != *inside_out_;
  }

  void add_outline_of(const face_type* face) {
    for (const loop_type* loop : loops_of(face))
      for (const halfedge_type* h : halfedges_of(loop)) graph_.add_piece(node_at(h->vertex), node_at(h->next->vertex));
  }

  /// A stretch within the face runs from where its boundary comes down to where it goes up.
  void add_cut_across(const face_type* face) {
    std::vector<crossing> crossings = crossings_of(face);
    sort_along_line(crossings, [&](const crossing& c) { return graph_.point(c.node); });
    int open_stretches = 0;  // negative when the order of sorting is against them
    for (size_t i = 0; i + 1 < crossings.size(); ++i) {
      open_stretches += crossings[i].change;
      int32_t from = crossings[i].node;
      int32_t to = crossings[i + 1].node;
      if (open_stretches < 0) std::swap(from, to);
      for (int count = std::abs(open_stretches); count > 0; --count) {
        graph_.add_piece(from, to);
        if (auto* hooks = geometry_hooks()) hooks->section_crosses_face(face, graph_.point(from), graph_.point(to));
      }
    }
  }

  std::vector<crossing> crossings_of(const face_type* face) {
    std::vector<crossing> crossings;
    for (const loop_type* loop : loops_of(face)) {
      for (const halfedge_type* h : halfedges_of(loop)) {
        const int here = side_of(h->vertex);
        const int ahead = side_of(h->next->vertex);
        if (here == ON)
          crossings.push_back({node_at(h->vertex), (side_of(h->prev->vertex) == ABOVE) - (ahead == ABOVE)});
        else if (here == -ahead)
          crossings.push_back({node_at(h->edge), here});
      }
    }
    return crossings;
  }

  int32_t node_at(const vertex_type* vertex) {
    const auto [entry, added] = nodes_.try_emplace(vertex);
    if (added) entry->second = graph_.add_node(vertex->point);
    return entry->second;
  }

  int32_t node_at(const edge_type* edge) {
    const auto [entry, added] = nodes_.try_emplace(edge);
    if (added) entry->second = graph_.add_node(edge_crossing(edge, plane_));
    return entry->second;
  }

  vector_type0 plane_;
  std::optional<bool> inside_out_;
  contour_graph graph_;
  std::unordered_map<const void*, int32_t> nodes_;  ///< of the vertices in the plane and the edges that cross it
};

doorsnedes_type shadow_of(const solid_type* solid, const vector_type0& plane) {
  const matrix_4x4 to_plane = transformation_matrix(plane).to_plane;
  Tpoly_polygon shadow;
  for (const face_type* face : faces_of(solid)) {
    Tpoly_polygon outline{{Tpoly_vertex_list()}};
    for (const halfedge_type* h : halfedges_of(face->outer_loop())) {
      const vector_type0 point = matrix_times_vector(to_plane, start_point(h));
      outline.contours.front().vertices.push_back({point.x, point.y});
    }
    shadow = poly_polygon_clip_eps(clip_operation::unite, shadow, outline, shadow_tolerance);
  }
  return doorsnedes_transform_by(plane, shadow);
}

}  // namespace

doorsnedes_type section_solid_by_plane(const solid_type* solid, const vector_type0& plane, section_mode mode) {
  if (!solid) return {};
  if (mode == section_mode::projection) return shadow_of(solid, plane);
  if (!solid->faces || !solid->faces->next || !solid->edges || !solid->edges->next) return {};
  section_builder builder(plane);
  for (const face_type* face : faces_of(solid)) builder.add_face(face);
  return builder.contours();
}

}  // namespace sombrelk
