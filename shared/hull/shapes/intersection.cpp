#include "hull/shapes/intersection.hpp"

#include <algorithm>
#include <functional>
#include <utility>

#include "brep/cuts/plane_sides.hpp"
#include "brep/geometry/segments.hpp"
#include "brep/model/walks.hpp"
#include "compat/errors.hpp"
#include "hull/shapes/cell_complex.hpp"

namespace sombrelk {
namespace {

using boundary_list = std::vector<enclosed_space::boundary>;

/// +1 if a ray from `point` leaves through the facet, -1 if it enters, and 0 if it misses.
int passage_through(const facet& corners, const vector_type0& point) {
  // No edge that anybody draws lies in line with this direction.
  constexpr vector_type0 ray = vector_make(0.5772156649015329, 0.3183098861837907, 0.7520103423948);

  const vector_type0 a = vector_subtract(corners[0], point);
  const vector_type0 b = vector_subtract(corners[1], point);
  const vector_type0 c = vector_subtract(corners[2], point);
  const vector_type0 ab = vector_cross_product(a, b);
  const auto [least, most] = std::minmax({vector_dot_product(ab, c), vector_dot_product(ab, ray),
                                          vector_dot_product(vector_cross_product(b, c), ray),
                                          vector_dot_product(vector_cross_product(c, a), ray)});
  return (least > 0) - (most < 0);
}

/// What lies on the positive side of `plane`, of each boundary that reaches there.
boundary_list parts_above(std::span<const enclosed_space::boundary> boundaries, const vector_type0& plane) {
  boundary_list parts;
  for (const auto& [own_plane, outline] : boundaries) {
    if (std::ranges::none_of(outline, [&](const vector_type0& p) { return side_by_value(plane, p) == ABOVE; }))
      continue;
    std::vector<vector_type0> kept;
    const vector_type0* last = &outline.back();
    for (const vector_type0& point : outline) {
      const int side = side_by_value(plane, point);
      if (side * side_by_value(plane, *last) < 0) kept.push_back(plane_crossing(*last, point, plane));
      if (side != BELOW) kept.push_back(point);
      last = &point;
    }
    parts.push_back({own_plane, std::move(kept)});
  }
  return parts;
}

}  // namespace

enclosed_space::enclosed_space(const solid_type& solid) {
  const facet_mesh mesh = facets_of(solid);
  for (const vector_type0& point : mesh.points)
    require(std::isfinite(point.x + point.y + point.z), "A corner of a solid is not finite");
  for (const auto& [a, b, c] : mesh.triangles) facets_.push_back({mesh.points[a], mesh.points[b], mesh.points[c]});

  for (const face_type* face : faces_of(&solid)) {
    std::vector<vector_type0> outline;
    for (const halfedge_type* side : halfedges_of(face->outer_loop)) outline.push_back(start_point(side));
    const vector_type0 plane = plane_of_ring(outline);
    if (plane != vector_all_zero()) boundaries_.push_back({plane, std::move(outline)});
  }
  std::ranges::stable_sort(boundaries_, std::greater(),
                           [](const boundary& each) { return vector_length_squared(ring_area_vector(each.outline)); });
}

void enclosed_space::mirror() {
  for (auto& [plane, outline] : boundaries_) {
    plane.y = -plane.y;
    for (vector_type0& point : outline) point.y = -point.y;
  }
  for (facet& corners : facets_) {
    for (vector_type0& point : corners) point.y = -point.y;
    std::swap(corners[1], corners[2]);
  }
}

void enclosed_space::add_mirror_image() {
  enclosed_space image = *this;
  image.mirror();
  boundaries_.insert(boundaries_.end(), image.boundaries_.begin(), image.boundaries_.end());
  facets_.insert(facets_.end(), image.facets_.begin(), image.facets_.end());
}

bool enclosed_space::contains(const vector_type0& point) const {
  int shells_left = 0;
  for (const facet& corners : facets_) shells_left += passage_through(corners, point);
  return shells_left != 0;
}

// The shape is divided by the planes of the boundaries until none runs through a cell. Each cell is then judged by a
// point of its own and not by the last plane, which for a sliver of a boundary would be a matter of rounding.
polyhedron intersection_of(const polyhedron& shape, const enclosed_space& space) {
  struct task {
    cell_complex::cell cell;
    boundary_list within;
  };

  cell_complex cells(shape);
  std::vector<cell_complex::cell> inside;
  std::vector<task> tasks{{cell_complex::first_cell, space.boundaries()}};
  while (!tasks.empty()) {
    const auto [cell, within] = std::move(tasks.back());
    tasks.pop_back();
    if (within.empty()) {
      if (space.contains(cells.middle_of(cell))) inside.push_back(cell);
      continue;
    }
    const vector_type0& plane = within.front().plane;
    const auto others = std::span(within).subspan(1);
    const auto [below, above] = cells.divide(cell, plane);
    if (below) tasks.push_back({*below, parts_above(others, plane_reversed(plane))});
    if (above) tasks.push_back({*above, parts_above(others, plane)});
  }
  return cells.surface_of(inside);
}

side_shapes divided_at_centre(const polyhedron& shape) {
  cell_complex cells(shape);
  const auto [port, starboard] = cells.divide(cell_complex::first_cell, vector_make(0, 1, 0, 0));
  const auto surface = [&](const std::optional<cell_complex::cell>& half) {
    return half ? cells.surface_of({&*half, 1}) : polyhedron();
  };
  return {surface(port), surface(starboard)};
}

}  // namespace sombrelk
