#include "hull/shapes/plane_section.hpp"

#include <algorithm>
#include <cmath>
#include <functional>

#include "brep/geometry/tolerances.hpp"
#include "compat/errors.hpp"
#include "geom/matrix.hpp"
#include "geom/plane.hpp"
#include "geom/polygon_clip.hpp"
#include "hull/shapes/face_cutter.hpp"

namespace sombrelk {

plane_section::plane_section(const vector_type0& plane) : plane_(plane) {
  const double length = vector_length(plane);
  require(length > 0 && std::isfinite(length + plane.w), "A section needs a plane");
  vector_scale_in_place(plane_, 1 / length);
}

void plane_section::add(const polyhedron& shape) {
  face_cutter cutter(shape.points);
  edge_list lid;    // of what lies below
  edge_list floor;  // of what lies above, the other way round
  for (const polyhedron_face& whole : shape.faces) {
    const plane_reach reach = cutter.reach_of(whole, plane_);
    if (!reach.touches()) continue;
    if (reach.lies_in()) {
      is_step_ = is_step_ || whole.plane != vector_all_zero();
      continue;
    }
    polyhedron_face face = whole;
    cutter.update(face);
    if (reach.above) {
      const edge_list edges = cutter.edges_in(reach.below ? cutter.cut_off_above(face, plane_) : face, plane_);
      floor.insert(floor.end(), edges.begin(), edges.end());
    }
    if (reach.below) {
      for (const directed_edge& edge : cutter.edges_in(face, plane_)) lid.push_back(edge.reversed());
    }
  }
  add_loops(lid, cutter.points(), below_);
  add_loops(floor, cutter.points(), above_);
}

void plane_section::add_loops(const edge_list& rim, const std::vector<vector_type0>& points,
                              std::vector<loop>& loops) const {
  const matrix_4x4 to_plane = transformation_matrix(plane_).to_plane;
  for (const point_cycle& cycle : cycles_of(without_opposites(rim))) {
    std::vector<vector_type0> ring;
    Tpoly_vertex_list contour;
    for (const std::uint32_t number : cycle) {
      ring.push_back(points[number]);
      const vector_type0 in_plane = matrix_times_vector(to_plane, points[number]);
      contour.vertices.push_back({in_plane.x, in_plane.y});
    }
    loops.push_back({std::move(contour), vector_dot_product(ring_area_vector(ring), plane_)});
  }
}

Tpoly_polygon plane_section::region_within(std::vector<loop> loops) {
  // From large to small, a hole comes after what it lies in and before any island in it.
  std::ranges::sort(loops, std::greater(), [](const loop& each) { return std::abs(each.area); });
  Tpoly_polygon region;
  for (loop& each : loops) {
    region = poly_polygon_clip_eps(each.area > 0 ? clip_operation::unite : clip_operation::difference, region,
                                   {{std::move(each.contour)}}, on_plane_tolerance);
  }
  return region;
}

}  // namespace sombrelk
