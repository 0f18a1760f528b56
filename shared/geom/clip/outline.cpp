#include "geom/clip/outline.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <span>
#include <utility>

namespace sombrelk {
namespace {

/// From each point, the points that the boundary goes on to. As many edges leave a point as arrive there.
using edge_map = std::multimap<contour_point, contour_point>;

edge_map boundary_edges(const std::vector<point_loop>& loops) {
  edge_map edges;
  for (const point_loop& loop : loops) {
    for (std::size_t i = 0; i < loop.size(); ++i) {
      const contour_point &from = loop[i], &to = loop[(i + 1) % loop.size()];
      const auto [first, last] = edges.equal_range(to);
      const auto way_back = std::find_if(first, last, [&](const auto& edge) { return edge.second == from; });
      if (way_back == last) {
        edges.emplace(from, to);
      } else {
        edges.erase(way_back);
      }
    }
  }
  return edges;
}

/// The angle by which the way from `a` over `b` to `c` turns left.
double left_turn(const contour_point& a, const contour_point& b, const contour_point& c) {
  const contour_point in{b.x - a.x, b.y - a.y};
  const contour_point out{c.x - b.x, c.y - b.y};
  return std::atan2(in.x * out.y - in.y * out.x, in.x * out.x + in.y * out.y);
}

/// Removes the edge that turns most sharply right at `here` and returns its end. Keeping to the region's side in this
/// way keeps parts that touch at a point apart.
contour_point take_next_edge(edge_map& edges, const contour_point& previous, const contour_point& here) {
  const auto [first, last] = edges.equal_range(here);
  const auto edge = std::ranges::min_element(
      first, last, {}, [&](const auto& candidate) { return left_turn(previous, here, candidate.second); });
  return edges.extract(edge).mapped();
}

std::vector<point_loop> simple_loops(edge_map edges) {
  std::vector<point_loop> loops;
  while (!edges.empty()) {
    contour_point previous = edges.begin()->first;
    point_loop walk{previous};
    std::set<contour_point> visited{previous};
    do {
      const contour_point here = walk.back();
      const contour_point next = take_next_edge(edges, previous, here);
      previous = here;
      if (!visited.insert(next).second) {
        const auto start = std::ranges::find(walk, next);
        loops.emplace_back(start, walk.end());
        std::for_each(start + 1, walk.end(), [&](const contour_point& point) { visited.erase(point); });
        walk.erase(start, walk.end());
      }
      walk.push_back(next);
    } while (walk.size() > 1);
  }
  return loops;
}

bool is_straight(std::span<const contour_point> run, double tolerance) {
  return std::ranges::all_of(run.subspan(1, run.size() - 2), [&](const contour_point& point) {
    return lies_on_segment(point, run.front(), run.back(), tolerance);
  });
}

/// The loop without the points in the middle of straight stretches.
point_loop corners_of(point_loop loop, double tolerance) {
  // The point farthest from any other is certain to be a corner.
  const auto distance = [first = loop.front()](const contour_point& point) { return squared_distance(first, point); };
  std::ranges::rotate(loop, std::ranges::max_element(loop, {}, distance));
  loop.push_back(loop.front());

  point_loop corners;
  for (std::span<const contour_point> rest = loop; rest.size() > 1;) {
    std::size_t run = 2;
    while (run < rest.size() && is_straight(rest.first(run + 1), tolerance)) ++run;
    corners.push_back(rest.front());
    rest = rest.subspan(run - 1);
  }
  std::ranges::rotate(corners, std::ranges::min_element(corners));
  return corners;
}

}  // namespace

Tpoly_polygon trace_outline(const std::vector<point_loop>& loops, double tolerance) {
  Tpoly_polygon polygon;
  for (point_loop& loop : simple_loops(boundary_edges(loops))) {
    Tpoly_vertex_list contour;
    for (const auto [x, y] : corners_of(std::move(loop), tolerance)) contour.vertices.push_back({x, y});
    const double area = contour_signed_area(contour);
    contour.hole = area > 0;
    if (area != 0) polygon.contours.push_back(std::move(contour));
  }
  std::ranges::stable_partition(polygon.contours, std::logical_not(), &Tpoly_vertex_list::hole);
  return polygon;
}

}  // namespace sombrelk
