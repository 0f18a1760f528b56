/*
 * Splits a polyhedron into cells by planes and rebuilds the closed surface of chosen cells. Each
 * wall is stored once, with its normal pointing from the cell behind to the cell in front, and
 * cells hold just wall numbers, so a cut wall changes for both neighbours at once. Points put into
 * shared edges wait in the cutter, and a wall must be updated before its edges are cut, gathered
 * or handed out.
 */
#include "hull/shapes/detail/cell_complex.hpp"

#include <utility>

namespace sombrelk {

cell_complex::cell_complex(const polyhedron& shape) : cutter_(shape.points), cells_(1) {
  walls_.reserve(shape.faces.size());
  for (const polyhedron_face& face : shape.faces) add_wall({face, first_cell, outside});
}

cell_complex::halves cell_complex::divide(cell whole, const vector_type0& plane) {
  plane_reach whole_reach;
  for (const std::uint32_t number : cells_[whole]) {
    for (const directed_edge& edge : walls_[number].edges) whole_reach.include(plane, cutter_.points()[edge.from]);
    if (whole_reach.crosses()) break;
  }
  // A cell that the plane merely touches keeps its number and walls, and the other half stays
  // empty.
  if (!whole_reach.above) return {.below = whole};
  if (!whole_reach.below) return {.above = whole};

  cut_walls(whole, plane);
  const cell below = whole;
  const auto above = static_cast<cell>(cells_.size());
  cells_.emplace_back();
  edge_list lid;
  // The lower half reuses the number of `whole`, so its list is emptied first and refilled in the
  // loop.
  for (const std::uint32_t number : std::exchange(cells_[whole], {})) {
    wall& each = walls_[number];
    const bool looks_out = each.behind == whole;
    const plane_reach reach = cutter_.reach_of(each, plane);
    // A wall in the plane bounds the cell on the side that it looks away from.
    const bool is_below = reach.lies_in() ? (vector_dot_product(each.plane, plane) > 0) == looks_out : reach.below;
    const cell half = is_below ? below : above;
    (looks_out ? each.behind : each.in_front) = half;
    cells_[half].push_back(number);
    // Walls of the lower half alone give the rim, or each rim edge would come from both sides and
    // cancel.
    if (!is_below || !reach.on) continue;
    cutter_.update(each);
    for (const directed_edge& edge : cutter_.edges_in(each, plane)) lid.push_back(looks_out ? edge.reversed() : edge);
  }
  add_wall({{plane, without_opposites(std::move(lid))}, below, above});
  return {below, above};
}

vector_type0 cell_complex::middle_of(cell which) const {
  vector_type0 sum = vector_zero();
  double count = 0;
  for (const std::uint32_t number : cells_[which]) {
    for (const directed_edge& edge : walls_[number].edges) {
      sum = vector_add(sum, cutter_.points()[edge.from]);
      ++count;
    }
  }
  return vector_divide(sum, count);
}

polyhedron cell_complex::surface_of(std::span<const cell> chosen) const {
  std::vector<bool> is_chosen(cells_.size());
  for (const cell each : chosen) is_chosen[each] = true;

  polyhedron surface{cutter_.points()};
  for (const cell each : chosen) {
    for (const std::uint32_t number : cells_[each]) {
      const wall& between = walls_[number];
      const cell neighbour = between.behind == each ? between.in_front : between.behind;
      // `outside` is no index into `is_chosen`, so it is tested first.
      if (neighbour != outside && is_chosen[neighbour]) continue;
      const polyhedron_face& face = between;
      // Later cuts of neighbours may have divided this wall's edges, and without their points the
      // surface would not close.
      cutter_.update(surface.faces.emplace_back(between.behind == each ? face : face.reversed()));
    }
  }
  remove_unused_points(surface);
  return surface;
}

void cell_complex::add_wall(wall added) {
  if (added.edges.empty()) return;
  for (const cell side : {added.behind, added.in_front}) {
    if (side != outside) cells_[side].push_back(static_cast<std::uint32_t>(walls_.size()));
  }
  walls_.push_back(std::move(added));
}

/// Afterwards no wall of the cell crosses the plane. The cell's neighbours get both pieces of a wall that did.
void cell_complex::cut_walls(cell whole, const vector_type0& plane) {
  // The count is fixed beforehand because `add_wall` appends the upper pieces to this same list.
  for (std::size_t i = 0, count = cells_[whole].size(); i < count; ++i) {
    wall& each = walls_[cells_[whole][i]];
    if (!cutter_.reach_of(each, plane).crosses()) continue;
    cutter_.update(each);
    // The argument is complete before `add_wall` can reallocate `walls_` and leave `each`
    // dangling.
    add_wall({cutter_.cut_off_above(each, plane), each.behind, each.in_front});
  }
}

}  // namespace sombrelk
