#include "brep/boolean/finish/interior.hpp"

#include <algorithm>

#include "brep/geometry/face_planes.hpp"
#include "brep/model/walks.hpp"
#include "geom/plane.hpp"

namespace sombrelk {

solid_interior::shadow solid_interior::shadow_of(const vector_type0& point) {
  // The ray rises in a direction in which no face is likely to lie.
  constexpr double x_slope = 0.6180339887;
  constexpr double y_slope = 0.7320508076;
  return {point.x - x_slope * point.z, point.y - y_slope * point.z};
}

solid_interior::solid_interior(const solid_type* solid) {
  for (const face_type* face : faces_of(solid)) {
    const shadow first = shadow_of(start_point(face->outer_loop->first_halfedge));
    outline& made = faces_.emplace_back(outline{face_equation(face), first, first});
    for (const loop_type* loop : loops_of(face)) {
      for (const halfedge_type* h : halfedges_of(loop)) {
        const shadow start = shadow_of(start_point(h));
        made.edges.emplace_back(start, shadow_of(end_point(h)));
        made.low = {std::min(made.low.u, start.u), std::min(made.low.v, start.v)};
        made.high = {std::max(made.high.u, start.u), std::max(made.high.v, start.v)};
      }
    }
  }
}

int solid_interior::outline::winding_round(const shadow& point) const {
  if (point.u < low.u || point.u > high.u || point.v < low.v || point.v > high.v) return 0;
  int winding = 0;
  for (const auto& [from, to] : edges) {
    const bool rises = to.v > point.v;
    if ((from.v > point.v) == rises) continue;
    // Always from below, so that both faces of an edge round alike and no ray slips between them.
    const shadow& lower = rises ? from : to;
    const shadow& upper = rises ? to : from;
    if ((upper.u - lower.u) * (point.v - lower.v) > (point.u - lower.u) * (upper.v - lower.v))
      winding += rises ? 1 : -1;
  }
  return winding;
}

bool solid_interior::contains(const vector_type0& point) const {
  const shadow seen = shadow_of(point);
  int exits = 0;
  for (const outline& face : faces_) {
    const int winding = face.winding_round(seen);
    if (winding * plane_value(face.plane, point) < 0) exits += winding;
  }
  return exits > 0;
}

}  // namespace sombrelk
