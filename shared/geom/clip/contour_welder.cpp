#include "geom/clip/detail/contour_welder.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

namespace sombrelk {
namespace {

/// How far `point` lies along the way from `a` to `b`, times the length of that way.
double progress(const contour_point& point, const contour_point& a, const contour_point& b) {
  return (point.x - a.x) * (b.x - a.x) + (point.y - a.y) * (b.y - a.y);
}

}  // namespace

bool lies_on_segment(const contour_point& point, const contour_point& a, const contour_point& b, double tolerance) {
  if (progress(point, a, b) <= 0 || progress(point, b, a) <= 0) return false;
  const double across = (b.x - a.x) * (point.y - a.y) - (b.y - a.y) * (point.x - a.x);
  return across * across < tolerance * tolerance * squared_distance(a, b);
}

void contour_welder::merge_points(std::vector<point_loop>& loops) {
  for (point_loop& loop : loops) {
    for (contour_point& point : loop) {
      if (points_.contains(point)) continue;
      const std::vector<contour_point> near = points_near(point, point);
      if (near.empty()) {
        points_.insert(point);
      } else {
        point = std::ranges::min(near, {}, [&](const contour_point& other) { return squared_distance(point, other); });
      }
    }
  }
}

void contour_welder::split_edges(std::vector<point_loop>& loops) const {
  for (point_loop& loop : loops) {
    point_loop split;
    for (std::size_t i = 0; i < loop.size(); ++i) {
      const contour_point &a = loop[i], &b = loop[(i + 1) % loop.size()];
      if (a == b) continue;
      split.push_back(a);
      for (const contour_point& point : points_on_edge(a, b)) split.push_back(point);
    }
    loop = std::move(split);
  }
}

std::vector<contour_point> contour_welder::points_near(const contour_point& a, const contour_point& b) const {
  const contour_point low{std::min(a.x, b.x) - tolerance_, std::min(a.y, b.y) - tolerance_};
  const contour_point high{std::max(a.x, b.x) + tolerance_, std::max(a.y, b.y) + tolerance_};
  std::vector<contour_point> near;
  for (auto point = points_.upper_bound(low); point != points_.end() && point->x < high.x; ++point) {
    if (point->x > low.x && point->y > low.y && point->y < high.y) near.push_back(*point);
  }
  return near;
}

std::vector<contour_point> contour_welder::points_on_edge(const contour_point& a, const contour_point& b) const {
  std::vector<contour_point> points = points_near(a, b);
  std::erase_if(points, [&](const contour_point& point) { return !lies_on_segment(point, a, b, tolerance_); });
  std::ranges::sort(points, {}, [&](const contour_point& point) { return progress(point, a, b); });
  return points;
}

}  // namespace sombrelk
