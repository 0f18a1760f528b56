#include "hull/shapes/detail/intersection.hpp"

#include <algorithm>
#include <functional>
#include <utility>

#include "brep/cuts/plane_sides.hpp"
#include "brep/geometry/segments.hpp"
#include "brep/model/walks.hpp"
#include "compat/errors.hpp"
#include "hull/shapes/detail/cell_complex.hpp"

namespace sombrelk {
namespace {

using boundary_list = std::vector<enclosed_space::boundary>;

constexpr std::size_t facets_in_batch = 16;

/// No edge that anybody draws lies in line with this direction.
constexpr vector_type0 ray = vector_make(0.7675364182953172, 0.4232783175409861, 1);

/// Where the line through a point along the ray meets the base plane.
vector_type0 shadow_of(const vector_type0& point) { return vector_subtract(point, vector_scale(ray, point.z)); }

/// +1 if the ray from `point` leaves through the facet, -1 if it enters, and 0 if it misses.
int passage_through(const facet& corners, const vector_type0& point) {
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

/// One step in dividing a region.
struct division {
  vector_type0 plane;
  boundary_list below;
  boundary_list above;
};

division divided_by(const vector_type0& plane, std::span<const enclosed_space::boundary> boundaries) {
  return {plane, parts_above(boundaries, plane_reversed(plane)), parts_above(boundaries, plane)};
}

/// The plane along an axis that has the middles of half of the boundaries on each side.
vector_type0 median_plane(const boundary_list& boundaries) {
  std::vector<vector_type0> middles;
  extent spread;
  for (const enclosed_space::boundary& each : boundaries) {
    extent bounds;
    for (const vector_type0& point : each.outline) bounds.include(point);
    spread.include(middles.emplace_back(centred_box(bounds).centre));
  }
  const int axis = vector_dominant_axis(centred_box(spread).half);
  const auto median = middles.begin() + std::ssize(middles) / 2;
  std::ranges::nth_element(middles, median, {}, [axis](const vector_type0& middle) { return middle[axis]; });
  return plane_with_normal(vector_along_axis(axis), *median);
}

/// The many small faces of a twisted side would each cut up all the others, so they are first parted into groups.
division next_division(const boundary_list& boundaries) {
  constexpr std::size_t few = 24;
  if (boundaries.size() > few) {
    division halved = divided_by(median_plane(boundaries), boundaries);
    if (std::max(halved.below.size(), halved.above.size()) < boundaries.size() * 4 / 5) return halved;
  }
  return divided_by(boundaries.front().plane, std::span(boundaries).subspan(1));
}

}  // namespace

void enclosed_space::add(const solid_type& solid, double y_sign) {
  const auto placed = [y_sign](const vector_type0& point) {
    require(std::isfinite(point.x + point.y + point.z), "A corner of a solid is not finite");
    return vector_make(point.x, y_sign * point.y, point.z);
  };

  const facet_mesh mesh = facets_of(solid);
  for (auto [a, b, c] : mesh.triangles) {
    if (y_sign < 0) std::swap(b, c);
    if (batches_.empty() || batches_.back().facets.size() == facets_in_batch) batches_.emplace_back();
    auto& [facets, shadow] = batches_.back();
    facets.push_back({placed(mesh.points[a]), placed(mesh.points[b]), placed(mesh.points[c])});
    for (const vector_type0& corner : facets.back()) shadow.include(shadow_of(corner));
  }

  for (const face_type* face : faces_of(&solid)) {
    std::vector<vector_type0> outline;
    for (const halfedge_type* side : halfedges_of(face->outer_loop())) outline.push_back(placed(start_point(side)));
    const vector_type0 plane = plane_of_ring(outline);
    if (plane != vector_all_zero()) boundaries_.push_back({plane, std::move(outline)});
  }
  std::ranges::stable_sort(boundaries_, std::greater(),
                           [](const boundary& each) { return vector_length_squared(ring_area_vector(each.outline)); });
}

bool enclosed_space::contains(const vector_type0& point) const {
  const vector_type0 spot = shadow_of(point);
  int shells_left = 0;
  for (const auto& [facets, shadow] : batches_) {
    if (spot.x < shadow.low.x || spot.x > shadow.high.x || spot.y < shadow.low.y || spot.y > shadow.high.y) continue;
    for (const facet& corners : facets) shells_left += passage_through(corners, point);
  }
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
    division next = next_division(within);
    const auto [below, above] = cells.divide(cell, next.plane);
    if (below) tasks.push_back({*below, std::move(next.below)});
    if (above) tasks.push_back({*above, std::move(next.above)});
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
