/*
 * Rounds a solid in three passes that share the planes cached with the faces. First, faces that
 * are almost square to an axis are made so; then corners go to the grid wherever their face stays
 * flat; last, each vertex is fitted to the planes of its flat faces. That fit may take a vertex
 * off the grid again, so flatness wins over round coordinates. The planes must be cached before
 * the first pass, and are computed anew after the last.
 */
#include "brep/boolean/prepare/detail/rounding.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include "brep/geometry/face_planes.hpp"
#include "brep/model/walks.hpp"
#include "geom/lu.hpp"

namespace sombrelk {
namespace {

/// Metres.
constexpr double finest_step = 1e-6;
/// How flat a face must stay while it is snapped, in steps.
constexpr double snapping_planarity = 1e-3;
/// Snapping a face takes the square of its number of corners.
constexpr int32_t most_corners_snapped = 100;
constexpr int most_projection_rounds = 401;
/// Square metres: a point that moves less in a round of projections has come to rest.
constexpr double at_rest = 1e-22;
/// Three unit normals whose determinant is less fix no point: their planes share a line, but for rounding.
constexpr double least_determinant = 1e-6;

void refresh_plane(face_type* face) { *face->extras().plane = compute_face_plane(face); }

struct grid {
  double step;
  double planarity;

  std::optional<double> snap(double value) const {
    // With a step of 0.001, 1.23449 becomes 1.234, and from about 2.1 million metres on there is
    // no result, so the coordinate stays. The negated test also catches NaN.
    if (!(std::abs(value) < step * std::numeric_limits<int32_t>::max())) return {};
    return std::round(value / step) * step;
  }

  bool is_flat_along(const face_type* face, int axis) const {
    const double first = start_point(face->outer_loop()->first_halfedge)[axis];
    return std::ranges::all_of(halfedges_of(face->outer_loop()), [&](const halfedge_type* h) {
      return std::abs(start_point(h)[axis] - first) < 2 * step;
    });
  }

  void square_to_axes(face_type* face) const {
    for (int axis = 0; axis < 3; ++axis) {
      // The first corner sets the value for the whole face, holes included, though only the outer
      // loop is tested for being flat along the axis.
      const auto value = snap(start_point(face->outer_loop()->first_halfedge)[axis]);
      if (!value || !is_flat_along(face, axis)) continue;
      for (const loop_type* loop : loops_of(face))
        for (const halfedge_type* h : halfedges_of(loop)) h->vertex->point[axis] = *value;
    }
    refresh_plane(face);
  }

  /// Gives `value` to the coordinates that are within a step of it, unless that bends the face.
  void gather(face_type* face, int axis, double value) const {
    // Holds the old values, so that the whole move can be undone. A vertex that the loop passes
    // twice already has `value` the second time, and is not stored again.
    std::vector<std::pair<double*, double>> changed;
    for (const halfedge_type* h : halfedges_of(face->outer_loop())) {
      double& coordinate = h->vertex->point[axis];
      if (coordinate != value && std::abs(coordinate - value) < step)
        changed.emplace_back(&coordinate, std::exchange(coordinate, value));
    }
    if (changed.empty()) return;
    refresh_plane(face);
    if (face_is_planar(face, planarity)) return;
    for (const auto& [coordinate, before] : changed) *coordinate = before;
    refresh_plane(face);
  }

  void snap_corners(face_type* face) const {
    // Snapping a neighbour may have moved corners of this face since its plane was computed.
    refresh_plane(face);
    if (!face_is_planar(face, planarity) || outer_loop_size(face) > most_corners_snapped) return;
    for (int axis = 0; axis < 3; ++axis) {
      if (is_flat_along(face, axis)) continue;
      for (const halfedge_type* h : halfedges_of(face->outer_loop()))
        if (const auto value = snap(start_point(h)[axis])) gather(face, axis, *value);
    }
  }
};

std::optional<vector_type0> common_point(const std::vector<vector_type0>& planes) {
  if (planes.size() != 3) return {};
  const vector_type0 &p = planes[0], &q = planes[1], &r = planes[2];
  // For the planes x = 1, y = 2 and z = 3 the determinant is 1 and the right-hand side 1, 2, 3.
  // Two faces in one plane make it 0, and the projections take over.
  if (std::abs(vector_dot_product(p, vector_cross_product(q, r))) < least_determinant) return {};
  const auto solution =
      lu_back_substitute(lu_decompose({{p.x, p.y, p.z}, {q.x, q.y, q.z}, {r.x, r.y, r.z}}), {-p.w, -q.w, -r.w});
  return vector_make(solution[0], solution[1], solution[2]);
}

vector_type0 projected_on_all(vector_type0 point, const std::vector<vector_type0>& planes) {
  for (int round = 0; round < most_projection_rounds; ++round) {
    const vector_type0 before = point;
    // Going to one plane can leave another, hence the repeated rounds. Without any planes the
    // point stays where it is, and the first round ends the loop.
    for (const vector_type0& plane : planes) point = project_point_on_plane(point, plane, plane);
    if (point_distance_squared(point, before) < at_rest) break;
  }
  return point;
}

void place_on_faces(vertex_type* vertex, double planarity) {
  std::vector<vector_type0> planes;
  for (const halfedge_type* h : halfedges_around(vertex->halfedge))
    if (face_is_planar(face_of(h), planarity)) planes.push_back(face_equation(face_of(h)));
  const auto common = common_point(planes);
  vertex->point = common ? *common : projected_on_all(vertex->point, planes);
}

}  // namespace

void round_solid_geometry(solid_type* solid, double step, double planarity) {
  if (!solid) return;
  const grid grid{std::max(step, finest_step), step * snapping_planarity};
  set_face_equation_mode(solid, gewenste_face_equation_type::cached);
  for (face_type* face : faces_of(solid)) grid.square_to_axes(face);
  for (face_type* face : faces_of(solid)) grid.snap_corners(face);
  // The cached planes stand still while the vertices move, so a vertex that is placed early does
  // not shift the target of a later one.
  for (vertex_type* vertex : vertices_of(solid)) place_on_faces(vertex, planarity);
  std::ranges::for_each(faces_of(solid), refresh_plane);
  solid->rounding_method = BREP_geometrische_afrondmethode_type::rounded;
}

}  // namespace sombrelk
