#include "hull/shapes/face_cutter.hpp"

#include <algorithm>
#include <cmath>
#include <map>

#include "brep/cuts/plane_sides.hpp"
#include "brep/geometry/segments.hpp"
#include "hull/bodies/centred_box.hpp"

namespace sombrelk {

void plane_reach::include(const vector_type0& plane, const vector_type0& point) {
  const int side = side_by_value(plane, point);
  (side == ABOVE ? above : side == BELOW ? below : on) = true;
}

plane_reach face_cutter::reach_of(const polyhedron_face& face, const vector_type0& plane) const {
  plane_reach reach;
  for (const directed_edge& edge : face.edges) reach.include(plane, points_[edge.from]);
  return reach;
}

polyhedron_face face_cutter::cut_off_above(polyhedron_face& face, const vector_type0& plane) {
  edge_list above;
  edge_list below;
  const auto part_on = [&](int side) -> edge_list& { return side > 0 ? above : below; };
  for (const directed_edge& edge : face.edges) {
    const int start = side_by_value(plane, points_[edge.from]);
    const int end = side_by_value(plane, points_[edge.to]);
    if (start * end < 0) {
      const std::uint32_t crossing = add_crossing(edge, plane);
      part_on(start).push_back({edge.from, crossing});
      part_on(end).push_back({crossing, edge.to});
    } else if (start == ON && end == ON) {
      const vector_type0 left = vector_cross_product(face.plane, vector_subtract(points_[edge.to], points_[edge.from]));
      part_on(vector_dot_product(left, plane) > 0 ? ABOVE : BELOW).push_back(edge);
    } else {
      part_on(start + end).push_back(edge);
    }
  }
  for (const directed_edge& edge : closing_edges(above, plane)) {
    above.push_back(edge);
    below.push_back(edge.reversed());
  }
  face.edges = std::move(below);
  return {face.plane, std::move(above)};
}

edge_list face_cutter::edges_in(const polyhedron_face& face, const vector_type0& plane) const {
  edge_list found;
  std::ranges::copy_if(face.edges, std::back_inserter(found), [&](const directed_edge& edge) {
    return side_by_value(plane, points_[edge.from]) == ON && side_by_value(plane, points_[edge.to]) == ON;
  });
  return found;
}

std::uint32_t face_cutter::add_crossing(const directed_edge& edge, const vector_type0& plane) {
  // Where shells overlap, a face can have an edge twice, and both get the one point.
  if (const auto known = divisions_.point_in(edge)) return *known;
  vector_type0 point = plane_crossing(points_[edge.from], points_[edge.to], plane);
  // A bulkhead or a deck gets exactly the coordinate that it was given.
  const int axis = vector_dominant_axis(plane);
  if (plane[(axis + 1) % 3] == 0 && plane[(axis + 2) % 3] == 0) point[axis] = 0 - plane.w / plane[axis];

  const auto number = static_cast<std::uint32_t>(points_.size());
  points_.push_back(point);
  divisions_.divide(edge, number);
  return number;
}

/// The loose ends lie on the line in which the face meets the plane. Each stretch of that line gets as many edges as
/// have arrived and not left before it, so the result closes in whatever order rounding puts them.
edge_list face_cutter::closing_edges(const edge_list& open, const vector_type0& plane) const {
  std::map<std::uint32_t, int> arrivals;
  for (const auto& [from, to] : open) {
    if (side_by_value(plane, points_[from]) != ABOVE) --arrivals[from];
    if (side_by_value(plane, points_[to]) != ABOVE) ++arrivals[to];
  }
  std::vector<std::uint32_t> ends;
  extent line;
  for (const auto& [point, surplus] : arrivals) {
    if (surplus == 0) continue;
    ends.push_back(point);
    line.include(points_[point]);
  }
  const int axis = vector_dominant_axis(centred_box(line).half);
  std::ranges::sort(ends, {}, [&](std::uint32_t point) { return points_[point][axis]; });

  edge_list closing;
  int under_way = 0;
  for (std::size_t i = 1; i < ends.size(); ++i) {
    under_way += arrivals[ends[i - 1]];
    const directed_edge onward{ends[i - 1], ends[i]};
    closing.insert(closing.end(), std::abs(under_way), under_way > 0 ? onward : onward.reversed());
  }
  return closing;
}

}  // namespace sombrelk
