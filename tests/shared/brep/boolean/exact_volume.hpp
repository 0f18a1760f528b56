#pragma once

// Exact volumes of chains of set operations on convex solids, found without the modeller: the result of a chain is a
// sum, with whole factors, of the common parts of some of its operands, and each of those is a convex solid that
// clipping by planes gives.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <span>
#include <utility>
#include <vector>

#include "brep/boolean/set_operation.hpp"
#include "brep/shapes/primitives.hpp"

namespace sombrelk {

using point3 = std::array<double, 3>;

inline point3 operator+(const point3& a, const point3& b) { return {a[0] + b[0], a[1] + b[1], a[2] + b[2]}; }
inline point3 operator-(const point3& a, const point3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
inline point3 operator*(double factor, const point3& a) { return {factor * a[0], factor * a[1], factor * a[2]}; }
inline double dot(const point3& a, const point3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
inline point3 cross(const point3& a, const point3& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
inline double length(const point3& a) { return std::sqrt(dot(a, a)); }

using polygon3 = std::vector<point3>;

/// Twice the area, along the normal of a polygon whose corners run counter-clockwise about it.
inline point3 area_vector(const polygon3& polygon) {
  point3 sum{};
  for (size_t i = 0; i < polygon.size(); ++i) sum = sum + cross(polygon[i], polygon[(i + 1) % polygon.size()]);
  return sum;
}

/// A convex solid as its corners and its faces, whose corners run counter-clockwise seen from outside. Empty when
/// there is nothing. Faces share their corners, so that a corner lies on one side of a plane for all of them.
struct convex_solid {
  std::vector<point3> corners;
  std::vector<std::vector<size_t>> faces;

  /// Turns each face to look away from the middle.
  static convex_solid of_faces(std::vector<point3> corners, std::vector<std::vector<size_t>> faces) {
    point3 middle{};
    for (const point3& corner : corners) middle = middle + corner;
    middle = (1.0 / static_cast<double>(corners.size())) * middle;
    convex_solid solid{std::move(corners), std::move(faces)};
    for (std::vector<size_t>& face : solid.faces)
      if (dot(solid.area_vector(face), solid.corners[face[0]] - middle) < 0) std::ranges::reverse(face);
    return solid;
  }

  polygon3 polygon(const std::vector<size_t>& face) const {
    polygon3 points;
    for (const size_t corner : face) points.push_back(corners[corner]);
    return points;
  }

  point3 area_vector(const std::vector<size_t>& face) const { return sombrelk::area_vector(polygon(face)); }

  double volume() const {
    double six_times = 0;
    for (const std::vector<size_t>& face : faces)
      for (size_t i = 1; i + 1 < face.size(); ++i)
        six_times += dot(corners[face[0]], cross(corners[face[i]], corners[face[i + 1]]));
    return six_times / 6;
  }

  double area() const {
    double twice = 0;
    for (const std::vector<size_t>& face : faces) twice += length(area_vector(face));
    return twice / 2;
  }

  /// Outward normals of unit length, with a point of each face.
  std::vector<std::pair<point3, point3>> planes() const {
    std::vector<std::pair<point3, point3>> planes;
    for (const std::vector<size_t>& face : faces) {
      const point3 normal = area_vector(face);
      planes.emplace_back((1 / length(normal)) * normal, corners[face[0]]);
    }
    return planes;
  }

  /// What lies behind a plane. Corners within `on` of it count as in it: far from the origin the corners of a turned
  /// face are out of one plane by some 1e-11 m.
  convex_solid clipped(const point3& normal, const point3& through, double on = 1e-9) const {
    std::vector<double> heights;
    for (const point3& corner : corners) heights.push_back(dot(normal, corner - through));
    // A face that lies in the plane but for rounding lies in it wholly: else it might have corners on either side
    // and in it, and both the face and the cap would cover it.
    for (const std::vector<size_t>& face : faces)
      if (std::ranges::all_of(face, [&](size_t corner) { return std::abs(heights[corner]) <= 10 * on; }))
        for (const size_t corner : face) heights[corner] = 0;
    if (faces.empty() || std::ranges::max(heights) <= on) return *this;
    if (std::ranges::min(heights) >= -on) return {};
    convex_solid kept;
    std::map<size_t, size_t> kept_corner;
    std::map<std::pair<size_t, size_t>, size_t> crossing;
    std::vector<size_t> cap;
    const auto keep = [&](size_t corner) {
      const auto [entry, is_new] = kept_corner.emplace(corner, kept.corners.size());
      if (is_new) {
        kept.corners.push_back(corners[corner]);
        if (std::abs(heights[corner]) <= on) cap.push_back(entry->second);
      }
      return entry->second;
    };
    const auto cross_at = [&](size_t p, size_t q) {
      const auto [entry, is_new] = crossing.emplace(std::minmax(p, q), kept.corners.size());
      if (is_new) {
        const auto [first, second] = entry->first;
        const double t = heights[first] / (heights[first] - heights[second]);
        kept.corners.push_back(corners[first] + t * (corners[second] - corners[first]));
        cap.push_back(entry->second);
      }
      return entry->second;
    };
    for (const std::vector<size_t>& face : faces) {
      std::vector<size_t> part;
      bool behind = false;
      for (size_t i = 0; i < face.size(); ++i) {
        const size_t p = face[i], q = face[(i + 1) % face.size()];
        behind |= heights[p] < -on;
        if (heights[p] <= on) part.push_back(keep(p));
        if ((heights[p] < -on && heights[q] > on) || (heights[p] > on && heights[q] < -on))
          part.push_back(cross_at(p, q));
      }
      // What is left of a face that all but lies in the plane is part of the cap.
      if (behind && part.size() >= 3) kept.faces.push_back(std::move(part));
    }
    if (cap.size() >= 3) kept.faces.push_back(kept.sorted_round(cap, normal));
    return kept;
  }

 private:
  /// Corners of a convex polygon in the plane of `normal`, in order counter-clockwise about it.
  std::vector<size_t> sorted_round(const std::vector<size_t>& polygon, const point3& normal) const {
    point3 middle{};
    for (const size_t corner : polygon) middle = middle + corners[corner];
    middle = (1.0 / static_cast<double>(polygon.size())) * middle;
    const point3 across = std::abs(normal[0]) < 0.6 ? point3{1, 0, 0} : point3{0, 1, 0};
    const point3 u = cross(normal, across), v = cross(normal, u);
    std::vector<std::pair<double, size_t>> by_angle;
    for (const size_t corner : polygon) {
      const point3 offset = corners[corner] - middle;
      by_angle.emplace_back(std::atan2(dot(offset, v), dot(offset, u)), corner);
    }
    std::ranges::sort(by_angle);
    std::vector<size_t> sorted;
    for (const auto& [angle, corner] : by_angle) sorted.push_back(corner);
    return sorted;
  }
};

/// The hexahedron of the modeller's corners, each less `origin`: its faces must be flat.
inline convex_solid convex_hexahedron(const hexahedron_corners& corners, const vector_type0& origin) {
  std::vector<point3> points;
  for (const vector_type0& corner : corners)
    points.push_back({corner.x - origin.x, corner.y - origin.y, corner.z - origin.z});
  std::vector<std::vector<size_t>> faces;
  for (const size_t bit : {4, 2, 1}) {
    const size_t first = bit == 1 ? 2 : 1, second = bit == 4 ? 2 : 4;
    for (const size_t side : {size_t{0}, bit})
      faces.push_back({side, side + first, side + first + second, side + second});
  }
  return convex_solid::of_faces(std::move(points), std::move(faces));
}

/// The prism that sweeping the convex polygon `base` along `sweep` makes, less `origin`.
inline convex_solid convex_prism(std::span<const vector_type0> base, const vector_type0& sweep,
                                 const vector_type0& origin) {
  const size_t n = base.size();
  std::vector<point3> points;
  for (const vector_type0& point : base) points.push_back({point.x - origin.x, point.y - origin.y, point.z - origin.z});
  for (const vector_type0& point : base)
    points.push_back({point.x + sweep.x - origin.x, point.y + sweep.y - origin.y, point.z + sweep.z - origin.z});
  std::vector<std::vector<size_t>> faces(2);
  for (size_t i = 0; i < n; ++i) {
    faces[0].push_back(i);
    faces[1].push_back(n + i);
    faces.push_back({i, (i + 1) % n, n + (i + 1) % n, n + i});
  }
  return convex_solid::of_faces(std::move(points), std::move(faces));
}

/// The volume after each step of a chain that starts with the first solid and combines the result with one more
/// solid at each step.
class chain_volumes {
 public:
  explicit chain_volumes(std::vector<convex_solid> solids) : solids_(std::move(solids)) {}

  /// `op` is union, intersection or difference.
  double after(boolean_operatie_type op, size_t solid) {
    // The result as a polynomial in whether a point lies in each solid: a union of r and s is r + s - rs.
    std::map<uint32_t, int64_t> product;
    for (const auto& [set, factor] : terms_) product[set | 1u << solid] += factor;
    if (op == boolean_operatie_type::boolean_doorsnede) terms_.clear();
    if (op == boolean_operatie_type::boolean_vereniging) terms_[1u << solid] += 1;
    for (const auto& [set, factor] : product)
      terms_[set] += op == boolean_operatie_type::boolean_doorsnede ? factor : -factor;
    double volume = 0;
    for (const auto& [set, factor] : terms_)
      if (factor != 0) volume += static_cast<double>(factor) * common_volume(set);
    return volume;
  }

 private:
  double common_volume(uint32_t set) {
    if (const auto known = common_.find(set); known != common_.end()) return known->second;
    convex_solid common;
    bool first = true;
    for (size_t i = 0; i < solids_.size(); ++i) {
      if (!(set >> i & 1)) continue;
      if (std::exchange(first, false)) {
        common = solids_[i];
        continue;
      }
      for (const auto& [normal, through] : solids_[i].planes()) common = common.clipped(normal, through);
    }
    return common_[set] = common.volume();
  }

  std::vector<convex_solid> solids_;
  std::map<uint32_t, int64_t> terms_{{1, 1}};
  std::map<uint32_t, double> common_;
};

}  // namespace sombrelk
