#pragma once

#include <compare>
#include <memory_resource>
#include <set>
#include <vector>

namespace sombrelk {

struct contour_point {
  double x;
  double y;

  friend auto operator<=>(const contour_point&, const contour_point&) = default;
};

using point_loop = std::vector<contour_point>;

constexpr double squared_distance(const contour_point& a, const contour_point& b) {
  return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y);
}

/// Whether `point` is closer than `tolerance` to the segment from `a` to `b`, and between its ends.
bool lies_on_segment(const contour_point& point, const contour_point& a, const contour_point& b, double tolerance);

/// Makes boundaries that are nearly the same exactly the same, so that exact arithmetic can cancel them.
class contour_welder {
 public:
  /// The points seen take their memory from `memory`, which must outlive the welder.
  contour_welder(double tolerance, std::pmr::memory_resource* memory)
      : tolerance_(tolerance), memory_(memory), points_(memory) {}

  /// Moves each point onto an earlier one that is within the tolerance in both coordinates, if there is one.
  void merge_points(std::vector<point_loop>& loops);

  /// Leads each edge through all the points seen so far that lie on it.
  void split_edges(std::vector<point_loop>& loops) const;

 private:
  using found_points = std::pmr::vector<contour_point>;

  /// The points seen so far that lie in the box round `a` and `b`, widened by the tolerance, in their order, into
  /// `near`: a clip asks for them at every point and every edge, and one array serves every question.
  void points_near(const contour_point& a, const contour_point& b, found_points& near) const;
  void points_on_edge(const contour_point& a, const contour_point& b, found_points& on_edge) const;

  double tolerance_;
  std::pmr::memory_resource* memory_;
  std::pmr::set<contour_point> points_;
};

}  // namespace sombrelk
