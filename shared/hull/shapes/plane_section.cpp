/*
 * Collects where solids meet a plane, as closed loops in the plane's own coordinates, kept apart
 * for the material below and above it. Each added shape is cut face by face, and the edges left in
 * the plane are linked into loops marked as outline or hole. A region is then worked out from one
 * side's loops by counting how often each spot is covered.
 */
#include "hull/shapes/detail/plane_section.hpp"

#include <cmath>
#include <utility>

#include "brep/geometry/tolerances.hpp"
#include "compat/errors.hpp"
#include "geom/matrix.hpp"
#include "geom/plane.hpp"
#include "geom/polygon_clip.hpp"
#include "hull/shapes/detail/face_cutter.hpp"

namespace sombrelk {
namespace {

/// What is covered at least once, at least twice, and so on.
using layer_list = std::vector<Tpoly_polygon>;

Tpoly_polygon clipped(clip_operation operation, const Tpoly_polygon& subject, const Tpoly_polygon& clip) {
  return poly_polygon_clip_eps(operation, subject, clip, on_plane_tolerance);
}

// Each layer takes in all of the rest, and only what it covered before goes on. Laying B over A
// leaves their union in the first layer and their overlap in the second.
void lay_on(layer_list& layers, Tpoly_polygon rest) {
  for (std::size_t i = 0; !rest.contours.empty(); ++i) {
    if (i == layers.size()) {
      layers.push_back(clipped(clip_operation::unite, {}, rest));
      return;
    }
    const Tpoly_polygon before = std::exchange(layers[i], clipped(clip_operation::unite, layers[i], rest));
    rest = clipped(clip_operation::intersection, before, rest);
  }
}

// Goes from the last layer to the first, so that a spot loses one cover. Under a hole, a spot
// covered twice stays in the first layer, and a spot covered once leaves it.
void take_off(layer_list& layers, Tpoly_polygon rest) {
  for (std::size_t i = layers.size(); i-- > 0;) {
    const Tpoly_polygon before = std::exchange(layers[i], clipped(clip_operation::difference, layers[i], rest));
    if (i > 0) rest = clipped(clip_operation::difference, rest, before);
  }
}

}  // namespace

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
      // The rim comes from the neighbours that leave the plane. A face with an all-zero plane
      // counts as no step.
      is_step_ = is_step_ || whole.plane != vector_all_zero();
      continue;
    }
    polyhedron_face face = whole;
    cutter.update(face);
    if (reach.above) {
      // Must precede the reading of the lower part, as the cut leaves only that in the face.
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
    // Both rims run the same way round, so one test of direction serves both.
    loops.push_back({std::move(contour), vector_dot_product(ring_area_vector(ring), plane_) <= 0});
  }
}

Tpoly_polygon plane_section::region_within(const std::vector<loop>& loops) {
  layer_list layers;
  for (const loop& each : loops) {
    if (!each.is_hole) lay_on(layers, {{each.contour}});
  }
  // Holes come last, as one taken off before its outline is laid would have no effect.
  for (const loop& each : loops) {
    if (each.is_hole) take_off(layers, {{each.contour}});
  }
  return layers.empty() ? Tpoly_polygon() : std::move(layers.front());
}

}  // namespace sombrelk
