#include "brep/boolean/finish/detail/interior.hpp"

#include "brep/geometry/face_planes.hpp"
#include "brep/model/walks.hpp"
#include "geom/plane.hpp"

namespace sombrelk {
namespace {

/// Where the ray through a point meets z = 0. It rises in a direction in which no face is likely to lie.
vector_type0 shadow_of(const vector_type0& point) {
  constexpr double x_slope = 0.6180339887;
  constexpr double y_slope = 0.7320508076;
  return vector_make(point.x - x_slope * point.z, point.y - y_slope * point.z, 0);
}

}  // namespace

solid_interior::solid_interior(const solid_type* solid) {
  std::vector<extent> extents;
  for (const face_type* face : faces_of(solid)) {
    outline& made = faces_.emplace_back(outline{face_equation(face)});
    for (const loop_type* loop : loops_of(face))
      for (const halfedge_type* h : halfedges_of(loop))
        made.edges.emplace_back(shadow_of(start_point(h)), shadow_of(end_point(h)));
    extent& box = extents.emplace_back();
    for (const auto& [from, to] : made.edges) box.include(from);
  }
  shadows_ = extent_tree(extents);
}

int solid_interior::outline::winding_round(const vector_type0& shadow) const {
  int winding = 0;
  for (const auto& [from, to] : edges) {
    const bool rises = to.y > shadow.y;
    if ((from.y > shadow.y) == rises) continue;
    // Always from below, so that both faces of an edge round alike and no ray slips between them.
    const vector_type0& lower = rises ? from : to;
    const vector_type0& upper = rises ? to : from;
    if (vector_cross_product(vector_subtract(upper, lower), vector_subtract(shadow, lower)).z > 0)
      winding += rises ? 1 : -1;
  }
  return winding;
}

int solid_interior::winding_number(const vector_type0& point) const {
  const vector_type0 shadow = shadow_of(point);
  int exits = 0;
  for (const int index : shadows_.near({shadow, shadow})) {
    const int winding = faces_[index].winding_round(shadow);
    if (winding * plane_value(faces_[index].plane, point) < 0) exits += winding;
  }
  return exits;
}

}  // namespace sombrelk
