#include "geom/triangulation.hpp"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace sombrelk {
namespace {

/// A triangle with less than this part of the contour's area is flat but for rounding.
constexpr double flat_area_fraction = 1e-13;

bool same_place(const Tpoly_vertex& a, const Tpoly_vertex& b) { return a.x == b.x && a.y == b.y; }

/// What is left of a contour, counter-clockwise, while its corners are cut off.
class ear_clipper {
 public:
  ear_clipper(const std::vector<Tpoly_vertex>& vertices, double signed_area)
      : vertices_(vertices), flat_area_(flat_area_fraction * std::abs(signed_area)), left_(vertices.size()) {
    std::iota(left_.begin(), left_.end(), 0);
    if (signed_area < 0) std::ranges::reverse(left_);
  }

  bool crosses_itself() const {
    for (std::size_t i = 0; i < left_.size(); ++i) {
      for (std::size_t j = i + 2; j < left_.size(); ++j) {
        if (straddles(i, j) && straddles(j, i)) return true;
      }
    }
    return false;
  }

  std::optional<std::vector<contour_triangle>> clip_all() {
    std::vector<contour_triangle> triangles;
    std::size_t position = 0;
    std::size_t corners_refused = 0;
    while (left_.size() >= 3) {
      const contour_triangle corner{index_at(position), index_at(position + 1), index_at(position + 2)};
      const bool ear = is_ear(corner);
      if (ear) triangles.push_back(corner);
      if (ear || is_dead_end(corner)) {
        std::erase(left_, corner[1]);
        corners_refused = 0;
      } else if (++corners_refused == left_.size()) {
        return std::nullopt;
      }
      position = (position + 1) % left_.size();
    }
    return triangles;
  }

 private:
  std::size_t index_at(std::size_t position) const { return left_[position % left_.size()]; }

  /// +1 when the way over three vertices turns left, -1 when it turns right, 0 when they are in line.
  int turn(std::size_t a, std::size_t b, std::size_t c) const {
    const double area = triangle_signed_area(vertices_[a], vertices_[b], vertices_[c]);
    return (area > flat_area_) - (area < -flat_area_);
  }

  /// Whether the ends of the edge at `position` lie on opposite sides of the edge at `other`.
  bool straddles(std::size_t position, std::size_t other) const {
    const std::size_t a = index_at(other), b = index_at(other + 1);
    return turn(a, b, index_at(position)) * turn(a, b, index_at(position + 1)) < 0;
  }

  bool is_ear(const contour_triangle& corner) const {
    const std::size_t a = corner[0], b = corner[1], c = corner[2];
    const auto is_in_the_way = [&](std::size_t other) {
      const auto is_here = [&](std::size_t own) { return same_place(vertices_[own], vertices_[other]); };
      return turn(a, b, other) >= 0 && turn(b, c, other) >= 0 && turn(c, a, other) >= 0 &&
             std::ranges::none_of(corner, is_here);
    };
    return turn(a, b, c) > 0 && std::ranges::none_of(left_, is_in_the_way);
  }

  /// Whether the contour stands still at this corner, or goes back the way it came.
  bool is_dead_end(const contour_triangle& corner) const {
    const Tpoly_vertex &a = vertices_[corner[0]], &b = vertices_[corner[1]], &c = vertices_[corner[2]];
    return turn(corner[0], corner[1], corner[2]) == 0 && (b.x - a.x) * (c.x - b.x) + (b.y - a.y) * (c.y - b.y) <= 0;
  }

  const std::vector<Tpoly_vertex>& vertices_;
  double flat_area_;
  std::vector<std::size_t> left_;
};

}  // namespace

std::optional<std::vector<contour_triangle>> triangulate_contour(const Tpoly_vertex_list& contour) {
  const double area = contour_signed_area(contour);
  if (area == 0 || !std::isfinite(area)) return std::nullopt;
  ear_clipper clipper(contour.vertices, area);
  if (clipper.crosses_itself()) return std::nullopt;
  return clipper.clip_all();
}

}  // namespace sombrelk
