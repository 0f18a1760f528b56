#include "geom/clip/detail/outline.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory_resource>
#include <set>
#include <span>
#include <utility>

namespace sombrelk {
namespace {

/// From each point to its neighbours on the boundary, of which it has an even number.
using edge_map = std::pmr::multimap<contour_point, contour_point>;

/// Adds the edge between two points, or removes it if it is there.
void toggle_edge(edge_map& edges, const contour_point& a, const contour_point& b) {
  for (const edge_map::value_type& edge : {edge_map::value_type{a, b}, {b, a}}) {
    const auto [first, last] = edges.equal_range(edge.first);
    if (const auto known = std::find(first, last, edge); known != last) {
      edges.erase(known);
    } else {
      edges.insert(last, edge);
    }
  }
}

edge_map boundary_edges(const std::vector<point_loop>& loops, std::pmr::memory_resource* memory) {
  edge_map edges(memory);
  for (const point_loop& loop : loops) {
    for (std::size_t i = 0; i < loop.size(); ++i) toggle_edge(edges, loop[i], loop[(i + 1) % loop.size()]);
  }
  return edges;
}

/// The angle by which the way from `a` over `b` to `c` turns left.
double left_turn(const contour_point& a, const contour_point& b, const contour_point& c) {
  const contour_point in{b.x - a.x, b.y - a.y};
  const contour_point out{c.x - b.x, c.y - b.y};
  return std::atan2(in.x * out.y - in.y * out.x, in.x * out.x + in.y * out.y);
}

/// Removes the edge that turns most sharply right at `here`, and returns its other end.
contour_point take_next_edge(edge_map& edges, const contour_point& previous, const contour_point& here) {
  const auto [first, last] = edges.equal_range(here);
  const auto turn = [&](const edge_map::value_type& edge) { return left_turn(previous, here, edge.second); };
  const contour_point next = std::ranges::min_element(first, last, {}, turn)->second;
  toggle_edge(edges, here, next);
  return next;
}

/// Walks round the area at the leftmost point, keeping it on the right so that parts that touch at a point stay apart.
/// Each time that the walk comes to a point again, it has closed a loop.
void take_leftmost_loops(edge_map& edges, std::vector<point_loop>& loops, std::pmr::memory_resource* memory) {
  const contour_point leftmost = edges.begin()->first;
  contour_point previous = take_next_edge(edges, {leftmost.x - 1, leftmost.y}, leftmost);
  point_loop walk{previous, leftmost};
  std::pmr::set<contour_point> visited({previous, leftmost}, memory);
  while (walk.size() > 1) {
    const contour_point next = take_next_edge(edges, previous, walk.back());
    previous = walk.back();
    if (!visited.insert(next).second) {
      const auto start = std::ranges::find(walk, next);
      loops.emplace_back(start, walk.end());
      std::for_each(start + 1, walk.end(), [&](const contour_point& point) { visited.erase(point); });
      walk.erase(start, walk.end());
    }
    walk.push_back(next);
  }
}

bool surrounds(const point_loop& loop, const contour_point& point) {
  bool inside = false;
  contour_point a = loop.back();
  for (const contour_point& b : loop) {
    if ((a.y > point.y) != (b.y > point.y) && a.x + (point.y - a.y) / (b.y - a.y) * (b.x - a.x) > point.x) {
      inside = !inside;
    }
    a = b;
  }
  return inside;
}

bool is_hole(const point_loop& loop, const std::vector<point_loop>& loops) {
  // Loops may share corners, but not the middle of an edge.
  const contour_point probe{(loop[0].x + loop[1].x) / 2, (loop[0].y + loop[1].y) / 2};
  return std::ranges::count_if(loops, [&](const auto& other) { return &other != &loop && surrounds(other, probe); }) %
         2;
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

Tpoly_polygon trace_outline(const std::vector<point_loop>& loops, double tolerance, std::pmr::memory_resource* memory) {
  std::vector<point_loop> simple_loops;
  for (edge_map edges = boundary_edges(loops, memory); !edges.empty();) {
    take_leftmost_loops(edges, simple_loops, memory);
  }

  Tpoly_polygon polygon;
  for (const point_loop& loop : simple_loops) {
    Tpoly_vertex_list contour{.hole = is_hole(loop, simple_loops)};
    for (const auto [x, y] : corners_of(loop, tolerance)) contour.vertices.push_back({x, y});
    const double area = contour_signed_area(contour);
    if (area == 0) continue;
    if ((area > 0) != contour.hole) std::reverse(contour.vertices.begin() + 1, contour.vertices.end());
    polygon.contours.push_back(std::move(contour));
  }
  std::ranges::stable_partition(polygon.contours, std::logical_not(), &Tpoly_vertex_list::hole);
  return polygon;
}

}  // namespace sombrelk
