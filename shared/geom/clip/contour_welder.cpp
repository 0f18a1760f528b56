/*
 * Joins contour points that nearly coincide, then cuts edges where a known point lies on them, so
 * that touching loops share exact points. `merge_points` fills `points_`, which `split_edges` only
 * reads, so merging has to come first. Both find their candidates in a tolerance box through
 * `points_near`.
 */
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
  // `across` is the distance to the line times the segment's length, so comparing squares needs no
  // root or division. For (4, 0.1) beside (0, 0) to (10, 0) with tolerance 0.2, 1 is below 0.04
  // times 100.
  return across * across < tolerance * tolerance * squared_distance(a, b);
}

void contour_welder::merge_points(std::vector<point_loop>& loops) {
  found_points near(memory_);
  for (point_loop& loop : loops) {
    for (contour_point& point : loop) {
      if (points_.contains(point)) continue;
      points_near(point, point, near);
      if (near.empty()) {
        points_.insert(point);
      } else {
        // Takes over the stored coordinates exactly, which lets `split_edges` compare with ==.
        point = std::ranges::min(near, {}, [&](const contour_point& other) { return squared_distance(point, other); });
      }
    }
  }
}

void contour_welder::split_edges(std::vector<point_loop>& loops) const {
  found_points on_edge(memory_);
  for (point_loop& loop : loops) {
    point_loop split;
    for (std::size_t i = 0; i < loop.size(); ++i) {
      const contour_point &a = loop[i], &b = loop[(i + 1) % loop.size()];
      // Merging can make neighbours equal. A loop that shrank to one point ends up empty.
      if (a == b) continue;
      split.push_back(a);
      points_on_edge(a, b, on_edge);
      split.insert(split.end(), on_edge.begin(), on_edge.end());
    }
    loop = std::move(split);
  }
}

void contour_welder::points_near(const contour_point& a, const contour_point& b, found_points& near) const {
  const contour_point low{std::min(a.x, b.x) - tolerance_, std::min(a.y, b.y) - tolerance_};
  const contour_point high{std::max(a.x, b.x) + tolerance_, std::max(a.y, b.y) + tolerance_};
  near.clear();
  // Stopping at the first x that is too high relies on the points being ordered by x first.
  for (auto point = points_.upper_bound(low); point != points_.end() && point->x < high.x; ++point) {
    if (point->x > low.x && point->y > low.y && point->y < high.y) near.push_back(*point);
  }
}

void contour_welder::points_on_edge(const contour_point& a, const contour_point& b, found_points& on_edge) const {
  points_near(a, b, on_edge);
  std::erase_if(on_edge, [&](const contour_point& point) { return !lies_on_segment(point, a, b, tolerance_); });
  // `split_edges` inserts them as they come, so they must run from a to b.
  std::ranges::sort(on_edge, {}, [&](const contour_point& point) { return progress(point, a, b); });
}

}  // namespace sombrelk
