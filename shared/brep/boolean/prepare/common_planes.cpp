#include "brep/boolean/prepare/detail/common_planes.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <vector>

#include "brep/boolean/detail/extent_tree.hpp"
#include "brep/geometry/face_planes.hpp"
#include "brep/geometry/tolerances.hpp"
#include "brep/model/walks.hpp"
#include "geom/plane.hpp"

namespace sombrelk {
namespace {

/// Metres: faces that are less far apart differ only by rounding.
constexpr double in_plane_already = 1e-11;
/// The least cosine of the angle between faces that may be brought into one plane.
constexpr double parallel_cosine = 1 - 1e-6;
/// The least sine of the angle between planes on all of which a vertex is put.
constexpr double independent_sine = 0.01;
/// Metres: how far a vertex may slide to stay in one more plane.
constexpr double longest_slide = 3 * small_feature_size;

double area_of(const face_type* face) { return vector_length(face_area_vector(face)); }

bool is_near(const vector_type0& point, const vector_type0& plane) {
  return std::abs(plane_value(plane, point)) < small_feature_size;
}

/// The plane for two faces that nearly coincide; none for any others.
std::optional<vector_type0> common_plane(const face_type* a, const face_type* b, const per_operand<bool>& fixed) {
  if (!(std::abs(vector_dot_product(face_equation(a), face_equation(b))) > parallel_cosine)) return {};
  // The larger face has the more certain normal.
  const bool a_leads = fixed.a || (!fixed.b && area_of(a) >= area_of(b));
  vector_type0 plane = face_equation(a_leads ? a : b);
  const face_type* follower = a_leads ? b : a;
  const double gap = distance_from_plane(follower, plane);
  if (gap < in_plane_already || gap >= small_feature_size) return {};
  if (!fixed.a && !fixed.b) plane.w -= plane_value(plane, loop_vertex_average(follower)) / 2;
  return plane;
}

/// Those of the largest faces first.
std::vector<vector_type0> common_planes(const per_operand<solid_type*>& solids, const per_operand<bool>& fixed) {
  const record_index faces_of_b(solids.b->faces);
  std::multimap<double, vector_type0, std::greater<>> by_area;
  for (const face_type* a : faces_of(solids.a))
    for (const face_type* b : faces_of_b.near(a))
      if (const auto plane = common_plane(a, b, fixed)) by_area.emplace(std::min(area_of(a), area_of(b)), *plane);
  std::vector<vector_type0> planes;
  for (const auto& [area, plane] : by_area) planes.push_back(plane);
  return planes;
}

/// Moves a point on to each plane in turn, without leaving the earlier ones. A plane for which that cannot be done, or
/// only by going far, is passed over.
vector_type0 placed_on_planes(vector_type0 point, const std::vector<vector_type0>& planes) {
  std::vector<vector_type0> taken;
  for (const vector_type0& plane : planes) {
    vector_type0 free = plane;
    for (const vector_type0& direction : taken)
      free = vector_subtract(free, vector_scale(direction, vector_dot_product(free, direction)));
    const double sine = vector_length(free);
    const double distance = plane_value(plane, point);
    if (sine < independent_sine || std::abs(distance) > longest_slide * sine) continue;
    taken.push_back(vector_divide(free, sine));
    point = vector_subtract(point, vector_scale(taken.back(), distance / sine));
  }
  return point;
}

void move_to_planes(solid_type* solid, const std::vector<vector_type0>& common) {
  for (vertex_type* vertex : vertices_of(solid)) {
    std::vector<vector_type0> planes;
    for (const vector_type0& plane : common)
      if (is_near(vertex->point, plane)) planes.push_back(plane);
    if (planes.empty()) continue;
    for (const halfedge_type* h : halfedges_around(vertex->halfedge)) planes.push_back(face_equation(face_of(h)));
    vertex->point = placed_on_planes(vertex->point, planes);
  }
}

}  // namespace

void snap_to_common_planes(const per_operand<solid_type*>& solids, const per_operand<bool>& fixed) {
  if (fixed.a && fixed.b) return;
  // While the vertices move, the faces are to keep the planes that they have now.
  for (solid_type* solid : {solids.a, solids.b}) set_face_equation_mode(solid, gewenste_face_equation_type::cached);
  const std::vector<vector_type0> common = common_planes(solids, fixed);
  for (const operand own : {operand::A, operand::B}) {
    if (!fixed[own]) move_to_planes(solids[own], common);
    set_face_equation_mode(solids[own], gewenste_face_equation_type::recomputed);
  }
}

}  // namespace sombrelk
